// Lookups by tag read buckets that the world keeps as objects are made, tagged, retagged,
// deactivated and destroyed; they answer as a scan of the world would: active objects only, in
// creation order.
#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"

namespace tether::testing {
namespace {

std::vector<std::string> NamesWithTag(const World& world, std::string_view tag) {
  std::vector<std::string> names;
  world.ForEachWithTag(tag, [&](GameObject& o) { names.push_back(o.name); });
  for (GameObject* o : world.FindGameObjectsWithTag(tag)) EXPECT_EQ(o->tag, tag);
  EXPECT_EQ(world.FindGameObjectsWithTag(tag).size(), names.size());
  return names;
}

TEST(TagLookups, CreationOrderActiveOnlyAndEveryChange) {
  Log::SetEcho(false);
  World world;
  GameObject* late = world.Spawn("late");  // made first, tagged last
  GameObject* a = world.Spawn("a");
  a->tag = "hinge";
  GameObject* hidden = world.Spawn("hidden");
  hidden->tag = "hinge";
  hidden->SetActive(false);
  GameObject* child = world.Spawn("child", {}, a);
  child->tag = "hinge";
  late->tag = "hinge";
  using Names = std::vector<std::string>;
  EXPECT_EQ(NamesWithTag(world, "hinge"), (Names{"late", "a", "child"}));
  EXPECT_EQ(world.FindWithTag("hinge"), late);

  hidden->SetActive(true);
  a->SetActive(false);  // the child goes with it
  EXPECT_EQ(NamesWithTag(world, "hinge"), (Names{"late", "hidden"}));
  late->tag = "Player";
  EXPECT_EQ(NamesWithTag(world, "hinge"), (Names{"hidden"}));
  EXPECT_EQ(world.FindWithTag("Player"), late);
  world.Destroy(hidden);
  world.RunFrame(0.016);
  EXPECT_EQ(world.FindWithTag("hinge"), nullptr);
  EXPECT_EQ(NamesWithTag(world, "Untagged"), Names{}) << "every active object here is tagged";
  GameObject* plain = world.Spawn("plain");
  EXPECT_EQ(world.FindWithTag("Untagged"), plain);

  // A walk stops when asked to, and retagging during it is safe.
  a->SetActive(true);
  int seen = 0;
  world.ForEachWithTag("hinge", [&](GameObject& o) {
    ++seen;
    o.tag = "done";
    return false;
  });
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(a->tag, "done");
  EXPECT_EQ(NamesWithTag(world, "hinge"), (Names{"child"}));
}

}  // namespace
}  // namespace tether::testing
