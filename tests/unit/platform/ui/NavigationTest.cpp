// Gamepad and keyboard play of menus: a visible focus moved by the directions, "Submit" and a
// gamepad press click the focused button, shortcuts ("Pause", "Cancel") click the topmost
// reachable button that lists them, a panel's first choice takes the focus when it appears,
// and a gamepad press with no focus is the game's tap only where the scene says so.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "unit/platform/ui/UiTestSupport.h"

namespace tether::testing {
namespace {

nlohmann::json Choice(const std::string& name, Vec2 at, int amount, nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json button = {
      {"type", "Button"},
      {"onClick", {{{"target", "Target"}, {"component", "UiProbe"}, {"operation", "Add"}, {"argument", amount}}}}};
  button.update(extra);
  return {{"name", name},
          {"components",
           {{{"type", "RectTransform"}, {"anchoredPosition", {at.x, at.y}}, {"sizeDelta", {200, 100}}},
            {{"type", "Image"}},
            button}}};
}

class Navigation : public UiWorld {
 protected:
  // A 2×2 grid of choices and, hidden, a panel over them with one choice of its own.
  void Build(bool padTaps) {
    nlohmann::json canvas =
        CanvasWith({Probe("Target"),
                    Choice("TopLeft", {-300, 200}, 1),
                    Choice("TopRight", {300, 200}, 2),
                    Choice("BottomLeft", {-300, -200}, 4, {{"shortcuts", {"Pause"}}}),
                    Choice("BottomRight", {300, -200}, 8),
                    {{"name", "Panel"},
                     {"active", false},
                     {"components",
                      {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                       {{"type", "Image"}, {"raycastTarget", true}}}},
                     {"children",
                      {Choice("Resume", {0, 0}, 100, {{"shortcuts", {"Pause", "Cancel"}}, {"selectOnShow", true}})}}}});
    canvas["components"][1]["padTaps"] = padTaps;
    Make(canvas);
    probe = Find<UiProbe>("Target");
  }
  void Press(const char* button) {
    world->input().QueueButton(button, true);
    world->RunFrame(kUiFrame);
    world->input().QueueButton(button, false);
    world->RunFrame(kUiFrame);
  }
  void PadTap() {
    world->input().QueuePadPointer(true);
    world->RunFrame(kUiFrame);
    world->input().QueuePadPointer(false);
    world->RunFrame(kUiFrame);
  }
  std::string Focused() {
    Button* b = EventSystem::FocusedButton(*world);
    return b && b->focused ? b->gameObject()->name : "";
  }
  UiProbe* probe = nullptr;
};

TEST_F(Navigation, DirectionsMoveAVisibleFocusAndSubmitClicksIt) {
  Build(false);
  EXPECT_EQ(Focused(), "") << "no focus until the player navigates";
  struct Step {
    const char* press;
    const char* focus;
  };
  const Step steps[] = {{"NavDown", "TopLeft"},                                // the first press shows the first choice
                        {"NavRight", "TopRight"},   {"NavRight", "TopRight"},  // no wrapping
                        {"NavDown", "BottomRight"}, {"NavLeft", "BottomLeft"}, {"NavUp", "TopLeft"}};
  for (const Step& s : steps) {
    Press(s.press);
    EXPECT_EQ(Focused(), s.focus) << "after " << s.press;
  }
  Press("Submit");
  EXPECT_EQ(probe->sum, 1);
  EXPECT_TRUE(Find<Button>("TopLeft")->focused);
}

TEST_F(Navigation, APadPressClicksTheFocusUnseenByTheGameElseShowsTheFocus) {
  Build(false);
  PadTap();  // a menu: the press brings up the focus and is the UI's
  EXPECT_EQ(Focused(), "TopLeft");
  EXPECT_EQ(probe->sum, 0);
  EXPECT_EQ(probe->pointerDowns, 0);
  Press("NavRight");
  PadTap();
  EXPECT_EQ(probe->sum, 2);
  EXPECT_EQ(probe->pointerDowns, 0) << "a press that clicked a button is not a game tap";

  // A touch hides the focus; the next gamepad press brings it back rather than clicking.
  world->input().QueuePointer(true, {100, 100});
  world->RunFrame(kUiFrame);
  world->input().QueuePointer(false, {100, 100});
  world->RunFrame(kUiFrame);
  EXPECT_EQ(Focused(), "");
  EXPECT_EQ(probe->pointerDowns, 1) << "a touch off the buttons is the game's";
}

TEST_F(Navigation, InPlayAPadPressWithNoFocusIsTheGamesTap) {
  Build(true);
  PadTap();
  EXPECT_EQ(probe->pointerDowns, 1);
  EXPECT_EQ(probe->sum, 0);
  EXPECT_EQ(Focused(), "");
}

TEST_F(Navigation, ShortcutsClickTheTopmostReachableButtonAndPanelsTakeTheFocus) {
  Build(true);
  Press("Pause");  // only BottomLeft lists it while the panel is hidden
  EXPECT_EQ(probe->sum, 4);
  world->Find("Canvas")->FindChild("Panel")->SetActive(true);
  world->RunFrame(kUiFrame);
  EXPECT_EQ(Focused(), "Resume") << "the panel's first choice takes the focus under pad play";
  EXPECT_EQ(EventSystem::Reachable(*world, {1920, 1080}).size(), 1u) << "the panel covers the grid";
  Press("Pause");  // now Resume, on top; BottomLeft is covered
  EXPECT_EQ(probe->sum, 104);
  Press("Cancel");
  EXPECT_EQ(probe->sum, 204);
  world->Find("Canvas")->FindChild("Panel")->SetActive(false);
  world->RunFrame(kUiFrame);
  EXPECT_EQ(Focused(), "") << "a focus that went away is not handed to a button under play";
  PadTap();
  EXPECT_EQ(probe->pointerDowns, 1) << "so the next press hooks again";
}

TEST(NavigationRule, TheNearestAheadWinsSidewaysCountsDoubleAndTheConeComesFirst) {
  const std::vector<Vec2> c{{100, 0}, {60, 50}, {-100, 0}, {0, 0}, {-30, 400}};
  EXPECT_EQ(EventSystem::NextInDirection({0, 0}, {1, 0}, c), 0);  // 60 + 100 > 100
  EXPECT_EQ(EventSystem::NextInDirection({0, 0}, {-1, 0}, c), 2);
  EXPECT_EQ(EventSystem::NextInDirection({0, 0}, {0, -1}, c), -1) << "nothing above";
  EXPECT_EQ(EventSystem::NextInDirection({0, 0}, {0, 1}, c), 4) << "(60, 50) is nearer but 50 degrees off";
  EXPECT_EQ(EventSystem::NextInDirection({0, 0}, {0, 1}, {{60, 50}}), 0) << "off the cone when nothing is in it";
}

}  // namespace
}  // namespace tether::testing
