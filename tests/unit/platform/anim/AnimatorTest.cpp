// Animators: triggers switch states, curves pose the object, events fire once at their time,
// unscaled animators play while the game is slowed, and bad controller data is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "unit/platform/system/TempDirectory.h"
#include "unit/platform/ui/UiTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/scene/DataError.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tether::testing {
namespace {

// "End" slides the object 2 units right over 1 s and fades its image out; at 0.5 s it calls
// UiProbe.Add(5) on itself, at 1 s the named event "Closed". "Spin" loops every 0.5 s.
const nlohmann::json kController = nlohmann::json::parse(R"({
  "initial": "Rest",
  "triggers": { "End": "Close", "spin": "Spin", "rest": "Rest" },
  "states": {
    "Rest":  { "length": 0 },
    "Close": { "length": 1,
               "curves": [ { "property": "position", "keys": [[0, [0, 0]], [1, [2, 0]]] },
                           { "property": "Image.color.a", "keys": [[0, 1], [1, 0]] } ],
               "events": [ { "time": 0.5, "component": "UiProbe", "operation": "Add", "argument": 5 },
                           { "time": 1, "event": "Closed" } ] },
    "Spin":  { "length": 0.5, "loop": true,
               "curves": [ { "property": "rotation", "keys": [[0, 0], [0.5, 90]] },
                           { "path": "Child", "property": "active", "keys": [[0, false], [0.25, true]] } ],
               "events": [ { "time": 0.25, "component": "UiProbe", "operation": "Ping" } ] }
  }
})");

class AnimatorPlayback : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    AnimatorController::AddInMemory("TestClose", kController);
  }
  Animator* Build(bool unscaled = false) {
    Make({{"name", "Root"},
          {"children",
           {Probe("Listener"),
            {{"name", "Door"},
             {"position", {1, 1}},
             {"components",
              {{{"type", "UiProbe"}},
               {{"type", "Image"}},
               {{"type", "Animator"},
                {"controller", "TestClose"},
                {"unscaledTime", unscaled},
                {"events", {{{"event", "Closed"}, {"target", "Listener"}, {"component", "UiProbe"}, {"operation", "Add"},
                             {"argument", 7}}}}}}},
             {"children", {{{"name", "Child"}}}}}}}});
    door = world->Find("Door");
    self = door->GetComponent<UiProbe>();
    listener = Find<UiProbe>("Listener");
    return door->GetComponent<Animator>();
  }
  GameObject* door = nullptr;
  UiProbe* self = nullptr;
  UiProbe* listener = nullptr;
};

TEST_F(AnimatorPlayback, TriggerPlaysTheClipAndItsEventsFireOnceAtTheirTimes) {
  Animator* a = Build();
  Frames(2);
  EXPECT_EQ(a->currentState(), "Rest");
  EXPECT_EQ(self->calls, 0);

  a->SetTrigger("End");
  EXPECT_EQ(a->currentState(), "Close");
  Frames(3);  // 0.375 s
  EXPECT_EQ(self->calls, 0) << "the 0.5 s event waits";
  EXPECT_NEAR(door->transform().localPosition().x, 1 + 2 * 0.375f, 1e-5);
  Frames(1);  // 0.5 s
  EXPECT_EQ(self->sum, 5);
  EXPECT_NEAR(door->GetComponent<Image>()->color.a, 0.5f, 1e-5);
  EXPECT_EQ(listener->calls, 0);
  Frames(4);  // 1 s: the end
  EXPECT_EQ(listener->sum, 7) << "the named event calls what the scene bound to it";
  Frames(8);
  EXPECT_EQ(self->calls, 1) << "each event once";
  EXPECT_EQ(listener->calls, 1);
  EXPECT_EQ(door->transform().localPosition(), Vec3(3, 1, 0)) << "a finished one-shot holds its last pose";
  EXPECT_EQ(door->GetComponent<Image>()->color.a, 0);
}

TEST_F(AnimatorPlayback, LoopingStateFiresEveryRoundAndLeavingItRestoresTheRestPose) {
  Animator* a = Build();
  Frames(1);
  a->SetTrigger("spin");
  GameObject* child = door->FindChild("Child");
  EXPECT_FALSE(child->activeSelf()) << "the curve's first key hides the child";
  Frames(2);  // 0.25 s
  EXPECT_TRUE(child->activeSelf());
  EXPECT_NEAR(door->transform().localRotation(), 45, 1e-4);
  a->SetTrigger("spin");  // the looping state already playing goes on
  Frames(6);  // 1 s in: two rounds
  EXPECT_EQ(self->calls, 2);
  a->SetTrigger("rest");
  EXPECT_EQ(door->transform().localRotation(), 0) << "rest values come back on leaving";
  EXPECT_TRUE(child->activeSelf());
  a->SetTrigger("no such trigger");
  EXPECT_EQ(a->currentState(), "Rest");
}

TEST_F(AnimatorPlayback, UnscaledAnimatorPlaysInSlowMotionAndWhilePaused) {
  Animator* scaled = Build(false);
  world->clock().SetTimeScale(0);
  scaled->SetTrigger("End");
  Frames(8);
  EXPECT_EQ(door->transform().localPosition(), Vec3(1, 1, 0)) << "game time stands still";

  world->Destroy(world->Find("Root"));
  world->RunFrame(kUiFrame);
  Animator* unscaled = Build(true);
  unscaled->SetTrigger("End");
  Frames(8);
  EXPECT_EQ(door->transform().localPosition(), Vec3(3, 1, 0));
  EXPECT_EQ(listener->sum, 7);
}

TEST_F(UiWorld, ShippedControllersLoadAndTheTransitionCoversTheScreenIn125Seconds) {
  // The shipped animation files and overlay template, read from a root of their own so that
  // the rest of the game's data does not come into it.
  namespace fs = std::filesystem;
  TempDirectory root;
  const fs::path shipped = TETHER_TEST_ASSETS;
  fs::create_directories(root.path / "animations");
  fs::create_directories(root.path / "templates");
  std::ofstream(root.path / "project.json") << R"({"scenes": ["first"]})";
  for (const char* name : {"SceneTransition", "CharacterPoses"}) {
    fs::copy_file(shipped / "animations" / (std::string(name) + ".json"), root.path / "animations" / (std::string(name) + ".json"));
  }
  fs::copy_file(shipped / "templates" / "SceneTransition.json", root.path / "templates" / "SceneTransition.json");
  auto real = std::make_shared<Assets>(root.path);
  world.reset();
  world = std::make_unique<World>(WorldSetup{real, "", 1});
  auto poses = AnimatorController::Load("CharacterPoses");
  for (const char* trigger : {"run", "jump", "dash", "idle"}) {
    EXPECT_NE(poses->StateForTrigger(trigger), nullptr) << trigger;
  }
  auto transition = AnimatorController::Load("SceneTransition");
  ASSERT_NE(transition->StateForTrigger("End"), nullptr);
  EXPECT_NEAR(transition->StateForTrigger("End")->length, 1.25f, 1e-6);

  // The level base's overlay, played in slow motion: closed after 1.25 real seconds.
  GameObject* overlay = world->Instantiate("SceneTransition");
  world->RunFrame(kUiFrame);
  world->clock().SetTimeScale(0.1f);
  Frames(8);  // the opening fade is over
  GameObject* panel = overlay->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_LT(panel->GetComponent<Image>()->color.a, 0.01f) << "open: the level shows";
  panel->GetComponent<Animator>()->SetTrigger("End");
  Frames(10);  // 1.25 s
  EXPECT_EQ(panel->GetComponent<Image>()->color.a, 1);
  EXPECT_EQ(panel->GetComponent<RectTransform>()->anchoredPosition, Vec2(0, 0));
}

TEST_F(UiWorld, BadControllerDataIsRefused) {
  struct Case { const char* what; const char* json; const char* message; };
  const Case cases[] = {
      {"no states", R"({"initial": "A"})", "needs \"states\""},
      {"initial names no state", R"({"initial": "B", "states": {"A": {}}})", "\"initial\" must name one of the states"},
      {"trigger to nowhere", R"({"states": {"A": {}}, "triggers": {"End": "B"}})", "trigger 'End'"},
      {"unknown property", R"({"states": {"A": {"length": 1, "curves": [{"property": "colour", "keys": [[0, 1]]}]}}})",
       "unknown property 'colour'"},
      {"unknown component field", R"({"states": {"A": {"length": 1, "curves": [{"property": "Image.glow", "keys": [[0, 1]]}]}}})",
       "Image has no settable field 'glow'"},
      {"key past the end", R"({"states": {"A": {"length": 1, "curves": [{"property": "rotation", "keys": [[2, 1]]}]}}})",
       "outside the state's length"},
      {"keys going backwards", R"({"states": {"A": {"length": 1, "curves": [{"property": "rotation", "keys": [[0.5, 1], [0.2, 0]]}]}}})",
       "must not go backwards"},
      {"wrong value shape", R"({"states": {"A": {"length": 1, "curves": [{"property": "anchoredPosition", "keys": [[0, 1]]}]}}})",
       "expected 2 number(s) per key"},
      {"unknown operation", R"({"states": {"A": {"length": 1, "events": [{"time": 0, "component": "UiProbe", "operation": "Nope"}]}}})",
       "no bindable operation 'Nope'"},
      {"bad event argument", R"({"states": {"A": {"length": 1, "events": [{"time": 0, "component": "UiProbe", "operation": "Add", "argument": "x"}]}}})",
       "bad argument for UiProbe.Add"},
      {"looping without length", R"({"states": {"A": {"loop": true}}})", "a looping state needs a length"},
      {"unknown key", R"({"states": {"A": {"lenght": 1}}})", "unknown key 'lenght'"},
  };
  for (const Case& c : cases) {
    try {
      AnimatorController::Parse("Bad", nlohmann::json::parse(c.json));
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }

  // In a scene the same refusal is a data error naming the animator's field.
  AnimatorController::AddInMemory("BrokenForScene", nlohmann::json::parse(cases[3].json));
  assets->AddTemplate("t", {{"name", "A"}, {"components", {{{"type", "Animator"}, {"controller", "BrokenForScene"}}}}});
  try {
    world->Instantiate("t");
    ADD_FAILURE() << "a broken controller was accepted";
  } catch (const DataError& e) {
    EXPECT_EQ(e.location.field, "controller");
    EXPECT_NE(std::string(e.what()).find("unknown property 'colour'"), std::string::npos) << e.what();
  }
  assets->AddTemplate("u", {{"name", "A"}, {"components", {{{"type", "Animator"}, {"controller", "NoSuchController"}}}}});
  EXPECT_THROW(world->Instantiate("u"), DataError);
}

}  // namespace
}  // namespace tether::testing
