// The CPU side of drawing a frame: walking the world's renderers, sorting, culling, building
// and finishing the draw list, for an empty frame and for 1,000 and 10,000 sprites of the atlas.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scene/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureStore.h"
#include "platform/core/World.h"
#include "platform/core/Services.h"

namespace tether {
namespace {

void BM_RenderFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Screen::SetSize({1920, 1080});
  TextureStore& textures = TextureStore::Shared();
  World world(WorldSetup{std::make_shared<Assets>(""), "", 1});
  EquipHeadlessServices(world);
  GameObject* cam = world.Spawn("Main Camera", {0, 0, -10});
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 5;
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

}  // namespace
}  // namespace tether

BENCHMARK_MAIN();
