// Bodies under gravity, forces, code moves and destruction.
#include <gtest/gtest.h>

#include "unit/platform/physics/PhysicsTestScene.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"

#include <cctype>

namespace tether::test {
namespace {

using RigidbodyTest = PhysicsScene;

// The 60 frames of 1/60 s run 50 steps of 0.02 s, and each step adds 9.81 * 0.02 to the downward
// speed, so a second of fall ends at 9.81 m/s.
TEST_F(RigidbodyTest, FallingBodyGainsGravityTimesTimeAndItsTransformFollows) {
  GameObject* ball = Ball("Ball", {0, 5});
  RunSeconds(1.0);
  EXPECT_NEAR(Body(ball).velocity().y, -9.81f, 0.02f);
  EXPECT_NEAR(Body(ball).velocity().x, 0.0f, 1e-6f);
  // Semi-implicit Euler over 50 steps of 0.02 s: 9.81 * 0.02² * (50·51/2) = 5.003 m.
  EXPECT_NEAR(ball->transform().position().y, 5.0f - 5.003f, 0.01f);
  // Compared without a tolerance: the transform must hold the very floats of the body's pose, not
  // a result worked out separately.
  EXPECT_EQ(ball->transform().position().xy(), Body(ball).position());
}

TEST_F(RigidbodyTest, GravityScaleAndStaticTypeChangeTheFall) {
  // The balls stand 5 m apart with a radius of 0.5 m, so no contact can disturb the three falls.
  GameObject* floaty = Ball("Floaty", {0, 0});
  GameObject* heavy = Ball("Heavy", {5, 0});
  GameObject* pinned = Ball("Pinned", {10, 0});
  Body(floaty).SetGravityScale(0);
  Body(heavy).SetGravityScale(2);
  Body(pinned).SetBodyType(RigidbodyType2D::Static);
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(floaty->transform().position().y, 0);
  // Twice the gravity gives twice the speed, 2 * 9.81, so the tolerance is doubled as well.
  EXPECT_NEAR(Body(heavy).velocity().y, -19.62f, 0.04f);
  EXPECT_FLOAT_EQ(pinned->transform().position().y, 0);
}

TEST_F(RigidbodyTest, MassOverridesDensityAndImpulseDividesByIt) {
  GameObject* crate = world.Spawn("Crate", {0, 0});
  auto* rb = crate->AddComponent<Rigidbody2D>();
  crate->AddComponent<BoxCollider2D>()->SetSize({2, 2});
  EXPECT_FLOAT_EQ(rb->mass(), 1);  // the default, whatever the area
  rb->SetMass(4);
  EXPECT_FLOAT_EQ(rb->mass(), 4);
  rb->SetMass(0);
  EXPECT_FLOAT_EQ(rb->mass(), 4);  // 2 x 2 m at 1 kg/m²

  rb->SetMass(2);
  rb->SetGravityScale(0);
  // An impulse changes the velocity at once by impulse / mass, here 6 / 2 = 3 m/s, which is why it
  // can be read back with no step in between.
  rb->AddForce({6, 0}, ForceMode2D::Impulse);
  EXPECT_FLOAT_EQ(rb->velocity().x, 3);
}

TEST_F(RigidbodyTest, FrozenRotationIgnoresTorque) {
  GameObject* free = Ball("Free", {0, 0});
  GameObject* frozen = Ball("Frozen", {5, 0});
  Body(frozen).SetFreezeRotation(true);
  // Both balls get the same twist and no gravity, so the frozen rotation is the only difference
  // left between them.
  for (GameObject* o : {free, frozen}) {
    Body(o).SetGravityScale(0);
    Body(o).AddTorque(1, ForceMode2D::Impulse);
  }
  RunSeconds(0.5);
  EXPECT_GT(Body(free).angularVelocity(), 1.0f);
  EXPECT_GT(free->transform().rotation(), 1.0f);
  EXPECT_FLOAT_EQ(Body(frozen).angularVelocity(), 0);
  EXPECT_FLOAT_EQ(frozen->transform().rotation(), 0);
}

TEST_F(RigidbodyTest, TeleportByCodeIsFollowedBeforeTheNextStep) {
  GameObject* ball = Ball("Ball", {0, 0});
  Body(ball).SetGravityScale(0);
  Body(ball).SetVelocity({1, 0});
  // 30 frames make exactly 25 steps, so hardly any time is carried over and the 0.02 s frame after
  // the teleport runs a single step. At 1 m/s that adds 0.02 m to x = 100.
  RunSeconds(0.5);
  ball->transform().SetPosition({100, 50, 0});
  world.RunFrame(0.02);
  EXPECT_NEAR(ball->transform().position().x, 100.02f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 50.0f, 1e-4f);
  EXPECT_NEAR(Body(ball).velocity().x, 1.0f, 1e-5f);  // a teleport keeps the velocity
}

TEST_F(RigidbodyTest, BodyOnAMovedParentFollowsTheParent) {
  GameObject* rig = world.Spawn("Rig", {0, 0});
  // The rig stands at the origin and has no body, so the ball's offset from it is (1, 0). Moving
  // the rig to (10, 3) must put the ball's body at (11, 3).
  GameObject* ball = world.Spawn("Ball", {1, 0}, rig);
  ball->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  ball->AddComponent<CircleCollider2D>();
  RunSeconds(0.1);
  rig->transform().SetPosition({10, 3, 0});
  world.RunFrame(0.02);
  EXPECT_NEAR(Body(ball).position().x, 11, 1e-4f);
  EXPECT_NEAR(Body(ball).position().y, 3, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicMovePositionArrivesInOneStepAndKeepsItsVelocity) {
  GameObject* platform = world.Spawn("Platform", {0, 0});
  auto* rb = platform->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  platform->AddComponent<BoxCollider2D>()->SetSize({3, 0.5f});
  // The move is only a request until a step runs. Covering 0.5 m in one 0.02 s step means
  // travelling at 25 m/s for that step.
  rb->MovePosition({0.5f, 0.25f});
  world.RunFrame(0.02);
  EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 0.25f, 1e-4f);
  EXPECT_NEAR(platform->transform().position().x, 0.5f, 1e-4f);
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  // A second step shows that the travel speed was not left on the body: at 25 m/s the platform
  // would go on to x = 1.
  world.RunFrame(0.02);
  EXPECT_NEAR(rb->position().x, 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, BodiesKeepMovingAndFollowingAfterStaticBodiesAroundThemGo) {
  // Static collider bodies and Rigidbody2D bodies mixed in creation order; destroying some of
  // the static ones reshuffles the body order, and every rigidbody must still take its
  // MovePosition and write its pose back.
  std::vector<GameObject*> walls, platforms, balls;
  // Each round creates a wall, a platform, a wall and a ball, in that order. walls[2i] stands at x
  // = 20i and walls[2i + 1] at 20i + 5, all far below the rest so that nothing touches them.
  for (int i = 0; i < 4; ++i) {
    const float x = static_cast<float>(i) * 20;
    walls.push_back(Box("Wall", {x, -50}, {1, 1}));
    GameObject* platform = world.Spawn("Platform", {x, 10});
    auto* rb = platform->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    platform->AddComponent<BoxCollider2D>()->SetSize({1, 0.2f});
    platforms.push_back(platform);
    walls.push_back(Box("Wall", {x + 5, -50}, {1, 1}));
    balls.push_back(Ball("Ball", {x + 10, 30}));
  }
  world.RunFrame(0.02);
  world.Destroy(walls[0]);
  world.Destroy(walls[3]);
  world.Destroy(walls[6]);
  // This frame runs with the three walls gone, so the moves below are asked for on the body order
  // that their removal left.
  world.RunFrame(0.02);
  for (std::size_t i = 0; i < platforms.size(); ++i) {
    const float x = static_cast<float>(i) * 20;
    Body(platforms[i]).MovePosition({x + 1, 11});
  }
  // Heights are taken just before the step, so a ball whose pose is not written back in that one
  // step fails the comparison.
  const std::vector<float> ballsBefore = [&] {
    std::vector<float> ys;
    for (GameObject* b : balls) ys.push_back(b->transform().position().y);
    return ys;
  }();
  world.RunFrame(0.02);
  for (std::size_t i = 0; i < platforms.size(); ++i) {
    SCOPED_TRACE(i);
    const float x = static_cast<float>(i) * 20;
    EXPECT_NEAR(platforms[i]->transform().position().x, x + 1, 1e-4f);
    EXPECT_NEAR(platforms[i]->transform().position().y, 11, 1e-4f);
    EXPECT_EQ(Body(platforms[i]).velocity(), Vec2(0, 0));
    EXPECT_LT(balls[i]->transform().position().y, ballsBefore[i]);
  }
  // Indices 0, 3 and 6 are left out because those walls are destroyed and their pointers must not
  // be followed.
  for (std::size_t i : {1u, 2u, 4u, 5u, 7u}) EXPECT_FLOAT_EQ(walls[i]->transform().position().y, -50);
}

TEST_F(RigidbodyTest, DestroyedGroundStopsHoldingTheBall) {
  GameObject* ground = Box("Ground", {0, 0}, {10, 1});
  // The ground's top is at y = 0.5 and the ball's radius is 0.5, so the ball starts out already
  // touching it.
  GameObject* ball = Ball("Ball", {0, 1.0f});
  RunSeconds(1.0);
  const float resting = ball->transform().position().y;
  EXPECT_NEAR(resting, 1.0f, 0.05f);
  world.Destroy(ground);
  RunSeconds(1.0);
  // A free fall of one second covers about 5 m, so 3 m leaves room while still ruling out a ball
  // that is held.
  EXPECT_LT(ball->transform().position().y, resting - 3.0f);

  // The ball's own destruction takes its body: nothing of it is left to collide with.
  world.Destroy(ball);
  world.RunFrame(1.0 / 60);
  // The probe starts where the ground's box was, so a leftover ground body would hold it up and
  // spoil the free-fall speed.
  GameObject* probe = Ball("Probe", {0, 0});
  RunSeconds(1.0);
  EXPECT_NEAR(Body(probe).velocity().y, -9.81f, 0.05f);
}

TEST_F(RigidbodyTest, ColliderAddedBeforeItsBodyMovesOntoTheBody) {
  GameObject* crate = world.Spawn("Crate", {0, 2});
  crate->AddComponent<BoxCollider2D>();
  auto* rb = crate->AddComponent<Rigidbody2D>();
  GameObject* ground = Box("Ground", {0, 0}, {10, 1});
  (void)ground;
  RunSeconds(1.5);
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);  // it fell with its collider and landed
  EXPECT_EQ(crate->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);

  // Without the body the collider stays behind as a static one where the crate stood.
  world.Destroy(rb);
  world.RunFrame(1.0 / 60);
  GameObject* ball = Ball("Ball", {0, 3});
  RunSeconds(1.5);
  EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.05f);
  EXPECT_EQ(crate->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
}

// A ball dropped on each outline rests where the outline's top is under it.
struct OutlineCase {
  const char* name;
  // Outline corners relative to the ground object, which the test puts at the origin, so they are
  // world coordinates too.
  std::vector<Vec2> points;
  bool edge;
  float ballX;
  float restingY;  // centre of a ball of radius 0.25
};

class OutlineTest : public PhysicsScene, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineTest, BallRestsOnTheOutline) {
  const OutlineCase& c = GetParam();
  GameObject* ground = world.Spawn("Ground", {0, 0});
  if (c.edge) {
    ground->AddComponent<EdgeCollider2D>()->SetPoints(c.points);
  } else {
    ground->AddComponent<PolygonCollider2D>()->SetPoints(c.points);
  }
  // The longest drop, from y = 4 to 0.25, takes under 0.9 s, which leaves the rest of the two
  // seconds for settling.
  GameObject* ball = Ball("Ball", {c.ballX, 4}, 0.25f);
  RunSeconds(2.0);
  EXPECT_NEAR(ball->transform().position().y, c.restingY, 0.03f) << c.name;
}

// The notch case tells the true outline from its hull: at x = 1 the hull's slanted side is at y =
// 2, so a filled-in hull would stop the ball well above 1.25. The two edge cases expect the same
// height, whichever way the points run.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OutlineTest,
    ::testing::Values(
        // An L whose notch (x in 0..2, top at y=1) lies inside its hull (top y=3).
        OutlineCase{"concave polygon notch", {{-2, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 3}, {-2, 3}}, false, 1.0f, 1.25f},
        OutlineCase{"concave polygon arm", {{-2, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 3}, {-2, 3}}, false, -1.0f, 3.25f},
        OutlineCase{"edge drawn left to right", {{-3, 0}, {3, 0}}, true, 0.0f, 0.25f},
        OutlineCase{"edge drawn right to left", {{3, 0}, {-3, 0}}, true, 0.0f, 0.25f}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest takes only letters, digits and underscores in a parameter name, so "concave
      // polygon arm" becomes "concave_polygon_arm". The cast matters because isalnum is undefined
      // for negative char values.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST(PhysicsDeterminism, SameSceneGivesTheSamePosesBitForBit) {
  // Each call builds its own world, so the two runs share no bodies. With no fixture here, the
  // echo and step length are set by hand.
  auto run = [] {
    Log::SetEcho(false);
    World world;
    world.clock().SetFixedDeltaTime(0.02f);
    GameObject* ground = world.Spawn("Ground", {0, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    std::vector<GameObject*> crates;
    // Five columns 0.7 m apart, each crate 0.6 m higher than the last and turned 17 degrees
    // further, so they knock together and pile up; contacts are where a difference in order would
    // show.
    for (int i = 0; i < 30; ++i) {
      GameObject* o = world.Spawn("Crate", {static_cast<float>(i % 5) * 0.7f - 1.5f, 1.0f + i * 0.6f});
      o->transform().SetRotation(static_cast<float>(i * 17));
      o->AddComponent<Rigidbody2D>();
      o->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.4f});
      crates.push_back(o);
    }
    for (int f = 0; f < 180; ++f) world.RunFrame(1.0 / 60);
    std::vector<float> poses;
    for (GameObject* o : crates) {
      poses.push_back(o->transform().position().x);
      poses.push_back(o->transform().position().y);
      poses.push_back(o->transform().rotation());
    }
    return poses;
  };
  // Each run returns 90 floats, x, y and rotation for 30 crates after three seconds, and they are
  // compared exactly. A tolerance would hide small drift.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace tether::test
