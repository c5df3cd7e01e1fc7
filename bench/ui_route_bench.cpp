// What the gamepad focus can reach, asked every frame by the event system: a screen of N
// buttons in a grid under one canvas, half of them behind a click-blocking panel. The cost
// should grow with N, not N².
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace {

using namespace tether;

nlohmann::json Screen(int buttons) {
  nlohmann::json children = nlohmann::json::array();
  const int columns = 16;
  for (int i = 0; i < buttons; ++i) {
    const float x = -840.0f + 112.0f * static_cast<float>(i % columns);
    const float y = 450.0f - 60.0f * static_cast<float>(i / columns);
    std::string name = "b";
    name += std::to_string(i);
    children.push_back({{"name", name},
                        {"components",
                         {{{"type", "RectTransform"}, {"anchoredPosition", {x, y}}, {"sizeDelta", {100, 50}}},
                          {{"type", "Image"}, {"raycastTarget", true}},
                          {{"type", "Button"}}}}});
  }
  // Covers the right half of the screen.
  children.push_back({{"name", "Panel"},
                      {"components",
                       {{{"type", "RectTransform"}, {"anchoredPosition", {480, 0}}, {"sizeDelta", {960, 1080}}},
                        {{"type", "Image"}, {"raycastTarget", true}}}}});
  return {{"name", "Canvas"},
          {"components", {{{"type", "Canvas"}}, {{"type", "EventSystem"}}}},
          {"children", std::move(children)}};
}

void BM_Reachable(benchmark::State& state) {
  Log::SetEcho(false);
  const Vec2 screen{1920, 1080};
  Canvas::SetScreenSize(screen);
  auto assets = std::make_shared<Assets>("");
  World world(WorldSetup{assets, "", 1});
  assets->AddTemplate("screen", Screen(static_cast<int>(state.range(0))));
  world.Instantiate("screen");
  std::vector<Button*> out;
  out.reserve(1024);
  for (auto _ : state) {
    EventSystem::Reachable(world, screen, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["reachable"] = static_cast<double>(out.size());
}
BENCHMARK(BM_Reachable)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
