#pragma once
// A world with a 1920×1080 canvas, an event system and a probe whose bindable operations
// count their calls, for the widget, animator and tween tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Assets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tether {

/// Counts calls of its bound operations and sees the pointer the way game code does.
class UiProbe : public Component {
 public:
  int calls = 0;
  int sum = 0;
  int pointerDowns = 0;
  std::vector<std::string> words;
  void Ping() { ++calls; }
  void Add(int amount) { ++calls; sum += amount; }
  void Say(std::string word) { ++calls; words.push_back(std::move(word)); }
  void Update() override;
};

}  // namespace tether

namespace tether::testing {

inline constexpr double kUiFrame = 0.125;  // a binary fraction: times add up exactly

class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Canvas::SetScreenSize({1920, 1080});
    assets = std::make_shared<Assets>("");
    world = std::make_unique<World>(WorldSetup{assets, "", 1});
    // As the app does: the UI sees input before any component.
    world->afterInput = [w = world.get()] { EventSystem::Route(*w); };
  }
  void TearDown() override {
    world.reset();
    Canvas::SetScreenSize({1920, 1080});
  }

  /// Builds `body` as a template and makes it live.
  GameObject* Make(const nlohmann::json& body, const std::string& name = "ui") {
    assets->AddTemplate(name, body);
    return world->Instantiate(name);
  }
  void Frames(int n, double seconds = kUiFrame) {
    for (int i = 0; i < n; ++i) world->RunFrame(seconds);
  }
  template <class T>
  T* Find(const std::string& name) {
    GameObject* o = world->Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }

  /// A canvas root with the given children (and an event system on it).
  static nlohmann::json CanvasWith(nlohmann::json children) {
    return {{"name", "Canvas"},
            {"components", {{{"type", "Canvas"}}, {{"type", "EventSystem"}}}},
            {"children", std::move(children)}};
  }
  static nlohmann::json Probe(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "UiProbe"}}}}};
  }

  std::shared_ptr<Assets> assets;
  std::unique_ptr<World> world;
};

}  // namespace tether::testing
