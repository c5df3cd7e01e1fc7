#pragma once
// The shipped main menu (assets/scenes/menu.json) in a world of its own, with its own data
// directory: the menu's and the shop's tests drive it as a player would, by its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/system/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/GameController.h"
#include "progress/LevelUnlocks.h"
#include "ui/MainMenu.h"
#include "ui/ShopSystem.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether::testing {

class MenuFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Canvas::SetScreenSize({1920, 1080});
  }
  void TearDown() override { world.reset(); }

  /// The world over the shipped assets; preferences may be set before the menu loads.
  World& MakeWorld() {
    world = std::make_unique<World>(WorldSetup{std::make_shared<Assets>(TETHER_TEST_ASSETS), data.path.string(), 1});
    return *world;
  }
  Preferences& Prefs() { return LevelUnlocks::Store(world ? *world : MakeWorld()); }
  /// Loads the menu and runs its first frame, so that its components have started.
  void OpenMenu() {
    if (!world) MakeWorld();
    world->LoadSceneNow("0");
    Frames(1);
    menu = MainMenu::instance.Get();
    holder = GameController::instance.Get();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(holder, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  GameObject* Named(const std::string& name) const {
    for (GameObject* o : world->AllObjects()) {
      if (o->name == name && !o->IsDestroyed()) return o;
    }
    return nullptr;
  }
  template <class T>
  T* Find(const std::string& object) const {
    GameObject* o = Named(object);
    return o ? o->GetComponent<T>() : nullptr;
  }
  /// Clicks a button of the scene by its object name, as the scripted "click" does.
  void Click(const std::string& name) {
    Button* b = FindButtonByNameOrFail(name);
    if (b) b->Click();
  }
  Button* FindButtonByNameOrFail(const std::string& name) {
    Button* b = Find<Button>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  Vec2 Anchored(const std::string& panel) const { return Find<RectTransform>(panel)->anchoredPosition; }
  std::string TextOf(const std::string& name) const { return Find<Text>(name)->text; }

  TempDirectory data;
  std::unique_ptr<World> world;
  MainMenu* menu = nullptr;
  GameController* holder = nullptr;
};

}  // namespace tether::testing
