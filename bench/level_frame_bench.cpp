// One headless frame of level 5 — the physics steps, every component, the sequences and the
// draw list that a phone would hand to its GPU — beside the bare Box2D step of the very same
// world, measured in the same run. The autopilot plays, so the frames are frames of real play.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <memory>

#include "app/Autopilot.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Button.h"
#include "platform/render/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/render/FrameRenderer.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/TextureStore.h"
#include "platform/ui/UiRenderer.h"
#include "platform/core/World.h"
#include "platform/box2d/PhysicsWorldImpl.h"

namespace {

using namespace tether;

constexpr double kFrame = 1.0 / 60.0;

struct Level5 {
  Level5() {
    Log::SetEcho(false);
    world = std::make_unique<World>(WorldSetup{std::make_shared<Assets>(TETHER_BENCH_ASSETS), "/tmp/tetherline-bench", 1});
    world->onRender = [this] {
      frames.Build(*world, list, {1920, 1080});
      ui.Build(*world, list, TextureStore::Shared(), {1920, 1080});
      list.Finish();
    };
    Reload();
  }
  /// Back to the start of the level, then into it: past the jumper and hooked on.
  void Reload() {
    world->LoadSceneNow("level05");
    autopilot = std::make_unique<Autopilot>(*world, [](GameObject& o, Vec2& at) {
      Button* b = o.GetComponent<Button>();
      if (!b) return false;
      at = ScreenCenter(*b, {1920, 1080});
      return true;
    });
    framesSinceLoad = 0;
    for (int i = 0; i < 120; ++i) Frame();
  }
  void Frame() {
    autopilot->Think(world->input(), {1920, 1080});
    world->RunFrame(kFrame);
    ++framesSinceLoad;
  }
  // Frames of play measured before the level is started again: all of it up to the finish.
  static constexpr int kPlayFrames = 900;
  int framesSinceLoad = 0;
  std::unique_ptr<World> world;
  FrameRenderer frames{TextureStore::Shared()};
  UiRenderer ui;
  DrawList list;
  std::unique_ptr<Autopilot> autopilot;
};

Level5& Shared() {
  static Level5 level;
  return level;
}

void BM_Level5Frame(benchmark::State& state) {
  Level5& level = Shared();
  for (auto _ : state) {
    if (level.framesSinceLoad >= Level5::kPlayFrames) {
      state.PauseTiming();
      level.Reload();
      state.ResumeTiming();
    }
    level.Frame();
  }
  state.counters["drawCalls"] = static_cast<double>(level.list.drawCalls());
  state.counters["bodies"] = level.world->physics().impl().b2world.GetBodyCount();
}

void BM_BareBox2DStepOfTheSameWorld(benchmark::State& state) {
  Level5& level = Shared();
  level.Reload();
  for (int i = 0; i < 300; ++i) level.Frame();  // mid-level, as the frames above
  b2World& b2 = level.world->physics().impl().b2world;
  const float step = level.world->clock().fixedDeltaTime();
  // As many steps as a frame of the game takes on average at this step length.
  const double stepsPerFrame = kFrame / step;
  double owed = 0;
  for (auto _ : state) {
    owed += stepsPerFrame;
    while (owed >= 1) {
      b2.Step(step, 8, 3);
      owed -= 1;
    }
  }
  state.counters["stepsPerFrame"] = stepsPerFrame;
}

BENCHMARK(BM_Level5Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStepOfTheSameWorld)->Unit(benchmark::kMicrosecond);

/// Prints the ratio of the two, measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.benchmark_name() == "BM_Level5Frame") frame_ = r.GetAdjustedRealTime();
      if (r.benchmark_name() == "BM_BareBox2DStepOfTheSameWorld") bare_ = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (frame_ > 0 && bare_ > 0) {
      std::printf("level 5: one headless frame %.1f us, bare Box2D step of the same world %.1f us, ratio %.2f\n",
                  frame_, bare_, frame_ / bare_);
    }
  }

 private:
  double frame_ = 0, bare_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
