// The spider thread in a world: the tip's flight and its limit, the pull toward a red
// target, the stay time, and a new shot while an old one winds down.
#include "unit/grapple/SwingSceneFixture.h"

#include <cmath>

#include "grapple/RopeSetter.h"
#include "grapple/SpiderRope.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/LineRenderer.h"

namespace tether {
namespace {

class Spider : public testing::SwingScene {
 protected:
  void SetUp() override {
    SwingScene::SetUp();
    GameObject* b = world->Spawn("Base", {0, 0});
    base = b->AddComponent<Rigidbody2D>();
    base->SetGravityScale(0);
    b->AddComponent<BoxCollider2D>()->SetSize({2.5f, 2.5f});  // the tip starts inside it
    GameObject* t = world->Spawn("Tip", {0, -40});
    auto* tipBody = t->AddComponent<Rigidbody2D>();
    tipBody->SetGravityScale(0);
    auto* c = t->AddComponent<CircleCollider2D>();
    c->SetRadius(0.2f);
    c->SetIsTrigger(true);
    tip = t->AddComponent<SpiderRope>();
    tip->origin = base;
    Frame();
    line = t->GetComponent<LineRenderer>();
  }
  GameObject* Target(Vec2 at, bool withBody, const std::string& tag = "RedPoint") {
    GameObject* o = world->Spawn("Target", Vec3(at));
    o->tag = tag;
    if (withBody) {
      auto* body = o->AddComponent<Rigidbody2D>();
      body->SetGravityScale(0);
      body->SetMass(2);
    }
    auto* c = o->AddComponent<CircleCollider2D>();
    c->SetRadius(0.5f);
    c->SetIsTrigger(true);
    return o;
  }
  Vec2 TipAt() const { return tip->transform().position().xy(); }

  Rigidbody2D* base = nullptr;
  SpiderRope* tip = nullptr;
  LineRenderer* line = nullptr;
};

TEST_F(Spider, TipFliesOutOfTheBaseAndVanishesBeyondFiftyUnits) {
  ASSERT_NE(line, nullptr);  // made when it starts, 2 points at the origin
  EXPECT_EQ(line->positionCount(), 2);
  tip->setStart({100, 0});
  EXPECT_NEAR(TipAt().x, 1, 1e-5f);  // one unit out from the base
  Frame();
  // The base's own collider does not stop the tip that starts inside it.
  EXPECT_TRUE(tip->active());
  EXPECT_NEAR(TipAt().x, 1 + 75.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(line->GetPosition(0).x, TipAt().x, 1e-4f);
  EXPECT_NEAR(line->GetPosition(1).x, 0, 1e-4f);
  Frames(40);  // 40 frames at 75 units/s take it past 50 units
  EXPECT_FALSE(tip->active());
  EXPECT_EQ(line->GetPosition(0), Vec3{});
  EXPECT_EQ(line->GetPosition(1), Vec3{});
}

TEST_F(Spider, AShotAtTheBaseItselfWaitsOnTheBaseWithoutNaN) {
  tip->setStart({0, 0});
  Frames(5);
  EXPECT_TRUE(tip->active());
  EXPECT_EQ(tip->flightVelocity(), Vec3{});
  EXPECT_FALSE(std::isnan(TipAt().x));
  EXPECT_NEAR(TipAt().x, 0, 1e-5f);
}

TEST_F(Spider, RedPointWithoutABodyPullsTheBaseTowardTheStillTipUntilTheStayTime) {
  Target({6, 0}, false);
  tip->setStart({6, 0});
  Frames(6);
  ASSERT_TRUE(tip->pulling());
  const Vec2 stuck = TipAt();
  Frames(10);
  EXPECT_GT(base->velocity().x, 0.5f);
  EXPECT_EQ(TipAt(), stuck);  // nothing moves the tip
  Frames(60);                 // one second after the contact the thread is gone
  EXPECT_FALSE(tip->active());
  EXPECT_EQ(line->GetPosition(0), Vec3{});
}

TEST_F(Spider, TipRidesHalfThatVectorBeyondTheTargetCentreWhilePullingItToTheBase) {
  GameObject* target = Target({6.3f, 0}, true);
  tip->setStart({6.3f, 0});
  Frames(6);
  ASSERT_TRUE(tip->pulling());
  Frames(5);
  auto* body = target->GetComponent<Rigidbody2D>();
  EXPECT_LT(body->velocity().x, -0.1f);  // drawn toward the base
  EXPECT_GT(base->velocity().x, 0.1f);
  // The tip's edge met the target's at x = 5.6, 0.7 short of the centre, and the tip rides half
  // that beyond the centre, not at the touch point.
  EXPECT_NEAR(TipAt().x - body->position().x, 0.35f, 0.01f);
}

TEST_F(Spider, TipHooksATargetItPassesBetweenPhysicsStepsAtAnyStepLength) {
  // A slow motion leaves the physics step longer than a frame: the tip then flies several
  // frames, 1.25 units each, between two steps. Wherever the target sits on its path and
  // whatever the step, the tip stops touching it and pulls.
  for (const float step : {0.02f, 0.025f, 0.03f, 0.05f}) {
    for (const float x : {3.0f, 4.0f, 5.5f, 7.0f, 9.0f}) {
      SetUp();
      world->clock().SetFixedDeltaTime(step);
      GameObject* target = Target({x, 0}, false);
      target->GetComponent<CircleCollider2D>()->SetRadius(0.25f);
      tip->setStart({x, 0});
      Frames(12);
      EXPECT_TRUE(tip->pulling()) << "step " << step << ", target at " << x;
      EXPECT_NEAR(TipAt().x, x - 0.45f, 0.02f) << "step " << step << ", target at " << x;
      TearDown();
    }
  }
}

TEST_F(Spider, ANewShotIsNotEndedByTheEarlierShotsStayTime) {
  Target({6, 0}, false, "Untagged");  // anything stops the tip, only red points pull
  tip->setStart({6, 0});
  Frames(6);
  ASSERT_TRUE(tip->active());
  EXPECT_FALSE(tip->pulling());
  Frames(30);  // half way through the stay time, shoot again upward
  tip->setStart({0, 100});
  Frames(36);  // past the first contact's stay time: the new thread still flies
  EXPECT_TRUE(tip->active());
}

TEST_F(Spider, RopeSetterFiresAtTheTappedPoint) {
  GameObject* s = world->Spawn("Setter");
  s->AddComponent<RopeSetter>()->rope = tip;
  PressAt({0, 20});
  EXPECT_TRUE(tip->active());
  EXPECT_NEAR(tip->flightVelocity().y, 75, 1e-2f);
  EXPECT_NEAR(tip->flightVelocity().x, 0, 1e-2f);
}

}  // namespace
}  // namespace tether
