// Scene loading: what survives a load, class-wide instances, and refusing bad files.
#include <stdexcept>
#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

/// A scene-loadable component with one field of each common kind.
class TestHolder : public Component {
 public:
  static Instance<TestHolder> instance;
  int count = 3;
  float speed = 1.5f;
  bool flag = false;
  std::string label;
  Vec3 offset;
  Ref<GameObject> target;
  Ref<TestHolder> peer;
  std::vector<Ref<GameObject>> items;
  // Registered as State rather than Field, so a scene file that sets it is refused.
  int ticks = 0;

  void Start() override {
    // Set in Start, not at creation, so a test must run a frame after loading before the instance
    // exists. With several holders, the one that starts last is the one kept.
    instance = this;
    StartSequence(Tick());
  }
  Sequence Tick() {
    for (;;) {
      // Waiting comes before counting, so ticks is still 0 when Start returns and then grows by
      // one per resume.
      co_await NextFrame{};
      ++ticks;
    }
  }
};
Instance<TestHolder> TestHolder::instance;

// Ties the "type" string and the keys used in scene files to the class and its members. A key that
// is not listed is refused as an unknown field, so a new loadable member needs an entry here.
TETHER_REGISTER(TestHolder, "TestHolder",
                .Field("count", &TestHolder::count)
                .Field("speed", &TestHolder::speed)
                .Field("flag", &TestHolder::flag)
                .Field("label", &TestHolder::label)
                .Field("offset", &TestHolder::offset)
                .Field("target", &TestHolder::target)
                .Field("peer", &TestHolder::peer)
                .Field("items", &TestHolder::items)
                .State("ticks", &TestHolder::ticks));

namespace {

using testing::kFrame;
using testing::ScratchAssets;

nlohmann::json Scene(nlohmann::json objects) { return {{"objects", std::move(objects)}}; }

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // A new fixture is made for each test, so each one gets its own directory and sees none of
  // another test's files. It outlives the worlds made in the test body.
  ScratchAssets files;
};

TEST_F(Scenes, FieldsAndReferencesLoadFromTheFile) {
  // A refers to B and B/C before either is listed, so references must not depend on the order of
  // objects in the file. The two-number offset leaves z at 0, and "peer" names an object but has
  // to yield its TestHolder.
  files.Write("scenes/first.json", Scene({
      {{"name", "A"}, {"tag", "Player"}, {"position", {1, 2, 3}},
       {"components", {{{"type", "TestHolder"}, {"count", 7}, {"speed", 2}, {"flag", true}, {"label", "hi"},
                        {"offset", {1, 2}}, {"target", "B/C"}, {"peer", "B"}, {"items", {"A", "B"}}}}}},
      {{"name", "B"}, {"components", {{{"type", "TestHolder"}}}}, {"children", {{{"name", "C"}, {"active", false}}}}},
  }));
  World world(WorldSetup{files.Load(), "", 1});
  world.LoadSceneNow("first");
  // The index is the position in the "scenes" list of project.json, where "first" is entry 0.
  EXPECT_EQ(world.activeSceneIndex(), 0);
  GameObject* a = world.Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag, "Player");
  EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
  auto* h = a->GetComponent<TestHolder>();
  EXPECT_EQ(h->count, 7);
  EXPECT_FLOAT_EQ(h->speed, 2);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->label, "hi");
  EXPECT_EQ(h->offset, Vec3(1, 2, 0));
  ASSERT_TRUE(h->target);
  EXPECT_EQ(h->target->name, "C");
  EXPECT_FALSE(h->target->activeSelf());
  ASSERT_TRUE(h->peer);
  EXPECT_EQ(h->peer->gameObject()->name, "B");
  ASSERT_EQ(h->items.size(), 2u);
  EXPECT_EQ(h->items[1]->name, "B");
  EXPECT_EQ(world.Find("C"), nullptr) << "lookup by name sees active objects only";
}

TEST_F(Scenes, LoadDestroysAllButKeptObjectsAndEndsTheirSequences) {
  files.Write("scenes/first.json", Scene({{{"name", "Keeper"}, {"components", {{{"type", "TestHolder"}}}}},
                                          {{"name", "Local"}, {"components", {{{"type", "TestHolder"}}}}}}));
  files.Write("scenes/second.json", Scene({{{"name", "Other"}}}));
  World world(WorldSetup{files.Load(), "", 1});
  // A scene can be given by its index as text: "0" is "first", just as 1 below is "second".
  world.LoadSceneNow("0");
  GameObject* keeper = world.Find("Keeper");
  auto* kept = keeper->GetComponent<TestHolder>();
  auto* local = world.Find("Local")->GetComponent<TestHolder>();
  world.DontDestroyOnLoad(keeper);
  Ref<TestHolder> localRef(local);
  // Lets both holders start and their sequences begin, so that the load has running sequences to
  // end or to keep.
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  world.LoadScene(1);
  EXPECT_NE(world.Find("Local"), nullptr) << "the load happens at the end of the frame";
  world.RunFrame(kFrame);
  EXPECT_EQ(world.activeSceneName(), "second");
  EXPECT_EQ(world.Find("Local"), nullptr);
  EXPECT_FALSE(localRef);
  EXPECT_NE(world.Find("Keeper"), nullptr);
  EXPECT_NE(world.Find("Other"), nullptr);
  // Read after the load has happened, so the one further tick can only come from a sequence that
  // is still running in the new scene.
  const int keptTicks = kept->ticks;
  world.RunFrame(kFrame);
  EXPECT_EQ(kept->ticks, keptTicks + 1) << "a kept object's sequence survives the load";
}

TEST_F(Scenes, ClassWideInstanceStaysReadableAfterItsSceneIsUnloaded) {
  files.Write("scenes/first.json",
              Scene({{{"name", "Holder"}, {"components", {{{"type", "TestHolder"}, {"count", 42}}}}}}));
  files.Write("scenes/second.json", Scene(nlohmann::json::array()));
  World world(WorldSetup{files.Load(), "", 1});
  // Other tests set the same static member, so this also shows that a new world begins without
  // their instance.
  EXPECT_FALSE(TestHolder::instance.Exists());
  EXPECT_EQ(TestHolder::instance.Last(), nullptr);
  world.LoadSceneNow("first");
  world.RunFrame(kFrame);
  ASSERT_TRUE(TestHolder::instance.Exists());
  world.LoadScene("second");
  // The first frame performs the load at its end, and the second runs wholly in the new scene.
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  EXPECT_FALSE(TestHolder::instance.Exists()) << "the existence test says missing";
  ASSERT_NE(TestHolder::instance.Last(), nullptr);
  EXPECT_EQ(TestHolder::instance.Last()->count, 42) << "plain fields stay readable through Last()";
  // The three ways to read differ once the holder is gone: Last() still returns it, Get() gives
  // null and -> throws.
  EXPECT_EQ(TestHolder::instance.Get(), nullptr);
  EXPECT_THROW((void)TestHolder::instance->count, std::logic_error) << "-> on a missing instance is caught";
}

TEST_F(Scenes, ClassWideInstancesLiveInTheirWorld) {
  files.Write("scenes/first.json",
              Scene({{{"name", "Holder"}, {"components", {{{"type", "TestHolder"}, {"count", 7}}}}}}));
  {
    // The inner block ends this world before the checks below, so Last() is asked while no world
    // is alive.
    World world(WorldSetup{files.Load(), "", 1});
    world.LoadSceneNow("first");
    world.RunFrame(kFrame);
    ASSERT_TRUE(TestHolder::instance.Exists());
    EXPECT_EQ(TestHolder::instance->count, 7);
  }
  EXPECT_EQ(TestHolder::instance.Last(), nullptr) << "cleared with the world that held it";
  World next(WorldSetup{files.Load(), "", 1});
  EXPECT_FALSE(TestHolder::instance.Exists());
  EXPECT_THROW((void)TestHolder::instance->count, std::logic_error) << "never set in this world";
}

// One broken scene object, with the pieces of text that the error message must contain. The single
// quotes inside those strings are part of the match.
struct BadCase {
  const char* what;
  nlohmann::json object;
  std::vector<std::string> mustName;
};

TEST_F(Scenes, BadFilesAreRefusedWithAMessageNamingThePlace) {
  // Each object breaks one rule. In the "peer" case the path A/Kid does resolve, but Kid has no
  // TestHolder, so the reference must be refused for the missing component and not for the name.
  const std::vector<BadCase> cases = {
      {"unknown field", {{"name", "A"}, {"components", {{{"type", "TestHolder"}, {"cuont", 1}}}}},
       {"first.json", "'A'", "'TestHolder'", "'cuont'", "unknown field"}},
      {"wrong type", {{"name", "A"}, {"components", {{{"type", "TestHolder"}, {"count", "many"}}}}},
       {"'A'", "'TestHolder'", "'count'", "integer"}},
      {"dangling reference", {{"name", "A"}, {"components", {{{"type", "TestHolder"}, {"target", "Nobody"}}}}},
       {"'A'", "'TestHolder'", "'target'", "Nobody"}},
      {"reference to an object without the component",
       {{"name", "A"}, {"components", {{{"type", "TestHolder"}, {"peer", "A/Kid"}}}}, {"children", {{{"name", "Kid"}}}}},
       {"'TestHolder'", "'peer'"}},
      {"unknown component", {{"name", "A"}, {"components", {{{"type", "Teleporter"}}}}}, {"'A'", "'Teleporter'"}},
      {"unknown tag", {{"name", "A"}, {"tag", "Boss"}}, {"'A'", "'tag'", "Boss"}},
      {"unknown layer", {{"name", "A"}, {"layer", "Lava"}}, {"'A'", "'layer'"}},
      {"unknown object key", {{"name", "A"}, {"colour", "red"}}, {"'A'", "'colour'"}},
      {"missing template", {{"name", "A"}, {"template", "nothing"}}, {"'A'", "nothing"}},
      {"state is not loadable", {{"name", "A"}, {"components", {{{"type", "TestHolder"}, {"ticks", 3}}}}},
       {"'ticks'"}},
  };
  for (const auto& c : cases) {
    files.Write("scenes/first.json", Scene(nlohmann::json::array({c.object})));
    // A new Assets and World for each case, so that nothing read for the previous one can hide the
    // file just overwritten.
    World world(WorldSetup{files.Load(), "", 1});
    try {
      world.LoadSceneNow("first");
      // Reached only if the load succeeds. It records a failure and lets the remaining cases run,
      // while an exception other than DataError would leave the test.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const DataError& e) {
      for (const auto& s : c.mustName) EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST_F(Scenes, TemplatesAreInstantiatedWithChanges) {
  // The target is written with the template's own root name, and must still resolve when a scene
  // renames that root to "Big".
  files.Write("templates/crate.json",
              {{"name", "Crate"}, {"components", {{{"type", "TestHolder"}, {"count", 5}, {"target", "Crate/Lid"}}}},
               {"children", {{{"name", "Lid"}, {"position", {0, 1}}}}}});
  files.Write("scenes/first.json",
              Scene({{{"template", "crate"}, {"name", "Big"}, {"position", {4, 0}},
                      {"components", {{{"type", "TestHolder"}, {"speed", 9}}}},
                      {"overrides", {{"Lid", {{"position", {0, 2}}}}}}}}));
  World world(WorldSetup{files.Load(), "", 1});
  world.LoadSceneNow("first");
  GameObject* big = world.Find("Big");
  ASSERT_NE(big, nullptr);
  auto* h = big->GetComponent<TestHolder>();
  // The 5 comes from the template and the 9 from the scene, both on one component: an entry of the
  // same type changes the template's component and leaves its other fields alone.
  EXPECT_EQ(h->count, 5);
  EXPECT_FLOAT_EQ(h->speed, 9);
  ASSERT_TRUE(h->target);
  // Root (4, 0) plus the overridden lid offset (0, 2). The template's own offset would give (4, 1,
  // 0).
  EXPECT_EQ(h->target->transform().position(), Vec3(4, 2, 0));

  // Made from the unchanged template, so its lid sits at (10, 0) + (0, 1). A reference into Big
  // would read (4, 2, 0), and a leaked override (10, 2, 0).
  GameObject* copy = world.Instantiate("crate", {10, 0});
  EXPECT_EQ(copy->GetComponent<TestHolder>()->target->transform().position(), Vec3(10, 1, 0))
      << "references inside a copy point into that copy";
}

TEST_F(Scenes, ChildrenAddedByAnOverrideAreFoundByTheirFullPath) {
  files.Write("templates/crate.json", {{"name", "Crate"}, {"children", {{{"name", "Lid"}}}}});
  // Two objects named "Handle": only the full path tells them apart.
  files.Write("scenes/first.json",
              Scene({{{"name", "Handle"}, {"position", {-5, 0}}},
                     {{"template", "crate"}, {"name", "Big"},
                      {"overrides", {{"Lid", {{"children", {{{"name", "Handle"}, {"position", {0, 3}}}}},
                                              {"components", {{{"type", "TestHolder"}, {"target", "Big/Lid/Handle"}}}}}}}}}}));
  World world(WorldSetup{files.Load(), "", 1});
  world.LoadSceneNow("first");
  // The template's Lid has no component, so this one exists only through the override.
  auto* h = world.Find("Big")->FindChild("Lid")->GetComponent<TestHolder>();
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(h->target);
  // The position tells which Handle was found: the top-level one would give (-5, 0, 0).
  EXPECT_EQ(h->target->transform().position(), Vec3(0, 3, 0));
}

TEST_F(Scenes, ATemplateIsReadOnceThenCopiedWithoutTheDisk) {
  files.Write("templates/crate.json", {{"name", "Crate"}, {"components", {{{"type", "TestHolder"}, {"count", 7}}}}});
  files.Write("scenes/first.json", Scene(nlohmann::json::array()));
  World world(WorldSetup{files.Load(), "", 1});
  world.LoadSceneNow("first");
  // Asked while the file is absent, so the last check also shows that an earlier miss is not
  // remembered.
  EXPECT_FALSE(world.assets().HasTemplate("barrel"));
  EXPECT_EQ(world.Instantiate("crate", {1, 0})->GetComponent<TestHolder>()->count, 7);
  // Spawns after the first find the template by name: the file is not looked at again.
  std::filesystem::remove(files.root() / "templates" / "crate.json");
  EXPECT_TRUE(world.assets().HasTemplate("crate"));
  GameObject* again = world.Instantiate("crate", {2, 0});
  EXPECT_EQ(again->GetComponent<TestHolder>()->count, 7);
  EXPECT_EQ(again->transform().position(), Vec3(2, 0, 0));
  EXPECT_THROW(world.Instantiate("barrel"), DataError);
  files.Write("templates/barrel.json", {{"name", "Barrel"}});
  EXPECT_EQ(world.Instantiate("barrel")->name, "Barrel") << "a template that was missing is read once it is there";
}

TEST_F(Scenes, ColoursAreSixOrEightHexDigits) {
  files.Write("scenes/first.json", Scene(nlohmann::json::array()));
  World world(WorldSetup{files.Load(), "", 1});
  // Read needs a builder as context. The name given here is only a label, as no such file is
  // written.
  SceneBuilder builder(world, "colours.json");
  // Six digits leave alpha at 1, and eight set it from the last pair: in "#FF800040" the 80 is
  // 128/255 and the 40 is 64/255. Upper and lower case may be mixed.
  const struct {
    const char* text;
    Color expected;
  } good[] = {{"#ff8000", {1, 128 / 255.0f, 0, 1}},
              {"#FF800040", {1, 128 / 255.0f, 0, 64 / 255.0f}},
              {"#0a0B0c0D", {10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 13 / 255.0f}},
              {"#00000000", {0, 0, 0, 0}}};
  for (const auto& c : good) {
    // Starts from values that no colour in the table has, so a channel that Read leaves untouched
    // is noticed.
    Color read{9, 9, 9, 9};
    FieldCodec<Color>::Read(read, c.text, builder);
    EXPECT_EQ(read.r, c.expected.r) << c.text;
    EXPECT_EQ(read.g, c.expected.g) << c.text;
    EXPECT_EQ(read.b, c.expected.b) << c.text;
    EXPECT_EQ(read.a, c.expected.a) << c.text;
  }
  // In order: digits that are not hex, no leading #, then five, seven and nine digits, an empty
  // text and a lone #.
  for (const char* bad : {"#ff80zz", "ff8000", "#ff800", "#ff80001", "#ff8000401", "", "#"}) {
    Color read;
    try {
      FieldCodec<Color>::Read(read, bad, builder);
      ADD_FAILURE() << bad << ": read";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << bad << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace tether
