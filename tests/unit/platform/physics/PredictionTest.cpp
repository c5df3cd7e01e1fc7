// Path predictions and collider bounds: a prediction is the live world's own motion, and
// asking for one changes nothing in the live world.
#include <gtest/gtest.h>

#include "platform/physics/Physics2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "unit/platform/physics/PhysicsTestScene.h"

namespace tether::test {
namespace {

class PredictionTest : public PhysicsScene {
 protected:
  static constexpr float kStep = 0.02f;
  // One frame is exactly one physics step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(static_cast<double>(kStep));
  }
  PathPrediction Ask(float seconds) const {
    PathPrediction ask;
    ask.seconds = seconds;
    ask.step = kStep;
    return ask;
  }
  SpringJoint2D* Spring() {
    auto* spring = hook->AddComponent<SpringJoint2D>();
    spring->SetFrequency(2);
    spring->SetDampingRatio(0.2f);
    return spring;
  }
  GameObject* hook = world.Spawn("Hook", {0, 10});
  GameObject* ball = Ball("Ball", {4, 8}, 0.25f);
};

TEST_F(PredictionTest, TheForeseenPathIsWhereTheLiveWorldTakesTheBody) {
  struct Case {
    const char* what;
    bool connectFirst;
    bool attach;
    bool keepJoints;
    std::optional<Vec2> velocity;
    std::optional<Vec2> position = std::nullopt;
    bool pulled = false;  // a spring-like pull toward (10, 12) every step
  };
  const auto pull = [](float, Vec2 p) { return (Vec2{10, 12} - p) * 3.0f; };
  const Case cases[] = {
      {"free flight with a throw", false, false, true, Vec2{6, 4}},
      {"a swing on the spring that holds it", true, false, true, std::nullopt},
      {"the swing a press would start", false, true, true, std::nullopt},
      {"a pull from elsewhere", false, false, true, Vec2{2, 0}, Vec2{1, 6}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ball->transform().SetPosition({4, 8, 0});
    Body(ball).SetVelocity({1, 0});
    SpringJoint2D* spring = Spring();
    if (c.connectFirst) spring->SetConnectedBody(&Body(ball));
    Steps(3);  // the body is live and moving

    PathPrediction ask = Ask(1.0f);
    ask.velocity = c.velocity;
    ask.keepJoints = c.keepJoints;
    ask.position = c.position;
    if (c.pulled) ask.force = pull;
    if (c.attach) ask.attach = spring;
    const Vec2 before = Body(ball).position();
    const std::vector<Vec2> path = Physics2D::PredictPath(Body(ball), ask);
    ASSERT_EQ(path.size(), 50u);
    EXPECT_EQ(Body(ball).position(), before) << "a prediction moves nothing";

    if (c.position) ball->transform().SetPosition({c.position->x, c.position->y, 0});
    if (c.velocity) Body(ball).SetVelocity(*c.velocity);
    if (c.attach) spring->SetConnectedBody(&Body(ball));
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (c.pulled) Body(ball).AddForce(pull(0, ball->transform().position().xy()));
      Steps(1);
      ASSERT_NEAR((Body(ball).position() - path[i]).Magnitude(), 0.0f, 1e-3f) << "step " << i;
    }
    spring->SetConnectedBody(nullptr);
    world.Destroy(spring);
    Steps(1);
  }
}

TEST_F(PredictionTest, ALetGoDropsTheJointsAndADeadBodyHasNoPath) {
  SpringJoint2D* spring = Spring();
  spring->SetConnectedBody(&Body(ball));
  Steps(2);
  PathPrediction ask = Ask(1.0f);
  ask.keepJoints = false;
  const std::vector<Vec2> path = Physics2D::PredictPath(Body(ball), ask);
  ASSERT_FALSE(path.empty());
  // Free fall from rest-ish: a second drops it about g/2 metres, which the spring would not allow.
  EXPECT_LT(path.back().y, Body(ball).position().y - 4.0f);

  auto* loose = world.Spawn("Loose")->AddComponent<Rigidbody2D>();
  loose->SetEnabled(false);
  EXPECT_TRUE(Physics2D::PredictPath(*loose, Ask(1.0f)).empty());
}

TEST_F(PredictionTest, BoundsFollowTheColliderAsPhysicsHasIt) {
  GameObject* box = Box("Plank", {2, 3}, {4, 1}, true);
  std::optional<Bounds2D> b = Physics2D::Bounds(*box->GetComponent<BoxCollider2D>());
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->min.x, 0, 0.02f);  // Box2D keeps a centimetre of skin round polygons
  EXPECT_NEAR(b->max.x, 4, 0.02f);
  EXPECT_NEAR(b->min.y, 2.5f, 0.02f);
  EXPECT_NEAR(b->max.y, 3.5f, 0.02f);
  // Turned a quarter by code: the bounds turn with it before any step.
  box->transform().SetRotation(90);
  b = Physics2D::Bounds(*box->GetComponent<BoxCollider2D>());
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->max.x - b->min.x, 1, 0.03f);
  EXPECT_NEAR(b->max.y - b->min.y, 4, 0.03f);
  box->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_FALSE(Physics2D::Bounds(*box->GetComponent<BoxCollider2D>()));
}

}  // namespace
}  // namespace tether::test
