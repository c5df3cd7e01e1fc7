// Ray casts, point tests and touching tests against layer masks.
#include <gtest/gtest.h>

#include "unit/platform/physics/PhysicsTestScene.h"
#include "platform/scene/Assets.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"

namespace tether::test {
namespace {

// Builds small scenes of boxes and balls and asks the static Physics2D queries, or a collider
// itself, what a ray, point, circle or moving shape meets. The constructor writes the layer names
// into the world's project, and the tests then place objects on those layers and check which hits
// a mask, the trigger setting or an ignored layer pair lets through. Expected distances follow
// from box edges and ball radii, so changing a size or position means working them out again.
class QueryTest : public PhysicsScene {
 protected:
  QueryTest() {
    auto& layers = world.assets().mutableProject().layers;
    // A name's place in this list is its layer number, so Water is 4 and Ground is 8. The list has
    // to be filled before the two lookups below.
    layers = {"Default", "", "", "", "Water", "", "", "", "Ground"};
    water = LayerMask::NameToLayer("Water");
    ground = LayerMask::NameToLayer("Ground");
  }
  // Returns the object it was given, so it can wrap a Box or Ball call. The layer is written after
  // the collider was added, so the mask tests also need physics to notice a layer set late.
  GameObject* OnLayer(GameObject* o, int layer) {
    o->layer = layer;
    return o;
  }
  // -1 is also what NameToLayer gives for an unknown name, so a failed lookup shows up as no valid
  // layer.
  int water = -1, ground = -1;
};

TEST_F(QueryTest, LayerNamesComeFromTheProject) {
  EXPECT_EQ(water, 4);
  EXPECT_EQ(ground, 8);
  EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
  // The unknown name adds no bit: the result is 16 + 256 = 272, not a shift by -1.
  EXPECT_EQ(LayerMask::GetMask({"Water", "Ground", "Lava"}), (1 << 4) | (1 << 8));
  EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
}

TEST_F(QueryTest, RaycastHitsTheClosestColliderOnAMaskedLayer) {
  // Along +x from the origin: a pool (Water) at x = 3, a wall (Ground) at x = 6.
  OnLayer(Box("Pool", {3, 0}, {1, 2}), water);
  OnLayer(Box("Wall", {6, 0}, {1, 2}), ground);
  struct Case {
    int mask;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // Both boxes are 1 m wide, so their near faces are at 3 - 0.5 = 2.5 and 6 - 0.5 = 5.5. Masking
  // out the pool must let the ray go on to the wall behind it.
  const Case cases[] = {
      {Physics2D::kAllLayers, "Pool", 2.5f},
      {LayerMask::GetMask({"Ground"}), "Wall", 5.5f},
      {LayerMask::GetMask({"Water"}), "Pool", 2.5f},
      {LayerMask::GetMask({"Default"}), nullptr, 0},
      {0, nullptr, 0},
  };
  for (const Case& c : cases) {
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 20, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value()) << "mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(hit.has_value()) << "mask " << c.mask;
    EXPECT_EQ(hit->collider->gameObject()->name, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along x, so the hit's x equals its distance. The
    // fraction is of the 20 m ray: 2.5 / 20 = 0.125 for the pool.
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit->fraction, c.distance / 20, 1e-4f);
  }
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f).has_value()) << "short of the pool";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 20).has_value()) << "the other way";
}

TEST_F(QueryTest, QueriesSeeCollidersWhereCodeJustMovedThem) {
  GameObject* target = Box("Target", {0, 0}, {1, 1});
  // No frame runs between this move and the queries, so they have to take up the new transform
  // themselves. The near face is then at 10 - 0.5 = 9.5, and the old place must be empty.
  target->transform().SetPosition({10, 0, 0});
  auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  EXPECT_EQ(Physics2D::OverlapPoint({10.2f, 0.2f}), target->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(QueryTest, OverlapTestsRespectMasksAndTriggerSetting) {
  OnLayer(Box("Pool", {0, 0}, {2, 2}, true), water);
  EXPECT_NE(Physics2D::OverlapPoint({0.5f, 0.5f}, LayerMask::GetMask({"Water"})), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, LayerMask::GetMask({"Ground"})), nullptr);
  // The pool ends at x = 1. A circle at 1.5 reaches back to 0.9 and overlaps it; one at 1.8
  // reaches only 1.2 and misses.
  EXPECT_NE(Physics2D::OverlapCircle({1.5f, 0}, 0.6f), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({1.8f, 0}, 0.6f), nullptr);
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}).has_value());
}

TEST_F(QueryTest, BodyRestingOnGroundTouchesTheGroundLayerOnly) {
  OnLayer(Box("Ground", {0, 0}, {10, 1}), ground);
  OnLayer(Box("Pond", {20, 0}, {2, 2}, true), water);
  GameObject* ball = Ball("Ball", {0, 3});
  auto* collider = ball->GetComponent<Collider2D>();
  const int groundMask = LayerMask::GetMask({"Ground"});
  // The ball rests at y = 1 (ground top 0.5 plus radius 0.5), a 2 m drop that takes about 0.64 s.
  // After 0.2 s it has fallen only some 0.2 m.
  RunSeconds(0.2);
  EXPECT_FALSE(collider->IsTouchingLayers(groundMask)) << "still in the air";
  RunSeconds(1.5);
  EXPECT_TRUE(collider->IsTouchingLayers(groundMask));
  EXPECT_TRUE(collider->IsTouchingLayers());
  EXPECT_FALSE(collider->IsTouchingLayers(LayerMask::GetMask({"Water"})));

  // Trigger overlaps count as touching too.
  ball->transform().SetPosition({20, 0, 0});
  // Without gravity or leftover speed the ball stays in the middle of the pond while the frame
  // below renews its contacts.
  Body(ball).SetGravityScale(0);
  Body(ball).SetVelocity({0, 0});
  world.RunFrame(0.02);
  EXPECT_TRUE(collider->IsTouchingLayers(LayerMask::GetMask({"Water"})));
  EXPECT_FALSE(collider->IsTouchingLayers(groundMask));
}

TEST_F(QueryTest, IgnoredLayerPairFallsThrough) {
  OnLayer(Box("Ground", {0, 0}, {10, 1}), ground);
  GameObject* ghost = OnLayer(Ball("Ghost", {0, 3}), water);
  GameObject* solid = Ball("Solid", {3, 3});
  // The pair is ignored after both colliders exist and is read back in the opposite order, so it
  // must hold for live colliders and either way round. Solid shows that the ground still carries
  // other layers.
  Physics2D::IgnoreLayerCollision(water, ground);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(ground, water));
  RunSeconds(1.5);
  EXPECT_LT(ghost->transform().position().y, -1);
  EXPECT_NEAR(solid->transform().position().y, 1, 0.05f);
}

TEST_F(QueryTest, ColliderCastFindsWhatAFastShapePassesNearestFirst) {
  // A ball of radius 0.5 about to move 10 m along +x in one go: a thin trigger wall (thinner
  // than the move) at x = 3, a solid block at x = 6, one it already overlaps, and things that
  // must not count.
  GameObject* ball = Ball("Ball", {0, 0});
  // Fetched before the box is added, so the circle is what gets cast. The box reaches x = 1.5 and
  // would meet the thin wall after 1.4 m instead of 2.4.
  auto* own = ball->GetComponent<Collider2D>();
  ball->AddComponent<BoxCollider2D>()->SetSize({3, 0.2f});  // the ball's own body: never a hit
  Box("Thin", {3, 0}, {0.2f, 4}, true);
  OnLayer(Box("Block", {6, 0}, {1, 1}), ground);
  Box("Already", {0, 0.5f}, {1, 0.2f});
  OnLayer(Box("Ghost", {4.5f, 0}, {0.5f, 4}), water);
  Box("Aside", {5, -3}, {1, 1});
  Box("Beyond", {12, 0}, {1, 1});
  // Layer 0 is the ball's. Without this the ghost's near face at 4.25 would give an extra hit at
  // 3.75, between the wall and the block.
  Physics2D::IgnoreLayerCollision(0, water);

  struct Case {
    const char* what;
    int mask;
    bool triggers;
    std::vector<std::pair<std::string, float>> hits;  // name, distance
  };
  // Distances are how far the ball travels, not where the face is: 2.9 - 0.5 = 2.4 for the thin
  // wall and 5.5 - 0.5 = 5 for the block. An overlap at the start counts as 0.
  const Case cases[] = {
      {"everything", Physics2D::kAllLayers, true, {{"Already", 0}, {"Thin", 2.4f}, {"Block", 5}}},
      {"ground only", LayerMask::GetMask({"Ground"}), true, {{"Block", 5}}},
      {"no triggers", Physics2D::kAllLayers, false, {{"Already", 0}, {"Block", 5}}},
  };
  for (const Case& c : cases) {
    Physics2D::SetQueriesHitTriggers(c.triggers);
    std::vector<RaycastHit2D> hits;
    Physics2D::Cast(*own, {10, 0}, hits, c.mask);
    ASSERT_EQ(hits.size(), c.hits.size()) << c.what;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].collider->gameObject()->name, c.hits[i].first) << c.what;
      EXPECT_NEAR(hits[i].distance, c.hits[i].second, 0.02f) << c.what << " " << c.hits[i].first;
      EXPECT_NEAR(hits[i].fraction, c.hits[i].second / 10, 0.002f) << c.what;
    }
  }
  // The last case left triggers off, and the thin wall is a trigger.
  Physics2D::SetQueriesHitTriggers(true);
  std::vector<RaycastHit2D> hits;
  ASSERT_EQ(Physics2D::Cast(*own, {10, 0}, hits), 3u);
  EXPECT_NEAR(hits[1].point.x, 2.9f, 0.02f);  // the thin wall's near face
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-3f);
  // The vector still holds three hits here, so ending with one shows that Cast replaces the old
  // contents.
  EXPECT_EQ(Physics2D::Cast(*own, {-10, 0}, hits), 1u) << "only the overlapped one the other way";
  EXPECT_EQ(hits.size(), 1u);
}

}  // namespace
}  // namespace tether::test
