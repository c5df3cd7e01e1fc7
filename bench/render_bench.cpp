// The CPU side of drawing a frame: finding the renderers near the view, sorting, culling, building
// and finishing the draw list, for an empty frame and for 1,000 and 10,000 sprites of the atlas;
// and a frame of weather (a rain emitter of a few hundred streaks: its step and its quads).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scene/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureStore.h"
#include "platform/core/World.h"
#include "platform/core/Services.h"

namespace tether {
namespace {

// A headless world on a 1920×1080 screen with a main camera at the origin.
struct BenchWorld {
  explicit BenchWorld(float orthographicSize) {
    Log::SetEcho(false);
    Screen::SetSize({1920, 1080});
    EquipHeadlessServices(world);
    camera = world.Spawn("Main Camera", {0, 0, -10});
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>()->orthographicSize = orthographicSize;
  }
  World world{WorldSetup{std::make_shared<Assets>(""), "", 1}};
  GameObject* camera = nullptr;
};

void BM_RenderFrame(benchmark::State& state) {
  BenchWorld bench(5);
  World& world = bench.world;
  TextureStore& textures = TextureStore::Shared();
  const char* shapes[] = {"circle", "coin", "star", "spike", "hinge", "blade", "ground", "character"};
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    // Spread over twice the view each way, so about a quarter is in view, on three layers.
    const float x = static_cast<float>((i * 7919) % 3600) / 100.0f - 18;
    const float y = static_cast<float>((i * 104729) % 2000) / 100.0f - 10;
    auto* r = world.Spawn("s", {x, y, 0})->AddComponent<SpriteRenderer>();
    r->sprite = shapes[i % 8];
    r->sortingLayer = i % 3 - 1;
    r->sortingOrder = i % 5;
    r->transform().SetLocalRotation(static_cast<float>(i % 360));
  }
  FrameRenderer renderer(textures);
  DrawList list;
  for (auto _ : state) {
    renderer.Render(world, list);
    benchmark::DoNotOptimize(list.indices().data());
  }
  state.counters["draw_calls"] = static_cast<double>(list.drawCalls());
  state.counters["drawn"] = static_cast<double>(renderer.stats().drawn);
  state.counters["culled"] = static_cast<double>(renderer.stats().culled);
}
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The particle count is the argument; the camera runs along as in a level, so the wrap is used.
void BM_WeatherFrame(benchmark::State& state) {
  BenchWorld bench(6.5f);
  World& world = bench.world;
  TextureStore& textures = TextureStore::Shared();
  auto* rain = world.Spawn("Rain")->AddComponent<ParticleEmitter>();
  rain->sprite = "raindrop";
  rain->alignToVelocity = true;
  rain->direction = -104;
  rain->speed = 17;
  rain->size = {0.05f, 0.55f};
  rain->lifetime = 1.2f;
  rain->maxParticles = static_cast<int>(state.range(0));
  rain->rate = static_cast<float>(state.range(0)) / rain->lifetime;
  rain->Start();
  FrameRenderer renderer(textures);
  DrawList list;
  for (auto _ : state) {
    bench.camera->transform().Translate({0.1f, 0, 0});
    rain->Advance(1.0f / 60);
    renderer.Render(world, list);
    benchmark::DoNotOptimize(list.indices().data());
  }
  state.counters["particles"] = rain->particleCount();
  state.counters["draw_calls"] = static_cast<double>(list.drawCalls());
}
BENCHMARK(BM_WeatherFrame)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tether

BENCHMARK_MAIN();
