// The hinge hook in a world: the nearest hinge with a hinge joint holds the character on a
// rigid arm; a release lets every hinge go and leaves the arms pinned.
#include "unit/grapple/SwingSceneFixture.h"

#include "grapple/Hook.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/LineRenderer.h"

namespace tether {
namespace {

class HingeHook : public testing::SwingScene {
 protected:
  void SetUp() override {
    SwingScene::SetUp();
    character = world->Spawn("Player", {0, 0});
    body = character->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    line = world->Spawn("Line", {}, character)->AddComponent<LineRenderer>();
    hook = character->AddComponent<Hook>();
    hook->lr = line;
  }
  // A hinge of the hook: a turning arm pinned at `at`, whose joint holds a grabbed body.
  GameObject* Hinge(Vec2 at) {
    GameObject* h = world->Spawn("Hinge", Vec3(at));
    h->tag = "hinge";
    GameObject* arm = world->Spawn("Arm", Vec3(at), h);
    auto* armBody = arm->AddComponent<Rigidbody2D>();
    armBody->SetGravityScale(0);
    armBody->SetMass(0.2f);
    auto* c = arm->AddComponent<CircleCollider2D>();
    c->SetRadius(0.3f);
    c->SetIsTrigger(true);
    arm->SetActive(false);
    arm->AddComponent<HingeJoint2D>()->SetAutoConfigureAnchor(true);
    arm->SetActive(true);
    GameObject* pin = world->Spawn("Pin", Vec3(at), h);
    pin->AddComponent<HingeJoint2D>()->SetConnectedBody(armBody);
    return h;
  }
  static HingeJoint2D* Grip(GameObject* hinge) { return Hook::JointOf(*hinge); }
  void Hold() {
    world->input().QueuePointer(true, {960, 540});
    Frame();
  }

  GameObject* character = nullptr;
  Rigidbody2D* body = nullptr;
  LineRenderer* line = nullptr;
  Hook* hook = nullptr;
};

TEST_F(HingeHook, GrabsTheNearestHingeThatHasAHingeJointInThePressFrame) {
  GameObject* spring = world->Spawn("Spring hinge", {0, 1});  // nearest, but a spring
  spring->tag = "hinge";
  spring->AddComponent<SpringJoint2D>();
  GameObject* near = Hinge({3, 0});
  GameObject* tie = Hinge({-3, 0});  // as near, found later
  Hold();
  EXPECT_EQ(Grip(near)->connectedBody(), body);
  EXPECT_EQ(Grip(tie)->connectedBody(), nullptr);
  EXPECT_EQ(spring->GetComponent<SpringJoint2D>()->connectedBody(), nullptr);
  EXPECT_FALSE(hook->grabbing());
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vec3(3, 0));
}

TEST_F(HingeHook, TheArmHoldsTheCharacterAtItsDistanceAndUpright) {
  GameObject* hinge = Hinge({0, 3});
  Hold();
  body->SetVelocity({6, 0});
  Frames(30);
  const Vec2 p = body->position();
  EXPECT_NEAR((p - Vec2{0, 3}).Magnitude(), 3, 0.05f);  // a rigid arm, not a spring
  EXPECT_GT(p.x, 1);                                     // and it swung round the pin
  EXPECT_NEAR(body->rotation(), 0, 1e-3f);
  // The line's far end stays where the hinge was when it was grabbed.
  hinge->transform().SetPosition({5, 5});
  Frames(2);
  EXPECT_EQ(line->GetPosition(1), Vec3(0, 3));
  EXPECT_NEAR(line->GetPosition(0).x, character->transform().position().x, 1e-4f);
}

TEST_F(HingeHook, ReleaseFreesEveryHingesGripAndOnlyThat) {
  GameObject* a = Hinge({3, 0});
  GameObject* b = Hinge({-6, 0});
  Hold();
  Grip(b)->SetConnectedBody(body);  // held by something else: the release lets it go too
  world->input().QueuePointer(false, {960, 540});
  Frame();
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(Grip(a)->connectedBody(), nullptr);
  EXPECT_EQ(Grip(b)->connectedBody(), nullptr);
  // The arms stay pinned, and the character is still there to fall.
  EXPECT_TRUE(a->FindChild("Pin")->GetComponent<HingeJoint2D>()->IsConnected());
  EXPECT_TRUE(body->IsActiveAndEnabled());
}

TEST_F(HingeHook, WithoutAHingeOrABodyTheGrabWaits) {
  Hold();  // no hinge at all
  EXPECT_TRUE(hook->grabbing());
  EXPECT_EQ(line->positionCount(), 2);

  world->input().QueuePointer(false, {960, 540});
  Frame();
  GameObject* h = Hinge({3, 0});
  world->Destroy(body);  // nothing to hang
  Frame();
  Hold();
  EXPECT_TRUE(hook->grabbing());
  EXPECT_EQ(Grip(h)->connectedBody(), nullptr);
}

}  // namespace
}  // namespace tether
