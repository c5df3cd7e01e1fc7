// Every shipped level played headless by the autopilot, frame by frame. A timed frame is
// World::RunFrame (physics steps, every component, sequences, the draw list of the world and the
// HUD); the autopilot's thinking happens before it, outside the clock. Inside the same frames:
// the time spent in the physics world's step (Box2D's share), heap allocations (a counting
// operator new), draw calls. Besides: the growth of a frame with the level (one layout repeated
// 1×, 4× and 16×, in rounds) and a level's first load against a reload.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"
#include "support/LevelPlaythrough.h"

namespace {

using namespace tether;
using test::LevelPlaythrough;
using Clock = std::chrono::steady_clock;

double ThreadCpuMicroseconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

const char* const kDataDir = "/tmp/tetherline-bench";
// A level is played to its end; a run that does not get there in this many frames stops here.
constexpr int kMaxFrames = 60 * 90;

std::shared_ptr<Assets> BenchAssets() { return std::make_shared<Assets>(TETHER_BENCH_ASSETS); }

struct FrameFigures {
  std::vector<double> frameUs;     // steady frames of play (no scene load inside)
  std::vector<double> frameCpuUs;  // the same frames in this thread's CPU time: what a busy machine's
                                   // scheduler takes away from a frame does not count here
  std::vector<double> drawCalls;
  std::vector<double> lookedAt;  // world renderers the index offered to the frame (drawn or culled)
  std::uint64_t allocations = 0, framesWithAllocations = 0;
  double box2dUs = 0, totalUs = 0;
  std::size_t objects = 0;
  int worstFrame = -1;     // index of the slowest frame of play, wall time
  int worstCpuFrame = -1;  // and in CPU time
  bool finished = false;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

/// Plays `scene` for at most `maxFrames` frames (to the level's end when `toTheEnd`).
FrameFigures Play(const std::string& scene, int maxFrames, bool toTheEnd) {
  LevelPlaythrough play(BenchAssets(), scene, kDataDir);
  FrameFigures f;
  f.objects = play.world().AllObjects().size();
  PhysicsWorld& physics = play.world().physics();
  double worst = 0, worstCpu = 0;
  for (int frame = 0; frame < maxFrames; ++frame) {
    play.Think();
    const std::uint64_t loadsBefore = play.world().sceneLoads();
    const double box2dBefore = physics.stepSeconds();
    const std::uint64_t allocsBefore = test::ThreadAllocations();
    const double cpu0 = ThreadCpuMicroseconds();
    const auto t0 = Clock::now();
    play.Frame();
    const auto t1 = Clock::now();
    const double cpuUs = ThreadCpuMicroseconds() - cpu0;
    const std::uint64_t allocs = test::ThreadAllocations() - allocsBefore;
    if (play.world().sceneLoads() != loadsBefore) {
      if (toTheEnd && play.Left()) {
        f.finished = true;
        break;
      }
      continue;  // a load, not a frame of play
    }
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    if (f.frameUs.empty() || us > worst) {
      worst = us;
      f.worstFrame = frame;
    }
    if (f.frameCpuUs.empty() || cpuUs > worstCpu) {
      worstCpu = cpuUs;
      f.worstCpuFrame = frame;
    }
    f.frameUs.push_back(us);
    f.frameCpuUs.push_back(cpuUs);
    f.totalUs += us;
    f.box2dUs += (physics.stepSeconds() - box2dBefore) * 1e6;
    f.allocations += allocs;
    f.framesWithAllocations += allocs > 0;
    f.drawCalls.push_back(static_cast<double>(play.drawList().drawCalls()));
    f.lookedAt.push_back(static_cast<double>(play.frameStats().drawn + play.frameStats().culled));
  }
  return f;
}

void Report(benchmark::State& state, const FrameFigures& f) {
  const double n = static_cast<double>(std::max<std::size_t>(1, f.frameUs.size()));
  state.SetIterationTime(Percentile(f.frameUs, 0.5) * 1e-6);
  state.counters["frames"] = static_cast<double>(f.frameUs.size());
  state.counters["objects"] = static_cast<double>(f.objects);
  state.counters["median_us"] = Percentile(f.frameUs, 0.5);
  state.counters["p99_us"] = Percentile(f.frameUs, 0.99);
  state.counters["max_us"] = Percentile(f.frameUs, 1.0);
  state.counters["median_cpu_us"] = Percentile(f.frameCpuUs, 0.5);
  state.counters["max_cpu_us"] = Percentile(f.frameCpuUs, 1.0);
  state.counters["max_at_frame"] = f.worstFrame;
  state.counters["max_cpu_at_frame"] = f.worstCpuFrame;
  state.counters["allocs_per_frame"] = static_cast<double>(f.allocations) / n;
  state.counters["frames_allocating"] = static_cast<double>(f.framesWithAllocations);
  state.counters["draw_calls_median"] = Percentile(f.drawCalls, 0.5);
  state.counters["draw_calls_max"] = Percentile(f.drawCalls, 1.0);
  state.counters["looked_at_median"] = Percentile(f.lookedAt, 0.5);
  state.counters["box2d_share"] = f.totalUs > 0 ? f.box2dUs / f.totalUs : 0;
}

void BM_LevelPlaythrough(benchmark::State& state, const std::string& level) {
  FrameFigures f;
  for (auto _ : state) f = Play(level, kMaxFrames, true);
  state.counters["finished"] = f.finished ? 1 : 0;
  Report(state, f);
}

// --- Growth: one layout repeated --------------------------------------------------------------

/// A scene file of `level`'s layout laid `copies` times end to end; the finish stays in the last
/// copy. Written to the temp folder, loaded by path.
std::string RepeatedLayout(const std::string& level, int copies) {
  auto assets = BenchAssets();
  std::ifstream in(assets->ResolveScene(level).file);
  nlohmann::json scene = nlohmann::json::parse(in);
  nlohmann::json objects = nlohmann::json::array();
  // The layout's length: from the leftmost to the rightmost placed object, plus a gap.
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& o : scene["objects"]) {
    if (o.contains("position")) {
      const float x = o["position"][0].get<float>();
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  }
  const float period = maxX - minX + 20;
  for (int c = 0; c < copies; ++c) {
    for (nlohmann::json o : scene["objects"]) {
      const bool placed = o.contains("position");
      if (!placed && c > 0) continue;  // the controllers and the level base come once
      if (o.value("template", "") == "Level" && o.contains("overrides")) {
        // The character and the camera may travel the whole repeated length.
        // The finish line, where the level places it, moves to the last copy.
        const float shift = static_cast<float>(copies - 1) * period;
        for (auto& [child, changes] : o["overrides"].items()) {
          if (changes.contains("components")) {
            for (auto& comp : changes["components"]) {
              if (comp.contains("maxX")) comp["maxX"] = comp["maxX"].get<float>() + shift;
            }
          }
          if (changes.contains("position")) changes["position"][0] = changes["position"][0].get<float>() + shift;
        }
      }
      const bool finishSet = o.value("template", "") == "WallDetect";
      if (finishSet && c != copies - 1) continue;
      if (placed) {
        o["position"][0] = o["position"][0].get<float>() + static_cast<float>(c) * period;
        if (o.contains("name")) o["name"] = o["name"].get<std::string>() + " #" + std::to_string(c);
      }
      objects.push_back(o);
    }
  }
  scene["objects"] = objects;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tetherline-growth-" + level + "-x" + std::to_string(copies) + ".json");
  std::ofstream(file) << scene.dump();
  return file.string();
}

void BM_Growth(benchmark::State& state, const std::string& level) {
  const int copies = static_cast<int>(state.range(0));
  const std::string file = RepeatedLayout(level, copies);
  FrameFigures f;
  for (auto _ : state) f = Play(file, 600, false);
  state.counters["copies"] = copies;
  state.counters["round"] = static_cast<double>(state.range(1));
  Report(state, f);
}

// Rounds of 1×, 4× and 16× in turns: the ratio of each round compares frames played moments
// apart, and the median round's stands, where one run of each swings with a shared machine.
constexpr int kGrowthRounds = 5;

// --- Loads ------------------------------------------------------------------------------------

/// The first load of a level in a fresh process (nothing parsed, rendered or cached yet) and a
/// reload of the same level in the same world.
void BM_FirstLoadAndReload(benchmark::State& state, const std::string& level) {
  double first = 0, reload = 0;
  for (auto _ : state) {
    auto assets = BenchAssets();
    World world(WorldSetup{assets, kDataDir, 1});
    FrameRenderer renderer{TextureStore::Shared()};  // the sprite atlas exists before any load
    // As the game starts: the sounds begin rendering on workers, and the level loads at once.
    auto t0 = Clock::now();
    auto sounds = std::make_unique<SoundBank>(assets->root());
    sounds->RenderInBackground();
    world.services().sounds = std::move(sounds);
    EquipHeadlessServices(world);
    world.LoadSceneNow(level);
    world.RunFrame(1.0 / 60);  // the first frame: Start hooks, first sounds
    auto t1 = Clock::now();
    world.LoadSceneNow(level);
    world.RunFrame(1.0 / 60);
    auto t2 = Clock::now();
    first = std::chrono::duration<double, std::milli>(t1 - t0).count();
    reload = std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.SetIterationTime(first * 1e-3);
  }
  state.counters["first_load_ms"] = first;
  state.counters["reload_ms"] = reload;
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  auto assets = BenchAssets();
  const std::vector<std::string> levels = test::ShippedLevels(*assets);
  if (levels.empty()) {
    std::fprintf(stderr, "no levels in %s\n", TETHER_BENCH_ASSETS);
    return 1;
  }
  // Loads first, while this process has loaded nothing.
  benchmark::RegisterBenchmark(("FirstLoad/" + levels.front()).c_str(), BM_FirstLoadAndReload, levels.front())
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const std::string& level : levels) {
    benchmark::RegisterBenchmark(("Level/" + level).c_str(), BM_LevelPlaythrough, level)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  auto* growth = benchmark::RegisterBenchmark(("Growth/" + levels.back()).c_str(), BM_Growth, levels.back());
  growth->ArgNames({"copies", "round"});
  for (int round = 1; round <= kGrowthRounds; ++round) {
    for (int copies : {1, 4, 16}) growth->Args({copies, round});
  }
  growth->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
