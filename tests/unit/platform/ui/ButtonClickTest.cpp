// Clicks: a press and a release over a button call its bound operations once, with their
// argument; anything else does not. A press on a button is the UI's: game code never sees it.
#include <gtest/gtest.h>

#include "unit/platform/ui/UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/RectTransform.h"

namespace tether::testing {
namespace {

nlohmann::json ButtonObject(const std::string& name, Vec2 position, nlohmann::json onClick, bool interactable = true) {
  return {{"name", name},
          {"components",
           {{{"type", "RectTransform"}, {"anchoredPosition", {position.x, position.y}}, {"sizeDelta", {200, 100}}},
            {{"type", "Image"}},
            {{"type", "Button"}, {"interactable", interactable}, {"onClick", std::move(onClick)}}}}};
}
// An onClick list of one binding. Spelled as an array: a braced single json is a copy with
// clang and a one-element list with gcc.
nlohmann::json AddOn(const std::string& target, int amount) {
  return nlohmann::json::array(
      {{{"target", target}, {"component", "UiProbe"}, {"operation", "Add"}, {"argument", amount}}});
}

class ButtonClicks : public UiWorld {
 protected:
  // The button covers screen pixels (860..1060, 490..590) on the reference screen.
  void Build(bool interactable = true) {
    Make(CanvasWith({Probe("Target"), ButtonObject("PlayButton", {0, 0}, AddOn("Target", 3), interactable)}));
    probe = Find<UiProbe>("Target");
    ASSERT_NE(probe, nullptr);
  }
  void Click(Vec2 down, Vec2 up) {
    world->input().QueuePointer(true, down);
    world->RunFrame(kUiFrame);
    world->input().QueuePointer(false, up);
    world->RunFrame(kUiFrame);
  }
  UiProbe* probe = nullptr;
};

TEST_F(ButtonClicks, PressAndReleaseOverTheButtonCallsItsOperationOnceWithTheArgument) {
  Build();
  Click({960, 540}, {960, 540});
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(probe->sum, 3);
  EXPECT_EQ(probe->pointerDowns, 0) << "a tap on a button is not also a tap for the game";
  EXPECT_EQ(Find<Button>("PlayButton")->clicks, 1);
  Frames(3);
  EXPECT_EQ(probe->calls, 1) << "nothing more without another press";
}

TEST_F(ButtonClicks, OnlyAPressAndReleaseBothOverTheButtonClick) {
  struct Case { const char* what; Vec2 down, up; int calls; bool gameSees; };
  const Case cases[] = {
      {"both inside, near the corners", {861, 491}, {1059, 589}, 1, false},
      {"both outside", {100, 100}, {100, 100}, 0, true},
      {"pressed inside, released outside", {960, 540}, {1200, 540}, 0, false},
      {"pressed outside, released inside", {1200, 540}, {960, 540}, 0, true},
      {"just past the bottom edge", {960, 591}, {960, 591}, 0, true},
  };
  Build();
  for (const Case& c : cases) {
    probe->calls = 0;
    probe->pointerDowns = 0;
    Click(c.down, c.up);
    EXPECT_EQ(probe->calls, c.calls) << c.what;
    EXPECT_EQ(probe->pointerDowns > 0, c.gameSees) << c.what << ": the game sees presses off the buttons only";
  }
}

TEST_F(ButtonClicks, NonInteractableButtonDoesNothing) {
  Build(false);
  Click({960, 540}, {960, 540});
  EXPECT_EQ(probe->calls, 0);
  EXPECT_EQ(probe->pointerDowns, 1);

  // Turning it off between press and release cancels the click too.
  auto* button = Find<Button>("PlayButton");
  button->SetInteractable(true);
  world->input().QueuePointer(true, {960, 540});
  world->RunFrame(kUiFrame);
  EXPECT_TRUE(button->pressed);
  button->SetInteractable(false);
  world->input().QueuePointer(false, {960, 540});
  world->RunFrame(kUiFrame);
  EXPECT_EQ(probe->calls, 0);
}

TEST_F(ButtonClicks, TheTopmostButtonTakesTheClickAndBlockingImagesShieldWhatIsUnder) {
  // "Front" is drawn after "Back" and overlaps it; a blocking image covers "Covered".
  Make(CanvasWith({Probe("Target"),
                   ButtonObject("Back", {0, 0}, AddOn("Target", 1)),
                   ButtonObject("Front", {50, 0}, AddOn("Target", 10)),
                   ButtonObject("Covered", {0, 300}, AddOn("Target", 100)),
                   {{"name", "Shield"},
                    {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {0, 300}}, {"sizeDelta", {400, 200}}},
                                    {{"type", "Image"}, {"raycastTarget", true}}}}},
                   ButtonObject("UnderDisabled", {0, -300}, AddOn("Target", 10000)),
                   ButtonObject("Disabled", {0, -300}, AddOn("Target", 1000), false)}));
  probe = Find<UiProbe>("Target");
  Click({970, 540}, {970, 540});  // where Back and Front overlap
  EXPECT_EQ(probe->sum, 10);
  Click({870, 540}, {870, 540});  // Back only
  EXPECT_EQ(probe->sum, 11);
  Click({960, 240}, {960, 240});  // Covered, under the shield
  EXPECT_EQ(probe->sum, 11);
  // A later sibling drawn over it is not interactable: the click goes to the one under it.
  EXPECT_EQ(Find<Button>("UnderDisabled"), EventSystem::ButtonAt(*world, {960, 840}, {1920, 1080}));
}

TEST_F(ButtonClicks, ClicksFollowTheScreenSize) {
  Build();
  Canvas::SetScreenSize({1280, 720});
  Click({1280 * 0.5f - 60, 360}, {1280 * 0.5f - 60, 360});  // 90 reference pixels left of centre
  EXPECT_EQ(probe->calls, 1);
  Click({1280 * 0.5f - 70, 360}, {1280 * 0.5f - 70, 360});  // 105: outside the 100 of half-width
  EXPECT_EQ(probe->calls, 1);
}

TEST_F(ButtonClicks, ScriptedClickPressesTheNamedActiveButton) {
  Build();
  // Same name on an inactive object first: the active one is found.
  Make({{"name", "PlayButton"}, {"active", false}, {"components", {{{"type", "Button"}}}}}, "decoy");
  const Vec2 screen{1920, 1080};
  InputScript script = InputScript::Parse("0 click PlayButton\n4 click Nobody\n", "test.input");
  InputScript::Handlers handlers;
  handlers.findButton = [&](const std::string& name, Vec2& at) {
    Button* b = FindButtonByName(*world, name);
    if (!b) return false;
    at = ScreenCenter(*b, screen);
    return true;
  };
  for (long long frame = 0; frame < 6; ++frame) {
    script.Apply(frame, world->input(), screen, handlers);
    world->RunFrame(kUiFrame);
  }
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(probe->sum, 3);
  EXPECT_EQ(ScreenCenter(*FindButtonByName(*world, "PlayButton"), screen), Vec2(960, 540));
}

TEST_F(ButtonClicks, BindingsRunInOrderAndSkipDestroyedTargets) {
  Make(CanvasWith({Probe("A"), Probe("B"),
                   ButtonObject("Multi", {0, 0},
                                {{{"target", "A"}, {"component", "UiProbe"}, {"operation", "Say"}, {"argument", "first"}},
                                 {{"target", "B"}, {"component", "UiProbe"}, {"operation", "Ping"}},
                                 {{"target", "A"}, {"component", "UiProbe"}, {"operation", "Say"}, {"argument", "second"}}})}));
  UiProbe* a = Find<UiProbe>("A");
  GameObject* b = world->Find("B");
  Click({960, 540}, {960, 540});
  EXPECT_EQ(a->words, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(b->GetComponent<UiProbe>()->calls, 1);
  world->Destroy(b);
  world->RunFrame(kUiFrame);
  Click({960, 540}, {960, 540});
  EXPECT_EQ(a->words.size(), 4u) << "a missing target is skipped, the rest still run";
}

}  // namespace
}  // namespace tether::testing
