#pragma once
// A scratch game for the level-flow tests: a menu and 32 level scenes, each carrying a level
// controller wired to its widgets, a hook with the level number, a camera shake and a character.
// The holder and the shop are made the way the menu makes them: once, kept across loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "unit/platform/system/TempDirectory.h"
#include "platform/scene/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/GameController.h"
#include "progress/GameplayController.h"
#include "ui/ShopSystem.h"

namespace tether::testing {

inline constexpr double kFrame = 1.0 / 60.0;

inline nlohmann::json LevelScene(int level) {
  auto with = [](const char* name, nlohmann::json component) {
    return nlohmann::json{{"name", name}, {"components", nlohmann::json::array({std::move(component)})}};
  };
  auto hidden = [](const char* name) { return nlohmann::json{{"name", name}, {"active", false}}; };
  nlohmann::json objects = nlohmann::json::array({
      with("Controller", {{"type", "GameplayController"},
                          {"coinsText", "CoinsText"},
                          {"pausePanel", "PausePanel"},
                          {"sceneTransitionan", "Transition"},
                          {"clickSound", "Click"},
                          {"levelFinishedPanel", "FinishedPanel"},
                          {"threeStars", "Stars"},
                          {"showScoreAtTheEndOfLevelText", "ScoreText"},
                          {"endLvlcoinsText", "EndCoinsText"},
                          {"pauseBtn", "PauseButton"},
                          {"winSound", "Win"},
                          {"doubleCoinsSound", "Double"},
                          {"players", {"Hero0", "Hero1"}}}),
      with("Level", {{"type", "LevelFacts"}, {"level", level}}),
      with("Hook", {{"type", "grapplinggun"}}),
      with("Camera", {{"type", "CameraShakeController"}}),
      with("Character", {{"type", "Player"}, {"minX", -1000}, {"maxX", 1000}, {"shield", "ShieldSprite"}}),
      with("CoinsText", {{"type", "Text"}}),
      with("ScoreText", {{"type", "Text"}}),
      with("EndCoinsText", {{"type", "Text"}}),
      with("PauseButton", {{"type", "Button"}}),
      with("Transition", {{"type", "Animator"}}),
      with("Click", {{"type", "AudioSource"}}),
      with("Win", {{"type", "AudioSource"}}),
      with("Double", {{"type", "AudioSource"}}),
      hidden("PausePanel"),
      hidden("FinishedPanel"),
      hidden("Stars"),
      {{"name", "ShieldSprite"}},
  });
  objects[3]["tag"] = "Player";
  return {{"objects", objects}};
}

/// One run of the game over the scratch scenes, with its own data directory.
class GameplayFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    std::filesystem::create_directories(assets.path / "scenes");
    std::filesystem::create_directories(assets.path / "templates");
    Write("templates/Hero0.json", {{"name", "HeroZero"}});
    Write("templates/Hero1.json", {{"name", "HeroOne"}, {"position", {3, 4}}});
    nlohmann::json scenes = nlohmann::json::array({"menu"});
    Write("scenes/menu.json", {{"objects", nlohmann::json::array({{{"name", "MenuRoot"}}})}});
    for (int level = 1; level <= 32; ++level) {
      const std::string name = "level" + std::to_string(level);
      scenes.push_back(name);
      Write("scenes/" + name + ".json", LevelScene(level));
    }
    Write("project.json", {{"layers", {"Default", "Ground"}}, {"tags", {"Untagged", "Player"}}, {"scenes", scenes}});
    world = std::make_unique<World>(WorldSetup{std::make_shared<Assets>(assets.path), data.path.string()});
    world->LoadSceneNow("0");
    holder = world->Spawn("GameController")->AddComponent<GameController>();
    shop = world->Spawn("ShopSystem")->AddComponent<ShopSystem>();
    world->RunFrame(kFrame);  // the shop keeps itself when it starts
  }
  void TearDown() override { world.reset(); }

  void Write(const std::string& relative, const nlohmann::json& j) const {
    std::ofstream(assets.path / relative) << j.dump(1);
  }

  /// Loads a level and runs its first frame, so that its components have started.
  GameplayController* Play(int level) {
    world->LoadSceneNow(std::to_string(level));
    world->RunFrame(kFrame);
    return GameplayController::instance.Get();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
  }
  /// Real seconds of frames run until `done` holds (checked after every frame), or -1.
  double SecondsUntil(const std::function<bool()>& done, double limit = 10) {
    for (int frames = 1; frames * kFrame <= limit; ++frames) {
      world->RunFrame(kFrame);
      if (done()) return frames * kFrame;
    }
    return -1;
  }
  bool LoggedInfo(const std::string& text) const {
    for (const auto& line : Log::Lines()) {
      if (line.level == LogLevel::Info && line.text == text) return true;
    }
    return false;
  }
  /// Any object of the world by name, active or not.
  GameObject* Named(const std::string& name) const {
    for (GameObject* o : world->AllObjects()) {
      if (o->name == name) return o;
    }
    return nullptr;
  }
  template <class T>
  T* Find(const char* object) const {
    GameObject* o = Named(object);
    return o ? o->GetComponent<T>() : nullptr;
  }

  TempDirectory data;
  TempDirectory assets;
  std::unique_ptr<World> world;
  GameController* holder = nullptr;
  ShopSystem* shop = nullptr;
};

}  // namespace tether::testing
