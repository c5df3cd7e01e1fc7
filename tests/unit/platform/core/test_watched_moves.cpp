// The world lists the watched objects whose place code changed (their own transform, one above
// them, a re-parenting), each once, until the list is taken; unwatched, destroyed and untouched
// objects stay out of it.
#include <gtest/gtest.h>

#include "unit/platform/core/CoreTestSupport.h"

namespace tether::testing {
namespace {

std::vector<std::string> Take(World& world) {
  std::vector<std::string> names;
  world.TakeWatchedMoves([&](GameObject& o) { names.push_back(o.name); });
  return names;
}

TEST(WatchedMoves, ListsEachWatchedObjectWhosePlaceChangedOnce) {
  Log::SetEcho(false);
  World world;
  GameObject* a = world.Spawn("a");
  GameObject* b = world.Spawn("b");
  GameObject* child = world.Spawn("child", {}, a);
  GameObject* middle = world.Spawn("middle", {}, b);  // not watched itself
  GameObject* deep = world.Spawn("deep", {}, middle);
  GameObject* loose = world.Spawn("loose");
  for (GameObject* o : {a, b, child, deep}) world.WatchMoves(*o);
  using Names = std::vector<std::string>;
  EXPECT_EQ(Take(world), Names{});

  b->transform().SetPosition({1, 2, 0});
  a->transform().SetRotation(30);
  b->transform().SetLocalScale({2, 2, 1});
  loose->transform().SetPosition({3, 0, 0});
  EXPECT_EQ(Take(world), (Names{"b", "deep", "a", "child"}));
  EXPECT_EQ(Take(world), Names{});
  middle->transform().SetPosition({0, 1, 0});
  EXPECT_EQ(Take(world), Names{"deep"});
  // A move that the change journal does not list is one all the same for the watchers.
  b->transform().SetPositionUnjournaled({1, 3, 0});
  EXPECT_EQ(Take(world), (Names{"b", "deep"}));

  // Re-parenting moves the watched objects below along with the one re-parented.
  child->SetParent(nullptr, false);  // no transform call, still a change of place
  EXPECT_EQ(Take(world), Names{"child"});
  a->transform().SetPosition({0, 0, 0});
  EXPECT_EQ(Take(world), Names{"a"});
  middle->SetParent(a, false);
  EXPECT_EQ(Take(world), Names{"deep"});
  b->transform().SetPosition({0, 0, 0});
  EXPECT_EQ(Take(world), Names{"b"});
  a->transform().SetPosition({1, 0, 0});
  EXPECT_EQ(Take(world), (Names{"a", "deep"}));

  // Two watchers need two unwatches; a destroyed object is dropped.
  world.WatchMoves(*b);
  world.UnwatchMoves(*b);
  b->transform().SetPosition({2, 0, 0});
  world.UnwatchMoves(*a);
  a->transform().SetPosition({5, 0, 0});
  world.Destroy(middle);
  world.clock().SetTimeScale(0);  // no physics step, which would take the list itself
  world.RunFrame(1.0 / 60);
  a->transform().SetPosition({6, 0, 0});
  EXPECT_EQ(Take(world), Names{"b"});
}

}  // namespace
}  // namespace tether::testing
