// Animators: triggers switch states, curves pose the object, events fire once at their time,
// unscaled animators play while the game is slowed, and bad controller data is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "unit/platform/system/TempDirectory.h"
#include "unit/platform/ui/UiTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/scene/DataError.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tether {

/// One field of every kind a curve can drive, for the animator tests.
class CurveTarget : public Component {
 public:
  // The defaults are the rest values the tests expect back: a fresh CurveTarget is compared with
  // the animated one after "rest". The tint.a and point.y cases also read their untouched parts
  // from here, so changing a default changes those expectations.
  float ratio = 0.25f;
  bool lit = false;
  Vec2 offset{1, 2};
  Vec3 point{1, 2, 3};
  Color tint{0.5f, 0.5f, 0.5f, 1};
  // The refusal test runs a curve from 1 to 5 on this integer field and expects 3 throughout, so
  // not even the first key's 1 arrives.
  int count = 3;
};
// Curves and the Field helper find members by the names given here. Only ratio is registered with
// a range, and the negative key in the refusal test depends on it.
TETHER_REGISTER(CurveTarget, "CurveTarget",
                .Field("ratio", &CurveTarget::ratio, numbers::kRatio)
                .Field("lit", &CurveTarget::lit)
                .Field("offset", &CurveTarget::offset)
                .Field("point", &CurveTarget::point)
                .Field("tint", &CurveTarget::tint)
                .Field("count", &CurveTarget::count));

}  // namespace tether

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

// Builds a small scene around kController and keeps pointers to the parts the tests watch. One
// frame is 0.125 s, so every key and event time in kController falls on a frame boundary.
class AnimatorPlayback : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    // The controller has to be registered before Build, because the Animator's scene data refers
    // to it by name and an unknown name makes the object's creation fail.
    AnimatorController::AddInMemory("TestClose", kController);
  }
  // Door starts at (1, 1), not at the origin, so a test can tell a position curve that adds to the
  // rest position from one that replaces it. The Animator's "events" list binds the controller's
  // "Closed" to Listener with argument 7, while the event at 0.5 s reaches Door's own probe with
  // 5; the two sums show which route was taken.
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
    // These lookups go by name, so a test that builds twice must get rid of the first tree before
    // it calls Build again.
    door = world->Find("Door");
    self = door->GetComponent<UiProbe>();
    listener = Find<UiProbe>("Listener");
    return door->GetComponent<Animator>();
  }
  // The world owns these objects. Each Build overwrites the three pointers, and they must not be
  // used once their tree has been destroyed.
  GameObject* door = nullptr;
  UiProbe* self = nullptr;
  UiProbe* listener = nullptr;
};

TEST_F(AnimatorPlayback, TriggerPlaysTheClipAndItsEventsFireOnceAtTheirTimes) {
  Animator* a = Build();
  Frames(2);
  EXPECT_EQ(a->currentState(), "Rest");
  EXPECT_EQ(self->calls, 0);

  // The state changes inside SetTrigger, which is why currentState is checked before another frame
  // has run.
  a->SetTrigger("End");
  EXPECT_EQ(a->currentState(), "Close");
  Frames(3);  // 0.375 s
  EXPECT_EQ(self->calls, 0) << "the 0.5 s event waits";
  // Position keys are offsets from the rest position: 0.375 s into the 1 s slide gives 2 * 0.375 =
  // 0.75, so x goes from 1 to 1.75.
  EXPECT_NEAR(door->transform().localPosition().x, 1 + 2 * 0.375f, 1e-5);
  Frames(1);  // 0.5 s
  EXPECT_EQ(self->sum, 5);
  EXPECT_NEAR(door->GetComponent<Image>()->color.a, 0.5f, 1e-5);
  EXPECT_EQ(listener->calls, 0);
  // Four more frames bring the clip to exactly 1 s. An event placed on the very end of a state
  // still has to fire.
  Frames(4);  // 1 s: the end
  EXPECT_EQ(listener->sum, 7) << "the named event calls what the scene bound to it";
  // Another full second passes after the end. A clip that started over would raise both call
  // counts to 2.
  Frames(8);
  EXPECT_EQ(self->calls, 1) << "each event once";
  EXPECT_EQ(listener->calls, 1);
  // Compared exactly, since the last key itself must be reached: the rest position (1, 1) plus the
  // offset (2, 0).
  EXPECT_EQ(door->transform().localPosition(), Vec3(3, 1, 0)) << "a finished one-shot holds its last pose";
  EXPECT_EQ(door->GetComponent<Image>()->color.a, 0);
}

TEST_F(AnimatorPlayback, LoopingStateFiresEveryRoundAndLeavingItRestoresTheRestPose) {
  Animator* a = Build();
  Frames(1);
  // SetTrigger also applies the pose at time 0, so the child is already hidden before the next
  // frame.
  a->SetTrigger("spin");
  GameObject* child = door->FindChild("Child");
  EXPECT_FALSE(child->activeSelf()) << "the curve's first key hides the child";
  // Half of the 0.5 s round: the rotation is half of 90, and the child's key at 0.25 s has just
  // been reached.
  Frames(2);  // 0.25 s
  EXPECT_TRUE(child->activeSelf());
  EXPECT_NEAR(door->transform().localRotation(), 45, 1e-4);
  // Triggering the current looping state must not restart it. The event at 0.25 s has fired once
  // by now. Going on, it fires again at 0.75 s, which makes 2 calls by 1 s; a restart here would
  // fire it at 0.25 s and 0.75 s of the new run and make 3.
  a->SetTrigger("spin");  // the looping state already playing goes on
  Frames(6);  // 1 s in: two rounds
  EXPECT_EQ(self->calls, 2);
  // "Rest" has no curves of its own, so the old pose can only go away because leaving "Spin" puts
  // the rest values back. That happens within the call, with no frame in between.
  a->SetTrigger("rest");
  EXPECT_EQ(door->transform().localRotation(), 0) << "rest values come back on leaving";
  EXPECT_TRUE(child->activeSelf());
  // An unknown trigger is ignored: it does not throw, and the current state stays.
  a->SetTrigger("no such trigger");
  EXPECT_EQ(a->currentState(), "Rest");
}

TEST_F(AnimatorPlayback, UnscaledAnimatorPlaysInSlowMotionAndWhilePaused) {
  Animator* scaled = Build(false);
  // With a time scale of 0 the eight frames add 1 s of real time and no game time, so the two
  // kinds of animator end up as far apart as the clip allows.
  world->clock().SetTimeScale(0);
  scaled->SetTrigger("End");
  Frames(8);
  EXPECT_EQ(door->transform().localPosition(), Vec3(1, 1, 0)) << "game time stands still";

  // A frame runs after Destroy so that the old tree is gone before Build creates and looks up
  // objects with the same names.
  world->Destroy(world->Find("Root"));
  world->RunFrame(kUiFrame);
  // The time scale is still 0 here, so whatever moves now is driven by real time: 8 * 0.125 s
  // plays the whole clip, and its named event arrives too.
  Animator* unscaled = Build(true);
  unscaled->SetTrigger("End");
  Frames(8);
  EXPECT_EQ(door->transform().localPosition(), Vec3(3, 1, 0));
  EXPECT_EQ(listener->sum, 7);
}

// Plays one curve on a CurveTarget: "Go" lasts 1 s, "Rest" animates nothing.
class AnimatedField : public UiWorld {
 protected:
  // The name serves both the controller and the object, so each case needs its own; the caller
  // uses it to find the object again. The curve is wrapped in a one-element list, and the returned
  // target has just entered "Go".
  CurveTarget* Play(const std::string& name, const nlohmann::json& curve) {
    AnimatorController::AddInMemory(
        name, {{"initial", "Rest"},
               {"triggers", {{"go", "Go"}, {"rest", "Rest"}}},
               {"states", {{"Rest", nlohmann::json::object()}, {"Go", {{"length", 1}, {"curves", {curve}}}}}}});
    GameObject* o = Make({{"name", name},
                          {"components", {{{"type", "CurveTarget"}}, {{"type", "Animator"}, {"controller", name}}}}},
                         name);
    // This frame is spent in "Rest". "Go" starts with the trigger after it, so the caller's
    // Frames(4) means exactly 0.5 s into the curve.
    Frames(1);
    o->GetComponent<Animator>()->SetTrigger("go");
    return o->GetComponent<CurveTarget>();
  }
  // Reads the member through its registered writer. As JSON, a float, a bool, a vector or a colour
  // can be compared by the same line, and one table can hold the expected values.
  static nlohmann::json Field(const CurveTarget& t, const std::string& field) {
    return TypeRegistry::Get().Find("CurveTarget")->FindField(field)->write(t);
  }
};

TEST_F(AnimatedField, EachKindOfFieldTakesTheCurveAndGetsItsRestValueBack) {
  struct Case {
    const char* property;
    nlohmann::json keys;
    const char* field;
    nlohmann::json atHalf;  // the field 0.5 s into "Go"
  };
  // Unlike position, component fields take the keys as absolute values: offset rests at (1, 2),
  // yet halfway from (0, 0) to (4, -2) it reads (2, -1). A bool does not blend but switches at its
  // key, here exactly at 0.5 s. The last two cases drive one part of a field, and the other parts
  // must keep their rest values: point becomes (1, -4.5, 3). The expected numbers are exact in
  // binary, so the test can compare with EXPECT_EQ.
  const Case cases[] = {
      {"CurveTarget.ratio", {{0, 0}, {1, 0.5}}, "ratio", 0.25f},
      {"CurveTarget.lit", {{0, false}, {0.5, true}}, "lit", true},
      {"CurveTarget.offset", {{0, {0, 0}}, {1, {4, -2}}}, "offset", {2.0f, -1.0f}},
      {"CurveTarget.point", {{0, {0, 0, 0}}, {1, {1, 1, 7}}}, "point", {0.5f, 0.5f, 3.5f}},
      {"CurveTarget.tint", {{0, {0, 0, 0, 0}}, {1, {1, 0.5, 0.25, 1}}}, "tint", {0.5f, 0.25f, 0.125f, 0.5f}},
      {"CurveTarget.tint.a", {{0, 1}, {1, 0}}, "tint", {0.5f, 0.5f, 0.5f, 0.5f}},
      {"CurveTarget.point.y", {{0, 0}, {1, -9}}, "point", {1.0f, -4.5f, 3.0f}},
  };
  for (const Case& c : cases) {
    const std::string name = std::string("Anim_") + c.property;
    CurveTarget* t = Play(name, {{"property", c.property}, {"keys", c.keys}});
    const nlohmann::json rest = Field(CurveTarget{}, c.field);
    Frames(4);  // 0.5 s
    EXPECT_EQ(Field(*t, c.field), c.atHalf) << c.property;
    // Play returns only the CurveTarget, so the animator is reached through the object's name. The
    // rest value must be back right after this call.
    world->Find(name)->GetComponent<Animator>()->SetTrigger("rest");
    EXPECT_EQ(Field(*t, c.field), rest) << c.property << ": the rest value comes back on leaving";
  }
  // The values alone are not proof enough: ratio is expected at 0.25, which is also its default. A
  // curve that had been refused would have left a warning.
  for (const LogLine& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

TEST_F(AnimatedField, AValueTheFieldRefusesStopsTheCurveWithAWarning) {
  struct Case {
    const char* property;
    nlohmann::json keys;
    const char* field;
    nlohmann::json held;  // the field from the refused value on
    const char* says;
  };
  // The ratio curve passes 0.375 at the first frame and 0.25 at the second, then asks for -1 at
  // the third. The last accepted value, 0.25, has to stay.
  const Case cases[] = {
      // Ratios are never negative: 0.25 s in, the curve goes below 0 and is dropped.
      {"CurveTarget.ratio", {{0, 0.5}, {0.25, 0.25}, {0.375, -1}, {1, 0.75}}, "ratio", 0.25f, "from 0 to 1000"},
      {"CurveTarget.count", {{0, 1}, {1, 5}}, "count", 3, "expected an integer"},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that the count below covers this curve alone.
    Log::Clear();
    const std::string name = std::string("Refuse_") + c.property;
    CurveTarget* t = Play(name, {{"property", c.property}, {"keys", c.keys}});
    // Runs to the end of "Go", where the ratio curve would be back at the valid 0.75. Still
    // finding 0.25 shows that the curve was dropped for good, not just skipped for the bad frames.
    Frames(8);
    EXPECT_EQ(Field(*t, c.field), c.held) << c.property;
    int warnings = 0;
    for (const LogLine& line : Log::Lines()) {
      if (line.level != LogLevel::Warning) continue;
      ++warnings;
      // The warning has to name both the property and the reason, so that someone editing the data
      // can find the key.
      EXPECT_NE(line.text.find(std::string("cannot set ") + c.property), std::string::npos) << line.text;
      EXPECT_NE(line.text.find(c.says), std::string::npos) << line.text;
    }
    EXPECT_EQ(warnings, 1) << c.property << ": warned once, then left alone";
  }
}

TEST_F(UiWorld, ShippedControllersLoadAndTheTransitionCoversTheScreenIn125Seconds) {
  // The shipped animation files and overlay template, read from a root of their own so that
  // the rest of the game's data does not come into it.
  namespace fs = std::filesystem;
  TempDirectory root;
  const fs::path shipped = TETHER_TEST_ASSETS;
  fs::create_directories(root.path / "animations");
  fs::create_directories(root.path / "templates");
  // The stream is a temporary: it is flushed and closed at the end of the statement, before Assets
  // reads the directory.
  std::ofstream(root.path / "project.json") << R"({"scenes": ["first"]})";
  for (const char* name : {"SceneTransition", "CharacterPoses"}) {
    fs::copy_file(shipped / "animations" / (std::string(name) + ".json"), root.path / "animations" / (std::string(name) + ".json"));
  }
  fs::copy_file(shipped / "templates" / "SceneTransition.json", root.path / "templates" / "SceneTransition.json");
  auto real = std::make_shared<Assets>(root.path);
  // The old world is destroyed first. Assigning directly would construct the new one while the old
  // one was still alive.
  world.reset();
  world = std::make_unique<World>(WorldSetup{real, "", 1});
  auto poses = AnimatorController::Load("CharacterPoses");
  for (const char* trigger : {"run", "jump", "dash", "idle"}) {
    EXPECT_NE(poses->StateForTrigger(trigger), nullptr) << trigger;
  }
  auto transition = AnimatorController::Load("SceneTransition");
  // ASSERT rather than EXPECT, because the next line dereferences the result.
  ASSERT_NE(transition->StateForTrigger("End"), nullptr);
  EXPECT_NEAR(transition->StateForTrigger("End")->length, 1.25f, 1e-6);

  // The level base's overlay, played in slow motion: closed after 1.25 real seconds.
  GameObject* overlay = world->Instantiate("SceneTransition");
  world->RunFrame(kUiFrame);
  world->clock().SetTimeScale(0.1f);
  // Eight frames are 1 s of real time but only 0.1 s of game time at this scale, so the fade is
  // over only if the overlay ignores the slowdown.
  Frames(8);  // the opening fade is over
  GameObject* panel = overlay->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_LT(panel->GetComponent<Image>()->color.a, 0.01f) << "open: the level shows";
  panel->GetComponent<Animator>()->SetTrigger("End");
  // 10 * 0.125 s matches the length checked above. In game time only 0.125 s passes, so an
  // animator on the scaled clock would barely have begun to close.
  Frames(10);  // 1.25 s
  EXPECT_EQ(panel->GetComponent<Image>()->color.a, 1);
  EXPECT_EQ(panel->GetComponent<RectTransform>()->anchoredPosition, Vec2(0, 0));
}

TEST_F(UiWorld, BadControllerDataIsRefused) {
  // The message is a fragment to be found in the exception's text, so the wording around it may
  // change freely.
  struct Case { const char* what; const char* json; const char* message; };
  // The order matters: the scene check below picks the unknown-property case as cases[3], so a new
  // case inserted before it would shift that index. Add new ones at the end.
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
      // Parse must throw std::invalid_argument. An exception of an unrelated type is not caught
      // here and fails the whole test, while accepted data is reported and the loop goes on to the
      // next case.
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
    // The error points at the field in the scene data that named the controller, and the parser's
    // own message must survive inside it.
    EXPECT_EQ(e.location.field, "controller");
    EXPECT_NE(std::string(e.what()).find("unknown property 'colour'"), std::string::npos) << e.what();
  }
  // A name that matches no controller is refused in the same way as a broken one, not left as an
  // animator without states.
  assets->AddTemplate("u", {{"name", "A"}, {"components", {{{"type", "Animator"}, {"controller", "NoSuchController"}}}}});
  EXPECT_THROW(world->Instantiate("u"), DataError);
}

}  // namespace
}  // namespace tether::testing
