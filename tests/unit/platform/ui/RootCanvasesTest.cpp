// Root canvases come from the live canvases, not from a walk over the world's objects, and must
// still answer as that walk did: each active object's first enabled canvas, never a nested one
// or another world's, by sortingOrder and then by the creation order of their objects (also
// when a canvas is added to an older object later).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Canvas.h"

namespace tether::testing {
namespace {

std::vector<std::string> Names(const std::vector<Canvas*>& canvases) {
  std::vector<std::string> out;
  for (const Canvas* c : canvases) out.push_back(c->gameObject()->name);
  return out;
}

TEST(RootCanvases, FindsWhatAWalkOverTheObjectsFinds) {
  Log::SetEcho(false);
  auto assets = std::make_shared<Assets>("");
  World world(WorldSetup{assets, "", 1});
  auto canvasOn = [](GameObject* o, int order) {
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  };
  GameObject* older = world.Spawn("older");  // gets its canvas last
  canvasOn(world.Spawn("a"), 1);
  canvasOn(world.Spawn("b"), 0);
  GameObject* c = world.Spawn("c");
  canvasOn(c, 1);
  canvasOn(c, -5);  // a second canvas on one object: only the first counts
  canvasOn(world.Spawn("nested", {}, world.Find("a")), -9);
  GameObject* hidden = world.Spawn("hidden");
  canvasOn(hidden, 0);
  hidden->SetActive(false);
  canvasOn(world.Spawn("off"), 0)->SetEnabled(false);
  canvasOn(world.Spawn("gone"), 0);
  world.Destroy(world.Find("gone"));
  world.RunFrame(1.0 / 60);
  canvasOn(older, 1);

  {
    World other(WorldSetup{assets, "", 2});
    canvasOn(other.Spawn("elsewhere"), 0);
    EXPECT_EQ(Names(Canvas::RootCanvases(world)), (std::vector<std::string>{"b", "older", "a", "c"}));
    EXPECT_EQ(Names(Canvas::RootCanvases(other)), (std::vector<std::string>{"elsewhere"}));
  }

  // Changes show at once: no answer is kept from an earlier ask.
  hidden->SetActive(true);
  world.Find("a")->GetComponent<Canvas>()->SetEnabled(false);  // its nested canvas stays nested
  world.Find("b")->GetComponent<Canvas>()->sortingOrder = 2;
  std::vector<Canvas*> out{nullptr};  // cleared first
  Canvas::RootCanvases(world, out);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"hidden", "older", "c", "b"}));
}

}  // namespace
}  // namespace tether::testing
