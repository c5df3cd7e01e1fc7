// The frame order, start and destroy semantics that every component relies on.
#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"
#include "platform/core/Sequence.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {
namespace {

using testing::Journal;
using testing::kFrame;

/// Journals the phases of a frame: physics step, update, sequences, late, end of frame.
class PhaseProbe : public Component {
 public:
  // Start runs in the first frame, so both waits begin there. Each loop parks at its co_await
  // before it writes anything, and its line shows up only once it has been resumed.
  void Start() override {
    StartSequence(EveryFrame());
    StartSequence(AtEndOfFrame());
  }
  void FixedUpdate() override { Journal::Lines().push_back("fixed"); }
  void Update() override { Journal::Lines().push_back("update"); }
  void LateUpdate() override { Journal::Lines().push_back("late"); }

 private:
  Sequence EveryFrame() {
    for (;;) {
      co_await NextFrame{};
      Journal::Lines().push_back("sequence");
    }
  }
  Sequence AtEndOfFrame() {
    for (;;) {
      co_await EndOfFrame{};
      Journal::Lines().push_back("endOfFrame");
    }
  }
};

// Made from their registrations: the world knows from the class which hooks it never calls.
class LateOnlyProbe : public Component {
 public:
  void LateUpdate() override { Journal::Lines().push_back("late " + gameObject()->name); }
};
class UpdateOnTopProbe : public LateOnlyProbe {  // inherits the late update, adds an update
 public:
  void Update() override { Journal::Lines().push_back("update " + gameObject()->name); }
};
// Its update comes from one level up and its late update from two, so looking only at what the
// class itself declares would miss both.
class InheritingProbe : public UpdateOnTopProbe {};  // overrides nothing itself

}  // namespace

// The string is the name under which the test finds the class in TypeRegistry. It must match the
// test's list, because the result of Find is dereferenced directly.
TETHER_REGISTER(LateOnlyProbe, "LateOnlyProbe");
TETHER_REGISTER(UpdateOnTopProbe, "UpdateOnTopProbe");
TETHER_REGISTER(InheritingProbe, "InheritingProbe");

namespace {

class FrameOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is one static list for the whole process, so lines of an earlier test would
    // still be in it.
    Journal::Lines().clear();
    Log::SetEcho(false);
  }
  World world;
};

TEST_F(FrameOrder, PhasesRunInTheDocumentedOrder) {
  world.clock().SetFixedDeltaTime(static_cast<float>(kFrame));  // one physics step per frame
  world.Spawn("probe")->AddComponent<PhaseProbe>();
  world.onRender = [] { Journal::Lines().push_back("render"); };
  world.RunFrame(kFrame);  // first frame: the first waits begin
  Journal::Lines().clear();
  world.RunFrame(kFrame);
  EXPECT_EQ(Journal::Lines(),
            (std::vector<std::string>{"fixed", "update", "sequence", "late", "render", "endOfFrame"}));
}

TEST_F(FrameOrder, HooksAClassOverridesAnywhereAboveComponentAreCalledEveryFrame) {
  for (const char* type : {"LateOnlyProbe", "UpdateOnTopProbe", "InheritingProbe"}) {
    world.Spawn(type)->AddComponent(*TypeRegistry::Get().Find(type));
  }
  // The first frame and a later one are both compared, since leaving out unused hooks must not
  // change what is called.
  for (int frame = 0; frame < 2; ++frame) {
    Journal::Lines().clear();
    world.RunFrame(kFrame);
    // A phase runs across the objects before the next one begins: the updates come first, then the
    // late updates, each in spawning order. LateOnlyProbe has no update and so no line in the
    // first group.
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"update UpdateOnTopProbe", "update InheritingProbe",
                                                          "late LateOnlyProbe", "late UpdateOnTopProbe",
                                                          "late InheritingProbe"}))
        << "frame " << frame;
  }
}

TEST_F(FrameOrder, AwakeAtCreationStartOnceBeforeTheFirstUpdate) {
  auto* j = world.Spawn("a")->AddComponent<Journal>();
  EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"j:awake"}));
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  const auto& l = Journal::Lines();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[1], "j:start");
  // Counted and not compared as a whole list, because the journal also takes fixed and late lines,
  // and the number of fixed ones depends on the physics step.
  EXPECT_EQ(std::count(l.begin(), l.end(), "j:start"), 1);
  EXPECT_EQ(std::count(l.begin(), l.end(), "j:update"), 2);
  (void)j;
}

TEST_F(FrameOrder, DisabledOrInactiveComponentsStartWhenTheyAreFirstLive) {
  GameObject* o = world.Spawn("a");
  auto* j = o->AddComponent<Journal>();
  j->SetEnabled(false);
  world.RunFrame(kFrame);
  EXPECT_EQ(std::count(Journal::Lines().begin(), Journal::Lines().end(), "j:start"), 0);
  EXPECT_EQ(std::count(Journal::Lines().begin(), Journal::Lines().end(), "j:update"), 0);
  j->SetEnabled(true);
  world.RunFrame(kFrame);
  EXPECT_EQ(std::count(Journal::Lines().begin(), Journal::Lines().end(), "j:start"), 1);
  EXPECT_EQ(std::count(Journal::Lines().begin(), Journal::Lines().end(), "j:update"), 1);

  // A component on an inactive object is not even created until the object is activated.
  Journal::Lines().clear();
  GameObject* sleeper = world.CreateObject("sleeper");
  sleeper->AddComponent<Journal>()->label = "s";
  // Switched off before Adopt, so that joining the world does not wake it. The label is set by
  // then too, so even the awake line will start with "s:".
  sleeper->SetActive(false);
  world.Adopt(sleeper);
  // The first component goes on writing "j:" lines to the same journal, so only lines that begin
  // with "s:" count; rfind from position 0 is a prefix test. Fixed lines are dropped because their
  // number depends on timing.
  auto sleeperLines = [] {
    std::vector<std::string> out;
    for (const auto& l : Journal::Lines()) {
      if (l.rfind("s:", 0) == 0 && l != "s:fixed" && l != "s:late") out.push_back(l);
    }
    return out;
  };
  world.RunFrame(kFrame);
  EXPECT_TRUE(sleeperLines().empty());
  sleeper->SetActive(true);
  world.RunFrame(kFrame);
  EXPECT_EQ(sleeperLines(), (std::vector<std::string>{"s:awake", "s:start", "s:update"}));
}

TEST_F(FrameOrder, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* o = world.Spawn("doomed");
  o->AddComponent<Journal>();
  GameObject* child = world.Spawn("child", {}, o);
  Ref<GameObject> ref(o), childRef(child);
  world.Destroy(o);
  EXPECT_EQ(world.Find("doomed"), o);  // still there during the frame
  EXPECT_TRUE(ref);
  world.RunFrame(kFrame);
  EXPECT_EQ(world.Find("doomed"), nullptr);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref.IsMissing());
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_EQ(std::count(Journal::Lines().begin(), Journal::Lines().end(), "j:destroy"), 1);
}

TEST_F(FrameOrder, DelayedDestroyWaitsScaledSeconds) {
  GameObject* o = world.Spawn("later");
  Ref<GameObject> ref(o);
  world.Destroy(o, 0.5f);
  for (int i = 0; i < 29; ++i) world.RunFrame(kFrame);  // 0.483 s
  EXPECT_TRUE(ref);
  world.clock().SetTimeScale(0);
  // These 30 frames are 0.5 s of real time: if they counted, the total would reach 0.983 s and the
  // object would be gone.
  for (int i = 0; i < 30; ++i) world.RunFrame(kFrame);
  EXPECT_TRUE(ref) << "scaled time stands still at time scale 0";
  world.clock().SetTimeScale(1);
  // The 30th scaled frame brings the sum to 0.5 s, where rounding may leave it just short; the
  // 31st is clearly past it at 0.517 s.
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  EXPECT_FALSE(ref);
}

TEST_F(FrameOrder, ComponentsAddedDuringUpdateStartBeforeTheirFirstUpdate) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      // AddComponent wakes the journal at once, while its label is still "j"; only the lines after
      // that carry "late".
      world().Spawn("late")->AddComponent<Journal>()->label = "late";
    }
  };
  world.Spawn("s")->AddComponent<Spawner>();
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  const auto& l = Journal::Lines();
  const auto start = std::find(l.begin(), l.end(), "late:start");
  const auto update = std::find(l.begin(), l.end(), "late:update");
  ASSERT_NE(start, l.end());
  // A missing update would be end(), which comes after any start that was found, so without this
  // the comparison below would pass.
  ASSERT_NE(update, l.end());
  EXPECT_LT(start, update);
}


// The world stops calling frame hooks that a class does not have; those that it has keep their
// attachment order, also for a component that was disabled when the others were sorted out.
TEST_F(FrameOrder, FrameHooksSkipClassesWithoutThemAndKeepAttachmentOrder) {
  struct UpdateOnly : Component {
    void Update() override { Journal::Lines().push_back("u:update"); }
  };
  struct LateOnly : Component {
    void LateUpdate() override { Journal::Lines().push_back("l:late"); }
  };
  struct Inert : Component {};
  struct FromUpdateOnly : UpdateOnly {  // inherits its base's Update, adds a late one
    void LateUpdate() override { Journal::Lines().push_back("f:late"); }
  };
  world.clock().SetFixedDeltaTime(static_cast<float>(kFrame));
  GameObject* o = world.Spawn("o");
  o->AddComponent<Inert>();
  o->AddComponent<LateOnly>();
  Journal* sleeper = o->AddComponent<Journal>();
  sleeper->label = "j";
  // Switched off before the first frame, it sits out the three frames in which unused hooks are
  // found, and must still take its place between LateOnly and UpdateOnly once enabled.
  sleeper->SetEnabled(false);
  o->AddComponent<UpdateOnly>();
  o->AddComponent<FromUpdateOnly>();
  for (int i = 0; i < 3; ++i) world.RunFrame(kFrame);  // the idle hooks are found out
  sleeper->SetEnabled(true);
  Journal::Lines().clear();
  world.RunFrame(kFrame);
  world.Spawn("p")->AddComponent<UpdateOnly>();
  world.RunFrame(kFrame);
  // In the first frame "u:update" appears twice, from UpdateOnly and from FromUpdateOnly, which
  // inherits it. The second frame has a third one from the new object and no second start. Inert
  // leaves no line at all.
  EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"j:start", "j:fixed", "j:update", "u:update", "u:update",
                                                        "l:late", "j:late", "f:late",
                                                        "j:fixed", "j:update", "u:update", "u:update", "u:update",
                                                        "l:late", "j:late", "f:late"}));
}

}  // namespace
}  // namespace tether
