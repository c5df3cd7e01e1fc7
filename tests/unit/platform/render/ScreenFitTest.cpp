// Every screen shape shows the same play: the shipped level 1 at 4:3, 16:9, 19.5:9, 21:9, a
// portrait window and a very wide one keeps the character and the hinge ahead in view, the
// sky covering the view, and the HUD inside the view (and its safe area) without overlaps.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/system/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

// One window size and the view expected from it. The view is compared exactly, so it must hold
// whole pixels that match the limits set in SetUp.
struct Shape {
  const char* name;
  Vec2 window;
  Vec2 view;  // what the game draws into after letterboxing
};
// Only the last two shapes fall outside 4:3 to 21:9. A window too narrow keeps its width and loses
// height: 480 / (4/3) = 360. One too wide keeps its height and loses width: 500 * 21/9 = 1166.67,
// cut to 1166.
const Shape kShapes[] = {
    {"4:3", {1024, 768}, {1024, 768}},      {"16:9", {1920, 1080}, {1920, 1080}},
    {"19.5:9", {2340, 1080}, {2340, 1080}}, {"21:9", {2520, 1080}, {2520, 1080}},
    {"portrait", {480, 854}, {480, 360}},   {"wider than 21:9", {1920, 500}, {1166, 500}},
};
// The HUD with every power-up bought: its buttons and the jetpack's hold control are shown.
const char* const kHud[] = {"CoinIcon",     "CoinsText",     "EnergyBar",       "ProgressBar", "PauseButton",
                            "ShieldButton", "JetpackButton", "DisappearButton", "UltButton",   "JetpackHold"};

// Touching an edge counts as inside, so a rectangle as large as the area still passes.
bool Inside(const UiRect& r, Vec2 min, Vec2 max) {
  return r.min.x >= min.x && r.min.y >= min.y && r.max.x <= max.x && r.max.y <= max.y;
}
// The comparisons are strict: rectangles must share area on both axes, and two that only share an
// edge do not overlap.
bool Overlap(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The screen and canvas settings are static and outlive a test, so TearDown puts the insets and
// sizes back for whatever runs next in the process.
class ScreenFit : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Screen::SetAspectLimits(4.0f / 3.0f, 21.0f / 9.0f);
  }
  void TearDown() override {
    Screen::SetSafeInsets({});
    Screen::SetSize({1920, 1080});
    Canvas::SetScreenSize({1920, 1080});
  }
  // Level 1 played for `frames` frames (the character runs and meets its first hinges).
  std::unique_ptr<World> Play(int frames) {
    auto world =
        std::make_unique<World>(WorldSetup{std::make_shared<Assets>(TETHER_TEST_ASSETS), dir.path.string(), 1});
    // Set before the scene loads, so the level starts with preferences kept in this test's
    // temporary directory.
    world->services().prefs = std::make_unique<Preferences>(dir.path);
    world->LoadSceneNow("level01");
    for (int i = 0; i < frames; ++i) world->RunFrame(1.0 / 60.0);
    return world;
  }
  TempDirectory dir;
};

TEST_F(ScreenFit, TheViewKeepsItsAspectWithinTheLimits) {
  for (const Shape& s : kShapes) {
    Screen::SetWindow(s.window);
    EXPECT_EQ(Screen::size().x, s.view.x) << s.name;
    EXPECT_EQ(Screen::size().y, s.view.y) << s.name;
    // The bars of both sides together, so each side gets half: 1920 - 1166 = 754 gives an offset
    // of 377. The half pixel of tolerance below allows for rounding when the total is odd.
    const Vec2 bars = Screen::windowSize() - Screen::size();
    EXPECT_NEAR(Screen::viewOffset().x, bars.x / 2, 0.5f) << s.name << ": centred";
    EXPECT_NEAR(Screen::viewOffset().y, bars.y / 2, 0.5f) << s.name << ": centred";
  }
}

TEST_F(ScreenFit, EveryShapeShowsTheCharacterTheHingeAheadTheSkyAndTheWholeHud) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    Screen::SetWindow(s.window);
    // The canvas gets the letterboxed size, not the window's, and gets it before the level loads.
    // Screen::SetWindow has to come first because it decides that size.
    Canvas::SetScreenSize(Screen::size());
    auto world = Play(0);
    // Counts frames over both passes in the same world: the first runs 30, the second only the 120
    // still lacking to 150. The checks thus look at 0.5 and 2.5 seconds of play.
    int played = 0;
    for (int frames : {30, 150}) {
      SCOPED_TRACE(frames);
      for (; played < frames; ++played) world->RunFrame(1.0 / 60.0);
      const Camera* camera = Camera::MainOf(*world);
      ASSERT_NE(camera, nullptr);
      // Half extents in world units: the view must be at least 23 wide and 13 high. At 4:3 a
      // height of 13 would give a width of only 17.3, so the width decides; at 21:9 a width of 23
      // would give a height of only 9.9, so the height decides.
      const Vec2 half = camera->halfSize();
      EXPECT_GE(2 * half.x, 23 - 1e-3f) << "at least the minimum width";
      EXPECT_GE(half.y, 6.5f - 1e-3f) << "at least the minimum height";

      const Vec3 player = world->Find("Player")->transform().position();
      // Viewport coordinates run from 0 to 1 across the view, so the character has to keep a tenth
      // of the view away from each edge.
      const Vec3 p = camera->WorldToViewportPoint(player);
      EXPECT_TRUE(p.x > 0.1f && p.x < 0.9f && p.y > 0.1f && p.y < 0.9f) << "character at " << p.x << ", " << p.y;
      // The nearest hinge ahead within reach of a swing is on screen.
      const GameObject* ahead = nullptr;
      for (GameObject* h : world->FindGameObjectsWithTag("hinge")) {
        const float dx = h->transform().position().x - player.x;
        // Keeps the smallest distance strictly between 0 and 9: of hinges at -1, 4, 7 and 12 from
        // the player, the one at 4 wins.
        if (dx > 0 && dx < 9 && (!ahead || dx < ahead->transform().position().x - player.x)) ahead = h;
      }
      // With no hinge in that range there is nothing to check, and the pass goes on.
      if (ahead) {
        const Vec3 v = camera->WorldToViewportPoint(ahead->transform().position());
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << "hinge ahead at " << v.x << ", " << v.y;
      }

      Vec2 skyMin, skyMax;
      ASSERT_TRUE(world->Find("Sky")->GetComponent<SpriteRenderer>()->Bounds(skyMin, skyMax));
      const Vec2 c = camera->center();
      EXPECT_TRUE(skyMin.x <= c.x - half.x && skyMax.x >= c.x + half.x && skyMin.y <= c.y - half.y &&
                  skyMax.y >= c.y + half.y)
          << "the sky covers the view";

      std::vector<UiRect> rects;
      for (const char* name : kHud) {
        GameObject* o = world->Find("HUD")->FindChild(name);
        ASSERT_NE(o, nullptr) << name;
        // Activated so that controls hidden in this world are measured too; they stay active for
        // the second pass.
        o->SetActive(true);
        rects.push_back(o->GetComponent<RectTransform>()->ScreenRect(Screen::size()));
        EXPECT_TRUE(Inside(rects.back(), {0, 0}, Screen::size())) << name << " inside the view";
      }
      // The rectangles were pushed in the order of kHud, so one index serves both. Starting j
      // after i compares each pair once, 45 pairs for the ten elements.
      for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
          EXPECT_FALSE(Overlap(rects[i], rects[j])) << kHud[i] << " overlaps " << kHud[j];
        }
      }
    }
  }
}

TEST_F(ScreenFit, TheHudKeepsOutOfTheSafeInsetsAndBackdropsStillCoverTheScreen) {
  // This aspect lies within the limits, so there are no bars and the insets apply in full.
  Screen::SetWindow({2340, 1080});
  Canvas::SetScreenSize(Screen::size());
  const Insets notch{132, 40, 132, 63};  // a notch on the left, rounded corners, a home bar
  Screen::SetSafeInsets(notch);
  auto world = Play(5);
  const Vec2 view = Screen::size();
  for (const char* name : kHud) {
    GameObject* o = world->Find("HUD")->FindChild(name);
    ASSERT_NE(o, nullptr) << name;
    const UiRect r = o->GetComponent<RectTransform>()->ScreenRect(view);
    EXPECT_TRUE(Inside(r, {notch.left, notch.top}, {view.x - notch.right, view.y - notch.bottom})) << name;
  }
  GameObject* pause = world->Find("HUD")->FindChild("PausePanel");
  ASSERT_NE(pause, nullptr);
  const UiRect backdrop = pause->GetComponent<RectTransform>()->ScreenRect(view);
  EXPECT_TRUE(backdrop.min.x <= 0 && backdrop.min.y <= 0 && backdrop.max.x >= view.x && backdrop.max.y >= view.y)
      << "the pause panel's backdrop reaches under the insets";

  // Letterbox bars already keep part of an inset clear.
  Screen::SetWindow({480, 854});
  // The view is 360 high in a window of 854, so each bar is (854 - 360) / 2 = 247. An inset of 300
  // reaches 53 into the view; one of 100 ends within the bar and must come out as 0, not negative.
  Screen::SetSafeInsets({0, 300, 0, 300});
  EXPECT_FLOAT_EQ(Screen::safeInsets().top, 300 - Screen::viewOffset().y);
  Screen::SetSafeInsets({0, 100, 0, 100});
  EXPECT_FLOAT_EQ(Screen::safeInsets().top, 0);
}

}  // namespace
}  // namespace tether
