// Joints connected and disconnected at run time.
#include <gtest/gtest.h>

#include "unit/platform/physics/PhysicsTestScene.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace tether::test {
namespace {

class JointTest : public PhysicsScene {
 protected:
  float Gap() const { return (ball->transform().position().xy() - hook->transform().position().xy()).Magnitude(); }
  // A hook without a body (its joint end is the hook's static body) and a ball beside it.
  GameObject* hook = world.Spawn("Hook", {0, 10});
  GameObject* ball = Ball("Ball", {4, 10}, 0.25f);
};

TEST_F(JointTest, SpringConnectedAtRunTimePullsAndDisconnectingFreesTheBody) {
  auto* spring = hook->AddComponent<SpringJoint2D>();
  spring->SetDistance(0.5f);
  spring->SetFrequency(3);
  spring->SetDampingRatio(1);
  EXPECT_FALSE(spring->IsConnected());  // nothing connected: no pull, no pin
  RunSeconds(0.5);
  EXPECT_LT(ball->transform().position().y, 9.0f);

  // Straight below the hook, so the pull is along the spring (a sideways start would swing).
  ball->transform().SetPosition({0, 6, 0});
  Body(ball).SetVelocity({0, 0});
  spring->SetConnectedBody(&Body(ball));
  EXPECT_TRUE(spring->IsConnected());
  RunSeconds(3.0);
  // Hanging at rest: the rest length plus a sag of g / (2π·3 Hz)² ≈ 0.03 m.
  EXPECT_NEAR(Gap(), 0.53f, 0.05f);
  EXPECT_LT(Body(ball).velocity().Magnitude(), 0.05f);

  spring->SetConnectedBody(nullptr);
  EXPECT_FALSE(spring->IsConnected());
  const float y = ball->transform().position().y;
  RunSeconds(1.0);
  EXPECT_LT(ball->transform().position().y, y - 4.0f);
}

TEST_F(JointTest, AutoConfiguredSpringKeepsTheDistanceItMeasured) {
  auto* spring = hook->AddComponent<SpringJoint2D>();
  spring->SetConnectedBody(&Body(ball));
  EXPECT_FLOAT_EQ(spring->distance(), 4);
}

TEST_F(JointTest, RopeHoldsOnlyAtItsLength) {
  ball->transform().SetPosition({0, 8, 0});  // 2 m below the hook
  auto* rope = hook->AddComponent<DistanceJoint2D>();
  rope->SetMaxDistanceOnly(true);
  rope->SetConnectedBody(&Body(ball));
  ASSERT_FLOAT_EQ(rope->distance(), 2);
  RunSeconds(1.0);
  EXPECT_NEAR(Gap(), 2, 0.02f);  // hanging taut
  Body(ball).SetVelocity({0, 6});  // thrown up: the rope goes slack
  RunSeconds(0.2);
  EXPECT_LT(Gap(), 1.5f);
  RunSeconds(2.0);
  EXPECT_LT(Gap(), 2.02f);
}

TEST_F(JointTest, HingeMotorTurnsThePinnedBodyAtItsSpeed) {
  ball->transform().SetPosition({0, 10, 0});
  auto* hinge = hook->AddComponent<HingeJoint2D>();
  hinge->SetUseMotor(true);
  hinge->SetMotorSpeed(90);
  hinge->SetConnectedBody(&Body(ball));
  RunSeconds(1.0);
  EXPECT_NEAR(Body(ball).angularVelocity(), 90, 0.5f);
  EXPECT_NEAR(Gap(), 0, 0.01f);  // pinned at the hook while it turns
  EXPECT_NEAR(ball->transform().rotation(), 90, 3);
}

TEST_F(JointTest, JointGoesAwayWithItsConnectedBodyAndComesBackWithIt) {
  auto* spring = hook->AddComponent<SpringJoint2D>();
  spring->SetConnectedBody(&Body(ball));
  ASSERT_TRUE(spring->IsConnected());
  ball->SetActive(false);
  EXPECT_FALSE(spring->IsConnected());
  RunSeconds(0.1);
  ball->SetActive(true);
  EXPECT_TRUE(spring->IsConnected());

  world.Destroy(ball);
  world.RunFrame(1.0 / 60);
  EXPECT_FALSE(spring->IsConnected());
  EXPECT_EQ(spring->connectedBody(), nullptr);
  RunSeconds(0.5);  // stepping with the joint gone is fine
}

TEST_F(JointTest, JointOnABodyUsesThatBody) {
  GameObject* other = Ball("Other", {4, 12}, 0.25f);
  auto* spring = ball->AddComponent<SpringJoint2D>();
  spring->SetConnectedBody(&Body(other));
  ASSERT_TRUE(spring->IsConnected());
  RunSeconds(1.0);
  // Tied together, the pair falls as one: the 2 m between them holds.
  EXPECT_NEAR((other->transform().position() - ball->transform().position()).Magnitude(), 2, 0.3f);
  EXPECT_LT(ball->transform().position().y, 7);
}

}  // namespace
}  // namespace tether::test
