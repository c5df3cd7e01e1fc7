// The hook in a scene: press, hold, release and the wear of hinges where the level says they break.
#include "unit/player/LevelFixture.h"
#include "unit/platform/scene/LevelFactsSupport.h"

namespace tether {
namespace {

class Hook : public testing::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Frame();  // starts everything
  }
  void Press() {
    world->input().QueuePointer(true, {960, 540});
    Frame();
  }
  void Release() {
    world->input().QueuePointer(false, {960, 540});
    Frame();
  }
};

TEST_F(Hook, PressGrabsTheNearestHingeInThreeDimensions) {
  GameObject* deep = AddHinge({1, 1, 30});  // nearer in x and y, far behind
  GameObject* near = AddHinge({4, 3, 0});
  GameObject* tie = AddHinge({-4, 3, 0});   // as near as the previous one, but later
  world->clock().SetTimeScale(0.25f);
  Press();
  EXPECT_EQ(hook->_closest.Get(), near);
  EXPECT_EQ(near->GetComponent<SpringJoint2D>()->connectedBody(), body);
  EXPECT_EQ(deep->GetComponent<SpringJoint2D>()->connectedBody(), nullptr);
  EXPECT_EQ(tie->GetComponent<SpringJoint2D>()->connectedBody(), nullptr);
  EXPECT_TRUE(near->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_TRUE(hook->clicked);
  EXPECT_EQ(gameplay->playerScore, 27);
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 1.0f);  // a press ends a slow motion

  Release();
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(near->GetComponent<SpringJoint2D>()->connectedBody(), nullptr);
  EXPECT_FALSE(near->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(hook->clicked);
}

TEST_F(Hook, ClosestHingeOfAnEmptyListIsNone) {
  EXPECT_EQ(hook->GetClosestHinge({}), nullptr);
  Press();  // no hinge in the scene: nothing is grabbed
  EXPECT_FALSE(hook->clicked);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(Hook, APausedGameTakesNoPressAndStaysPaused) {
  auto* sound = world->Spawn("Hook sound")->AddComponent<AudioSource>();
  sound->clip = {"hook"};
  hook->hookSound = sound;
  GameObject* panel = world->Spawn("Pause panel");
  panel->SetActive(false);
  hook->pausePanel = panel;
  gameplay->pausePanel = panel;
  AddHinge({2, 2});
  gameplay->PauseGame();
  Press();  // a tap on the pause panel
  EXPECT_FALSE(hook->clicked);
  EXPECT_EQ(sound->plays, 0);
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 0.0f) << "only the panel resumes";
  EXPECT_EQ(gameplay->playerScore, 0);
  Release();
  gameplay->ResumeGame();
  Press();
  EXPECT_TRUE(hook->clicked);
  EXPECT_EQ(sound->plays, 1);
  EXPECT_EQ(gameplay->playerScore, 27);
}

TEST_F(Hook, PressesAreIgnoredWhileCanDashOrWithoutCanPlay) {
  AddHinge({2, 2});
  player->canDash = true;
  Press();
  EXPECT_FALSE(hook->clicked);
  Release();
  player->canDash = false;
  hook->canPlay = false;
  Press();
  EXPECT_FALSE(hook->clicked);
  EXPECT_EQ(gameplay->playerScore, 0);
}

TEST_F(Hook, ReleaseBeforeAnyGrabChangesNothing) {
  player->right = true;
  body->SetVelocity({1, 2});
  Press();  // canPlay is set but there is no hinge
  Release();
  EXPECT_EQ(body->velocity(), (Vec2{1, 2}));
}

TEST_F(Hook, ReleasePushFollowsTheRunningDirectionUnlessTheLevelIsEnding) {
  AddHinge({0, 5});
  struct Case { bool right, left, force, stopmvt; float vx; };
  const Case cases[] = {{true, false, false, false, 12}, {true, true, false, false, -12},
                        {false, true, false, false, -12}, {true, false, true, false, 1},
                        {true, false, false, true, 1}};
  for (const Case& c : cases) {
    player->right = c.right;
    player->left = c.left;
    hook->force = c.force;
    hook->stopmvt = c.stopmvt;
    Press();
    body->SetVelocity({1, -2});
    Release();
    // Without a push the spring has pulled on the body for one step.
    EXPECT_NEAR(body->velocity().x, c.vx, 0.05f) << c.right << c.left << c.force << c.stopmvt;
  }
}

TEST_F(Hook, ReleaseStillPushesWhenCanPlayWasCleared) {
  AddHinge({0, 5});
  player->right = true;
  Press();
  Release();
  hook->canPlay = false;
  Press();
  body->SetVelocity({1, -2});
  Release();
  EXPECT_FLOAT_EQ(body->velocity().x, 12.0f);
}

class HingeWear : public Hook {
 protected:
  /// Holds for `seconds` of frames after a press (the press frame included).
  void HoldFor(double seconds) {
    Press();
    const int frames = static_cast<int>(seconds / testing::kFrame + 0.5) - 1;
    Frames(frames);
  }
};

TEST_F(HingeWear, CracksAtTwoAndThreeAndAHalfAndBreaksAtFiveWhereHingesBreak) {
  testing::Facts(*world).hingesBreak = true;
  hook->effect = {"puff"};
  GameObject* h = AddHinge({0, 4}, true);
  const Ref<GameObject> hinge(h);  // tells "gone" without touching freed memory
  auto* first = h->FindChild("First")->GetComponent<SpriteRenderer>();
  auto* second = h->FindChild("Second")->GetComponent<SpriteRenderer>();
  HoldFor(1.95);
  EXPECT_FALSE(first->enabled());
  Frames(6);  // 2.05 s
  EXPECT_TRUE(first->enabled());
  EXPECT_FALSE(second->enabled());
  Frames(84);  // 3.45 s
  EXPECT_FALSE(second->enabled());
  Frames(6);  // 3.55 s
  EXPECT_TRUE(second->enabled());
  Frames(84);  // 4.95 s
  EXPECT_TRUE(hinge);
  Frames(6);  // 5.05 s
  EXPECT_TRUE(hinge.IsMissing());
  EXPECT_EQ(Plays("explosion"), 1);
  EXPECT_NE(world->Find("Puff"), nullptr);
  EXPECT_FALSE(line->enabled());

  // The next release skips the joint and sprite but still resets the timer.
  player->right = true;
  Release();
  EXPECT_FLOAT_EQ(hook->Timer, 5.0f);
  EXPECT_FALSE(hook->clicked);
  EXPECT_FLOAT_EQ(body->velocity().x, 12.0f);
}

TEST_F(HingeWear, ReleasingBeforeTheBreakGivesAFreshFiveSeconds) {
  testing::Facts(*world).hingesBreak = true;
  GameObject* h = AddHinge({0, 4}, true);
  HoldFor(4.5);
  Release();
  EXPECT_FLOAT_EQ(hook->Timer, 5.0f);
  EXPECT_TRUE(h->FindChild("First")->GetComponent<SpriteRenderer>()->enabled());  // cracks stay
  HoldFor(4.5);
  EXPECT_FALSE(h->IsDestroyed());
}

TEST_F(HingeWear, ElsewhereHingesHoldForever) {
  testing::Facts(*world).level = 25;  // hinges that hold, as the levels before 26 say
  GameObject* h = AddHinge({0, 4}, true);
  HoldFor(8);
  EXPECT_FALSE(h->IsDestroyed());
  EXPECT_FALSE(h->FindChild("First")->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(hook->clicked);
}

}  // namespace
}  // namespace tether
