// The world lists the watched objects that code moves or re-parents, each once, until the
// list is taken; unwatched, destroyed and untouched objects stay out of it.
#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"

namespace tether::testing {
namespace {

std::vector<std::string> Take(World& world) {
  std::vector<std::string> names;
  world.TakeWatchedMoves([&](GameObject& o) { names.push_back(o.name); });
  return names;
}

TEST(WatchedMoves, ListsEachMovedOrReparentedWatchedObjectOnce) {
  Log::SetEcho(false);
  World world;
  GameObject* a = world.Spawn("a");
  GameObject* b = world.Spawn("b");
  GameObject* child = world.Spawn("child", {}, a);
  GameObject* loose = world.Spawn("loose");
  for (GameObject* o : {a, b, child}) world.WatchMoves(*o);
  using Names = std::vector<std::string>;
  EXPECT_EQ(Take(world), Names{});

  b->transform().SetPosition({1, 2, 0});
  a->transform().SetRotation(30);  // moves the child in the world, but not its transform
  b->transform().SetLocalScale({2, 2, 1});
  loose->transform().SetPosition({3, 0, 0});
  EXPECT_EQ(Take(world), (Names{"b", "a"}));
  EXPECT_EQ(Take(world), Names{});

  child->SetParent(nullptr, false);  // no transform call, still a change of place
  EXPECT_EQ(Take(world), Names{"child"});

  // Two watchers need two unwatches; a destroyed object is dropped at the end of its frame.
  world.WatchMoves(*b);
  world.UnwatchMoves(*b);
  b->transform().SetPosition({0, 0, 0});
  world.UnwatchMoves(*a);
  a->transform().SetPosition({5, 0, 0});
  child->transform().SetPosition({1, 1, 0});
  world.Destroy(child);
  world.clock().SetTimeScale(0);  // no physics step, which would take the list itself
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(Take(world), Names{"b"});
}

}  // namespace
}  // namespace tether::testing
