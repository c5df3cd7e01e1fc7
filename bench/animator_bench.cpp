// The cost of a headless frame of N sprites, each with an animator looping a pulse that
// fades its alpha, tints its colour and scales it: the per-frame price of field curves.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace tether;

// At this step one 0.5 s loop of the pulse takes 60 frames, so the 2000 timed frames play it about
// 33 times.
constexpr float kStep = 1.0f / 120;

// Alpha and scale end on their starting values, so they loop without a jump; the colour ends at
// (1, 0.5, 0.25) and snaps back to white.
const char* kPulse = R"({
  "initial": "Pulse",
  "states": { "Pulse": { "length": 0.5, "loop": true, "curves": [
    { "property": "SpriteRenderer.color.a", "interpolation": "smooth", "keys": [[0, 1], [0.25, 0.2], [0.5, 1]] },
    { "property": "SpriteRenderer.color", "keys": [[0, [1, 1, 1, 1]], [0.5, [1, 0.5, 0.25, 1]]] },
    { "property": "scale", "interpolation": "smooth", "keys": [[0, [1, 1]], [0.25, [1.2, 0.9]], [0.5, [1, 1]]] } ] } }
})";

void BM_AnimatedSprites(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Log::SetEcho(false);
  World world;
  EquipHeadlessServices(world);
  // Registered before the loop below, which loads the controller by this name for each sprite.
  AnimatorController::AddInMemory("BenchPulse", nlohmann::json::parse(kPulse));
  for (int i = 0; i < n; ++i) {
    // Rows of 32, one unit apart: sprite 33 lands at (1, 1), and 512 sprites fill 16 rows.
    GameObject* o = world.Spawn("Pulse", {static_cast<float>(i % 32), static_cast<float>(i / 32)});
    o->AddComponent<SpriteRenderer>();
    auto* animator = o->AddComponent<Animator>();
    animator->controller = {"BenchPulse", AnimatorController::Load("BenchPulse")};
  }
  world.RunFrame(0);  // starts the animators

  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.RunFrame(kStep);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Mean microseconds per RunFrame: 0.5 s summed over 2000 frames would give 250.
  state.counters["frame_us"] = seconds / static_cast<double>(state.iterations()) * 1e6;
  state.counters["animators"] = n;
}

}  // namespace

// The fixed iteration count makes both sizes cover the same stretch of animation.
BENCHMARK(BM_AnimatedSprites)->Arg(64)->Arg(512)->Iterations(2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
