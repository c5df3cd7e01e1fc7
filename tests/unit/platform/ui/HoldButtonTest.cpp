// The on-screen hold control: a pointer held inside it holds its virtual button, anything that
// ends the hold (release, sliding out, the control going away) releases it, and the game still
// sees the tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "unit/platform/ui/UiTestSupport.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/input/Input.h"

namespace tether::testing {
namespace {

/// Writes down what game code sees of one virtual button each frame:
/// 'D' pressed this frame, 'H' held, 'U' released this frame, '.' nothing.
class ButtonWatcher : public Component {
 public:
  std::string watched = "Fire1";
  std::string seen;
  void Update() override {
    const Input& in = world().input();
    if (in.GetButtonDown(watched) && in.GetButton(watched)) seen += 'D';
    else if (in.GetButtonUp(watched)) seen += 'U';
    else if (in.GetButton(watched)) seen += 'H';
    else seen += '.';
  }
};

constexpr Vec2 kInside{960, 540};
constexpr Vec2 kOutside{300, 300};

class HoldButtons : public UiWorld {
 protected:
  // The control covers screen pixels (860..1060, 490..590) on the reference screen.
  void Build(nlohmann::json holdFields = nlohmann::json::object()) {
    holdFields["type"] = "HoldButton";
    Make(CanvasWith({Probe("Game"),
                     {{"name", "FireControl"},
                      {"components",
                       {{{"type", "RectTransform"}, {"sizeDelta", {200, 100}}},
                        {{"type", "Image"}, {"color", {0.5, 1, 1, 1}}},
                        holdFields}}}}));
    control = world->Find("FireControl");
    ASSERT_NE(control, nullptr);
    hold = control->GetComponent<HoldButton>();
    ASSERT_NE(hold, nullptr);
    // Outside the canvas, so that it keeps watching when the interface goes away.
    watcher = Make({{"name", "Watcher"}}, "watcher")->AddComponent<ButtonWatcher>();
  }
  void Press(Vec2 at) { world->input().QueuePointer(true, at); }
  void Release(Vec2 at) { world->input().QueuePointer(false, at); }
  void Move(Vec2 to) { world->input().QueuePointerMove(to); }
  /// Frames since the last call, as the watcher saw them.
  std::string Seen(int frames) {
    watcher->seen.clear();
    Frames(frames);
    return watcher->seen;
  }

  GameObject* control = nullptr;
  HoldButton* hold = nullptr;
  ButtonWatcher* watcher = nullptr;
};

TEST_F(HoldButtons, HoldingInsideHoldsFire1UntilReleaseAndTheGameStillSeesTheTap) {
  Build({{"normalColor", {1, 1, 1, 1}}, {"pressedColor", {0.5, 0.5, 0.5, 1}}});
  Frames(1);
  EXPECT_EQ(Find<Image>("FireControl")->color, (Color{0.5f, 1, 1, 1}));

  Press(kInside);
  // The control reacts in the press frame; its button event is seen from the next one.
  EXPECT_EQ(Seen(4), ".DHH");
  EXPECT_TRUE(hold->pressed);
  EXPECT_EQ(Find<Image>("FireControl")->color, (Color{0.25f, 0.5f, 0.5f, 1})) << "pressed tint on the image colour";

  Release(kInside);
  EXPECT_EQ(Seen(3), "HU.");
  EXPECT_FALSE(hold->pressed);
  EXPECT_EQ(Find<Image>("FireControl")->color, (Color{0.5f, 1, 1, 1}));
  EXPECT_EQ(Find<UiProbe>("Game")->pointerDowns, 1) << "the pointer is not consumed";
}

TEST_F(HoldButtons, OnlyAPointerHeldInsideTheRectangleHoldsTheButton) {
  struct Case { const char* what; Vec2 down; Vec2 moveTo; const char* seen; };
  const Case cases[] = {
      {"pressed outside", kOutside, kOutside, "......"},
      {"pressed just past the bottom edge", {960, 591}, {960, 591}, "......"},
      {"pressed inside, near the corners", {861, 491}, {1059, 589}, ".DHHHU"},
      {"pressed inside, slid out", kInside, kOutside, ".DHU.."},
      {"pressed outside, slid in", kOutside, kInside, "...DHU"},
  };
  Build();
  for (const Case& c : cases) {
    watcher->seen.clear();
    Press(c.down);
    Frames(2);
    Move(c.moveTo);
    Frames(2);
    Release(c.moveTo);
    Frames(2);
    EXPECT_EQ(watcher->seen, c.seen) << c.what;
    Frames(2);  // settle before the next case
  }
  EXPECT_EQ(Find<UiProbe>("Game")->pointerDowns, 5) << "every press reaches the game";
}

TEST_F(HoldButtons, TheControlGoingAwayWhileHeldReleasesTheButton) {
  struct Case { const char* what; std::function<void()> remove; const char* seen; };
  const Case cases[] = {
      {"object deactivated", [this] { control->SetActive(false); }, "U.."},
      {"canvas above deactivated", [this] { world->Find("Canvas")->SetActive(false); }, "U.."},
      {"component disabled", [this] { hold->SetEnabled(false); }, "U.."},
      {"object destroyed (at the end of the frame)", [this] { world->Destroy(control); }, "HU."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Build();
    Press(kInside);
    ASSERT_EQ(Seen(3), ".DH");
    c.remove();
    EXPECT_EQ(Seen(3), c.seen) << "the pointer is still held";
  }
}

TEST_F(HoldButtons, ReenabledUnderAHeldPointerPressesAgain) {
  Build();
  Press(kInside);
  Frames(2);
  hold->SetEnabled(false);
  EXPECT_EQ(Seen(2), "U.");
  hold->SetEnabled(true);
  EXPECT_EQ(Seen(2), ".D");
}

TEST_F(HoldButtons, ACustomButtonNameIsTheOneHeld) {
  Build({{"button", "Jump"}});
  ButtonWatcher* jump = world->Find("Watcher")->AddComponent<ButtonWatcher>();
  jump->watched = "Jump";
  Press(kInside);
  Frames(3);
  EXPECT_EQ(jump->seen, ".DH");
  EXPECT_EQ(watcher->seen, "...") << "Fire1 is left alone";

  // Renamed while held: the name that was pressed is the one released.
  hold->button = "Dash";
  Release(kInside);
  Frames(2);
  EXPECT_EQ(jump->seen, ".DHHU");
  EXPECT_FALSE(world->input().GetButton("Dash"));
}

TEST_F(HoldButtons, TheRectangleFollowsTheScreenSize) {
  Build();
  Canvas::SetScreenSize({1280, 720});
  // 200 reference units wide: 133 pixels, centred at 640.
  Press({640 - 60, 360});
  EXPECT_EQ(Seen(2), ".D");
  Move({640 - 70, 360});
  EXPECT_EQ(Seen(2), "HU");
}

}  // namespace
}  // namespace tether::testing
