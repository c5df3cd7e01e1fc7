// The power-ups in play: the buttons shown only when bought, the shield that absorbs one hit,
// the jetpack's flight and the hook's pause, the disappear jump of one real second, ULT's 10 s.
#include <map>
#include <string>

#include "platform/physics/BoxCollider2D.h"
#include "player/Ghost.h"
#include "unit/player/LevelFixture.h"

namespace tether::testing {
namespace {

// Adds the shop's side of the power-ups: a holder of the bought flags, and the objects that the
// character shows and hides. SetUp runs no frame here, so each test can set flags and timers
// before its first Frame() starts everything.
class PowerUps : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    holder = world->Spawn("GameController")->AddComponent<GameController>();
    for (const char* name : {"Shield button", "Jetpack button", "Disappear button", "Ult button", "Shield sprite",
                             "Ult aura", "Jetpack hold"}) {
      buttons[name] = world->Spawn(name);
      // Hidden at first, so a button that Shown() reports was switched on by the code under test.
      buttons[name]->SetActive(false);
    }
    player->shieldogbj = buttons["Shield button"];
    player->jetpackobj = buttons["Jetpack button"];
    player->disappearobj = buttons["Disappear button"];
    player->ultobj = buttons["Ult button"];
    player->shield = buttons["Shield sprite"];
    player->ult = buttons["Ult aura"];
    player->jetpackB = buttons["Jetpack hold"];
    ghost = world->Spawn("Ghost source")->AddComponent<Ghost>();
    player->ghost = ghost;
    player->Yincriment = 0.1f;
    player->maxY = 6;
    player->Xdisappear = 5;
  }
  // The name must be one from SetUp's list: for any other, the map would add a null pointer, which
  // is then dereferenced.
  bool Shown(const char* name) { return buttons[name]->activeSelf(); }
  /// A new level for the next case of a table (the first case has the fixture's).
  void Fresh(bool first) {
    if (first) return;
    TearDown();
    // The old pointers died with the world in TearDown; SetUp fills the map with the new level's
    // objects.
    buttons.clear();
    SetUp();
  }

  GameController* holder = nullptr;
  Ghost* ghost = nullptr;
  std::map<std::string, GameObject*> buttons;
};

TEST_F(PowerUps, OnlyBoughtPowerUpsShowTheirButtons) {
  // Flags are set before the first frame, because the buttons are chosen from them when the level
  // starts.
  holder->shield = true;
  holder->ult = true;
  Frame();
  EXPECT_TRUE(Shown("Shield button"));
  EXPECT_FALSE(Shown("Jetpack button"));
  EXPECT_FALSE(Shown("Disappear button"));
  EXPECT_TRUE(Shown("Ult button"));
}

TEST_F(PowerUps, TheShieldAbsorbsOneHitAndTheNextOneKills) {
  Frame();
  player->ActivateShield();
  EXPECT_TRUE(player->isShield);
  EXPECT_TRUE(Shown("Shield sprite"));
  EXPECT_FALSE(Shown("Shield button"));
  // The first hit uses up the shield and leaves the single life; the second finds no shield and
  // takes the life to 0.
  gameplay->PlayerDied();
  EXPECT_FALSE(player->isShield);
  EXPECT_FALSE(Shown("Shield sprite"));
  EXPECT_EQ(gameplay->playerLives, 1);
  gameplay->PlayerDied();
  EXPECT_EQ(gameplay->playerLives, 0);
}

TEST_F(PowerUps, TheJetpackTurnsTheHookOffForFiveSecondsAndBackWhenALongerFlightEnds) {
  const struct {
    float timer;
    double hookBack;
  } cases[] = {{3, 5}, {5, 5}, {8, 8}};
  // The expected moment is the later of 5 s and the flight's end: 3 gives 5, 5 gives 5, and 8
  // gives 8.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    // Iterating by reference makes the address comparison valid: it is true only for the first
    // row, which keeps the level SetUp already built.
    Fresh(&c == &cases[0]);
    player->jetpackTimer = c.timer;
    Frame();
    player->Jetpack();
    EXPECT_TRUE(Shown("Jetpack hold"));
    // The last moment the hook is off (Counting clears the flag between two flight frames
    // of a longer flight, and the next frame sets it again).
    double lastOff = 0;
    // Runs 12 s, well past the longest case of 8 s, so a hook switched off again later would be
    // noticed.
    for (int f = 1; f <= 12 * 60; ++f) {
      Frame();
      if (player->canDash) lastOff = f * kFrame;
    }
    EXPECT_NEAR(lastOff, c.hookBack, 3 * kFrame);
    EXPECT_FALSE(player->canDash) << "the hook stays on";
    EXPECT_FALSE(player->startJetpack);
    EXPECT_FALSE(Shown("Jetpack hold"));
  }
}

TEST_F(PowerUps, HoldingFire1ClimbsOnceAFrameBelowMaxY) {
  player->jetpackTimer = 5;
  Frame();
  player->Jetpack();
  Frame();
  const float y0 = character->transform().position().y;
  Frame();
  EXPECT_FLOAT_EQ(character->transform().position().y, y0) << "not held: no climb";
  EXPECT_FALSE(Shown("Jetpack button"));
  world->input().QueueButton("Fire1", true);
  Frame();
  // The climb is Yincriment itself, 0.1 per frame, not scaled by the frame's length.
  EXPECT_NEAR(character->transform().position().y, y0 + 0.1f, 1e-4);
  EXPECT_EQ(body->gravityScale(), 0.0f);
  // y 7 is above maxY (6), so holding the button must no longer lift the character.
  character->transform().SetPosition({0, 7, 0});
  Frame();
  EXPECT_NEAR(character->transform().position().y, 7, 1e-4) << "at maxY: no climb";
}

TEST_F(PowerUps, DisappearIsGoneOneRealSecondEvenInSlowMotionAndJumpsTheWayItFaces) {
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "facing left" : "facing right");
    Fresh(!left);
    // A spent jetpack normally sets gravity to 1 and the trail on in every frame, so finding 0 and
    // off below shows that this step is skipped while the character is gone.
    player->jetpackTimer = 0;  // the frame step's bookkeeping runs every frame
    Frame();
    sprite->flipX = left;
    character->transform().SetPosition({10, 2, 3});
    player->AcivateDisappearEffect();
    // At a quarter speed the 61 frames below are 1.02 real s but only 0.25 scaled s, so a timer on
    // scaled time would not have ended yet.
    world->clock().SetTimeScale(0.25f);
    Frame();
    // Xdisappear is 5: from x 10 the jump ends at 15, or at 5 when facing left, and z goes from 3
    // to 0.
    EXPECT_NEAR(character->transform().position().x, left ? 5 : 15, 1e-4);
    EXPECT_EQ(character->transform().position().z, 0.0f);
    EXPECT_FALSE(sprite->enabled());
    EXPECT_FALSE(ghost->enabled());
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(Shown("Disappear button"));
    Frames(30);
    EXPECT_TRUE(player->isGone());
    EXPECT_EQ(body->gravityScale(), 0.0f) << "the run's bookkeeping waits until it is back";
    EXPECT_FALSE(trail->enabled());
    Frames(30);
    EXPECT_FALSE(player->isGone());
    EXPECT_TRUE(sprite->enabled());
    EXPECT_TRUE(ghost->enabled());
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(body->gravityScale(), 1.0f);
  }
}

TEST_F(PowerUps, UltLastsTenSecondsFromTheFirstPressAndSparesTheCharacter) {
  Frame();
  player->ULT();
  EXPECT_TRUE(Shown("Ult aura"));
  Frames(4 * 60);
  player->ULT();  // a second press adds no time
  gameplay->PlayerDied();
  EXPECT_EQ(gameplay->playerLives, 1);
  // 240 + 358 = 598 frames, or 9.97 s after the first press: still active. Three more make 10.02 s
  // and end it, whereas a timer restarted by the second press would run to 14 s.
  Frames(6 * 60 - 2);
  EXPECT_TRUE(player->isUlt);
  Frames(3);
  EXPECT_FALSE(player->isUlt);
  EXPECT_FALSE(Shown("Ult aura"));
}

}  // namespace
}  // namespace tether::testing
