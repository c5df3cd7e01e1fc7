// Gamepad and keyboard play of menus: a visible focus moved by the directions, "Submit" and a
// gamepad press click the focused button, shortcuts ("Pause", "Cancel") click the topmost
// reachable button that lists them, a panel's first choice takes the focus when it appears,
// and a gamepad press with no focus is the game's tap only where the scene says so. Sliders take
// the focus too, and left and right move them.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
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

// What the focus can reach is exactly what a press at each button's centre lands on: a panel
// over the centre covers a button, one over its edge only does not, a second canvas drawn above
// covers the first, a button parked off the screen or not interactable is out of reach.
TEST_F(Navigation, TheFocusReachesTheButtonsThatAPressAtTheirCentreHits) {
  auto blocker = [](const std::string& name, Vec2 at, Vec2 size) {
    return nlohmann::json{{"name", name},
                          {"components",
                           {{{"type", "RectTransform"}, {"anchoredPosition", {at.x, at.y}}, {"sizeDelta", {size.x, size.y}}},
                            {{"type", "Image"}, {"raycastTarget", true}}}}};
  };
  Make(CanvasWith({Probe("Target"), Choice("Covered", {-500, 300}, 1), Choice("EdgeOnly", {0, 300}, 1),
                   Choice("Parked", {1500, 0}, 1), Choice("Inert", {-500, 0}, 1, {{"interactable", false}}),
                   Choice("UnderTop", {500, -300}, 1), Choice("Free", {-500, -300}, 1),
                   blocker("OverCentre", {-500, 300}, {50, 50}), blocker("OverEdge", {140, 300}, {100, 100})}),
       "lower");
  nlohmann::json top = CanvasWith({Probe("Target"), Choice("OnTop", {500, -300}, 1)});
  top["name"] = "Top";
  top["components"] = {{{"type", "Canvas"}, {"sortingOrder", 1}}};
  Make(top, "upper");
  world->RunFrame(kUiFrame);

  const Vec2 screen{1920, 1080};
  std::vector<std::string> names;
  for (Button* b : EventSystem::Reachable(*world, screen)) {
    names.push_back(b->gameObject()->name);
    EXPECT_EQ(EventSystem::ButtonAt(*world, ScreenCenter(*b, screen), screen), b) << names.back();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"EdgeOnly", "Free", "OnTop"}));
  for (const char* covered : {"Covered", "UnderTop"}) {
    Button* b = Find<Button>(covered);
    EXPECT_NE(EventSystem::ButtonAt(*world, ScreenCenter(*b, screen), screen), b) << covered;
  }
}

nlohmann::json Bar(const std::string& name, Vec2 at, bool interactable) {
  return {{"name", name},
          {"components",
           {{{"type", "RectTransform"}, {"anchoredPosition", {at.x, at.y}}, {"sizeDelta", {600, 40}}},
            {{"type", "Image"}},
            {{"type", "Slider"},
             {"minValue", 0},
             {"maxValue", 100},
             {"value", 50},
             {"wholeNumbers", true},
             {"interactable", interactable}}}}};
}

// A settings column: a volume slider, a slider only for show, a toggle and a back button.
class SliderNavigation : public Navigation {
 protected:
  void SetUp() override {
    Navigation::SetUp();
    nlohmann::json canvas = CanvasWith({Probe("Target"), Bar("Volume", {0, 300}, true), Bar("Progress", {0, 150}, false),
                                        Choice("Toggle", {0, 0}, 1), Choice("Back", {0, -300}, 10)});
    canvas["components"][1]["padTaps"] = true;
    Make(canvas);
    probe = Find<UiProbe>("Target");
    volume = Find<Slider>("Volume");
    volume->AddListener([this](float v) { heard.push_back(static_cast<int>(v)); });
  }
  std::string FocusedWidget() {
    if (Slider* s = EventSystem::FocusedSlider(*world)) return s->focused ? s->gameObject()->name : "";
    return Focused();
  }
  Slider* volume = nullptr;
  std::vector<int> heard;
};

TEST_F(SliderNavigation, SlidersTakeTheFocusAndLeftAndRightMoveThem) {
  struct Step {
    const char* press;
    const char* focus;
    float value;
  };
  const Step steps[] = {{"NavDown", "Volume", 50},  // the first press shows the top choice: the slider
                        {"NavRight", "Volume", 55}, {"NavRight", "Volume", 60}, {"NavLeft", "Volume", 55},
                        {"Submit", "Volume", 55},                            // nothing to click on a slider
                        {"NavDown", "Toggle", 55},                           // past the slider only for show
                        {"NavRight", "Toggle", 55}, {"NavUp", "Volume", 55}, // back up to the slider
                        {"NavUp", "Volume", 55}};
  for (const Step& s : steps) {
    Press(s.press);
    EXPECT_EQ(FocusedWidget(), s.focus) << "after " << s.press;
    EXPECT_EQ(volume->value, s.value) << "after " << s.press;
  }
  EXPECT_EQ(heard, (std::vector<int>{55, 60, 55})) << "every step tells the listeners, as a drag does";
  EXPECT_EQ(probe->sum, 0) << "Submit on the slider clicked a button";
  EXPECT_FALSE(Find<Slider>("Progress")->focused);

  // On the focused slider a gamepad press is the UI's: no game tap even where the pad plays.
  PadTap();
  EXPECT_EQ(probe->pointerDowns, 0);
  EXPECT_EQ(probe->sum, 0);

  // A touch hides the focus; the next direction brings it back on the slider before moving it.
  world->input().QueuePointer(true, {100, 1000});
  world->RunFrame(kUiFrame);
  world->input().QueuePointer(false, {100, 1000});
  world->RunFrame(kUiFrame);
  EXPECT_FALSE(volume->focused);
  Press("NavRight");
  EXPECT_EQ(FocusedWidget(), "Volume");
  EXPECT_EQ(volume->value, 55);

  // Out of reach (hidden), it loses the focus.
  volume->gameObject()->SetActive(false);
  world->RunFrame(kUiFrame);
  EXPECT_EQ(FocusedWidget(), "");
  Press("NavDown");
  EXPECT_EQ(FocusedWidget(), "Toggle");
}

TEST(SliderStep, MovesByAShareOfTheRangeTowardItsRightEndAndStaysInIt) {
  struct Case {
    float min, max, value, step;
    bool whole;
    int direction;
    float expected;
  };
  const Case cases[] = {
      {0, 100, 50, 0.05f, true, 1, 55},    {0, 100, 50, 0.05f, true, -1, 45},
      {0, 100, 98, 0.05f, true, 1, 100},   // clamped at the end
      {0, 10, 3, 0.01f, true, 1, 4},       // a step under one whole number still moves it
      {0, 10, 3, 0.01f, true, -1, 2},      {0, 1, 0.5f, 0.25f, false, 1, 0.75f},
      {100, 0, 50, 0.1f, true, 1, 40},     // a range given backwards: right is toward maxValue
  };
  for (const Case& c : cases) {
    Slider s;
    s.minValue = c.min;
    s.maxValue = c.max;
    s.value = c.value;
    s.navigationStep = c.step;
    s.wholeNumbers = c.whole;
    s.Step(c.direction);
    EXPECT_FLOAT_EQ(s.value, c.expected) << c.min << ".." << c.max << " from " << c.value << " by " << c.direction;
  }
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
