// The character's run, bounds, jetpack bookkeeping, Damage and CanRun.
#include "unit/player/LevelFixture.h"

namespace tether {
namespace {

class PlayerCore : public testing::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Frame();  // starts everything
  }
  void StandOnGround() {
    // The box reaches half a unit down, to -1.02, and the ground's top is at -1, an overlap of
    // 0.02.
    character->transform().SetPosition({0, -0.52f});  // the box overlaps the ground's top a little
    // Lets the physics register the ground before a test sets the velocity it wants to check.
    Frames(2);
  }
};

TEST_F(PlayerCore, StartSetsTheInstanceTimeScaleProbeAndDashLength) {
  EXPECT_TRUE(Player::instance.Is(player));
  EXPECT_EQ(player->cl.Get(), box);
  // Taken from startDashTime during the frame in SetUp.
  EXPECT_FLOAT_EQ(player->dashTimeLeft(), 0.3f);
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 1.0f);
}

TEST_F(PlayerCore, GroundRunGivesSpeedAndKeepsVerticalVelocity) {
  StandOnGround();
  body->SetVelocity({-3, 0.5f});
  sprite->flipX = true;  // facing does not matter to the run
  Frame();
  // The run assigns the speed and does not add to it: -3 becomes exactly 6.
  EXPECT_FLOAT_EQ(body->velocity().x, 6.0f);
  EXPECT_TRUE(body->freezeRotation());
}

TEST_F(PlayerCore, NoRunInTheAirOrWhileDead) {
  body->SetVelocity({-3, 0});
  Frame();
  EXPECT_FLOAT_EQ(body->velocity().x, -3.0f);  // in the air: a push keeps its effect

  // On the ground the run would act, so only isDead can be what holds it back here.
  StandOnGround();
  player->isDead = true;
  body->SetVelocity({-3, 0});
  Frame();
  EXPECT_FLOAT_EQ(body->velocity().x, -3.0f);
  player->CanRun();
  Frame();
  EXPECT_FALSE(player->isDead);
  EXPECT_FLOAT_EQ(body->velocity().x, 6.0f);
}

TEST_F(PlayerCore, BoundsClampTheSameFrameUntilCanGo) {
  struct Case { Vec3 at; bool canGo; Vec3 expected; };
  // Clamping also puts z back to 0 (3 becomes 0 in the first row) and leaves y alone; with canGo
  // set, x may stay out of bounds.
  const Case cases[] = {
      {{-120, 4, 3}, false, {-100, 4, 0}},
      {{320, 4, 0}, false, {300, 4, 0}},
      {{-120, 4, 0}, true, {-120, 4, 0}},
  };
  for (const Case& c : cases) {
    player->canGo = c.canGo;
    character->transform().SetPosition(c.at);
    Frame(0);  // no physics step: only the frame step moves it
    EXPECT_EQ(character->transform().position(), c.expected) << c.at.x << " canGo " << c.canGo;
  }
}

TEST_F(PlayerCore, SpentJetpackKeepsTrailOnAndGravityNormalEveryFrame) {
  player->jetpackTimer = 0;
  GameObject* jetpackB = world->Spawn("jetpackB");
  player->jetpackB = jetpackB;
  // Each pass first undoes what the frame is expected to set, so a step that acted only once would
  // fail on the second pass.
  for (int i = 0; i < 3; ++i) {
    trail->SetEnabled(false);
    body->SetGravityScale(0);
    jetpackB->SetActive(true);
    player->startJetpack = true;
    Frame();
    EXPECT_TRUE(trail->enabled());
    EXPECT_FLOAT_EQ(body->gravityScale(), 1.0f);
    EXPECT_FALSE(jetpackB->activeSelf());
    EXPECT_FALSE(player->startJetpack);
  }
}

TEST_F(PlayerCore, RunningJetpackCountsDownAndTurnsTheHookOff) {
  player->jetpackTimer = 0.5f;
  player->startJetpack = true;
  Frames(6);
  EXPECT_TRUE(player->canDash);
  // Six frames of 1/60 s take 0.1 from 0.5. Thirty more bring the total to 0.6 s, past the end of
  // the flight.
  EXPECT_NEAR(player->jetpackTimer, 0.4f, 1e-4f);
  Frames(30);
  EXPECT_FALSE(player->startJetpack);  // the flight is over and stays over
}

TEST_F(PlayerCore, DamageWithALifeLeftChangesNothing) {
  gameplay->playerLives = 1;
  player->Damage();
  Frame();
  EXPECT_FALSE(character->IsDestroyed());
  EXPECT_EQ(Plays("hurt"), 0);
  EXPECT_EQ(world->Find("Puff"), nullptr);
  EXPECT_LE(shake->shakeTimeLeft(), 0.0f);
}

TEST_F(PlayerCore, DamageWithoutLivesDestroysTheCharacter) {
  gameplay->playerLives = 0;
  const Vec3 at = character->transform().position();
  const Ref<GameObject> characterRef(character);  // tells "gone" without touching freed memory
  // Sound, effect and shake come at once, within the call; the character itself is removed only
  // when the frame ends, which is why its absence is checked after Frame().
  player->Damage();
  EXPECT_EQ(Plays("hurt"), 1);
  GameObject* puff = world->Find("Puff");
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->transform().position(), at);
  EXPECT_FLOAT_EQ(shake->shakeTimeLeft(), 0.3f);
  EXPECT_FLOAT_EQ(shake->power(), 0.3f);
  Frame();
  EXPECT_TRUE(characterRef.IsMissing());
  EXPECT_FALSE(Player::instance.Exists());
}

TEST_F(PlayerCore, DamageOnTheTutorialHidesTheDoubleTapIconOnlyWithAFullBar) {
  testing::Facts(*world).tutorial = true;
  gameplay->playerLives = 0;
  manaBar->mana.manaRegenAmount = 0;
  struct Case { float energy; bool iconStays; };
  // No frame runs between the two cases, so the character, though already marked for destruction
  // by the first Damage, is still there for the second.
  for (const Case c : {Case{99.9f, true}, Case{100.0f, false}}) {
    doubleTapIcon->SetActive(true);
    manaBar->mana.manaAmount = c.energy;
    player->Damage();  // the object goes at the end of the frame; the icon before that
    EXPECT_EQ(doubleTapIcon->activeSelf(), c.iconStays) << c.energy;
  }
}

}  // namespace
}  // namespace tether
