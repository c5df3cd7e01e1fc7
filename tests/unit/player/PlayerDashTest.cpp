// The dash: the double-tap window, the energy it needs and spends, its length and the detector.
#include "unit/player/LevelFixture.h"
#include "player/DoubleClick.h"

namespace tether {
namespace {

constexpr double kStep = 0.01;  // frames of 10 ms make 0.20 s and 0.21 s whole frame counts

class PlayerDash : public testing::LevelFixture {
 protected:
  /// Two presses `framesApart` frames of kStep apart; returns whether a dash started.
  bool DoublePress(int framesApart) {
    // Well clear of any earlier press (the first press of a level, 0 s after "no press" at
    // time 0, would itself count as a double tap).
    Frames(30, kStep);
    Tap(kStep);
    Frames(framesApart - 2, kStep);
    world->input().QueuePointer(true, {960, 540});
    Frame(kStep);
    const bool started = player->dashDirection() != 0;
    world->input().QueuePointer(false, {960, 540});
    Frame(kStep);
    return started;
  }
  void SetUp() override {
    LevelFixture::SetUp();
    Frame(kStep);  // starts everything
  }
};

TEST_F(PlayerDash, WindowIsTwoTenthsOfASecondWithoutADetector) {
  struct Case { int frames; bool dash; };
  for (const Case c : {Case{20, true}, Case{21, false}}) {
    FillBar();
    Frames(100, kStep);  // well apart from the previous case's presses
    FillBar();
    EXPECT_EQ(DoublePress(c.frames), c.dash) << c.frames * kStep << " s";
    Frames(60, kStep);  // let a dash run out
  }
}

TEST_F(PlayerDash, APausedGameTakesNoDashAndStaysPaused) {
  FillBar();
  gameplay->PauseGame();
  EXPECT_FALSE(DoublePress(10));
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 0.0f) << "only the panel resumes";
  gameplay->ResumeGame();
  FillBar();
  EXPECT_TRUE(DoublePress(10));
}

TEST_F(PlayerDash, NeedsAnExactlyFullBarAndNoStopDash) {
  manaBar->mana.manaRegenAmount = 0;  // keep the energy where the test puts it
  manaBar->mana.manaAmount = 99.99f;
  EXPECT_FALSE(DoublePress(10));
  FillBar();
  player->DontDash();
  Frames(50, kStep);
  const int soundsBefore = dashSound->plays;
  EXPECT_FALSE(DoublePress(10));
  EXPECT_EQ(dashSound->plays, soundsBefore);  // no sound either
  EXPECT_FLOAT_EQ(manaBar->mana.manaAmount, 100.0f);
  player->CanDash();
  Frames(110, kStep);  // stopDash clears 1 s later
  EXPECT_FALSE(player->stopDash);
  EXPECT_TRUE(DoublePress(10));
}

TEST_F(PlayerDash, EnergyIsSpentOnceAndRefillsFromThere) {
  FillBar();
  ASSERT_TRUE(DoublePress(10));
  // The cost was taken in the first bar update after the double press, and only then.
  const float afterCost = manaBar->mana.manaAmount;
  EXPECT_LT(afterCost, 1.0f);
  EXPECT_GE(afterCost, 0.0f);
  Frames(100, kStep);  // 1 s: the dash is over
  EXPECT_EQ(player->dashDirection(), 0);
  EXPECT_NEAR(manaBar->mana.manaAmount, afterCost + 10.0f, 0.2f);
}

TEST_F(PlayerDash, DashMovesTheWayTheSpriteFacesEveryFrameThenStops) {
  FillBar();
  ASSERT_TRUE(DoublePress(10));
  Frame(kStep);
  EXPECT_FLOAT_EQ(body->velocity().x, 30.0f);
  sprite->flipX = true;  // a flip zone during the dash turns it round
  Frame(kStep);
  EXPECT_FLOAT_EQ(body->velocity().x, -30.0f);
  EXPECT_GT(shake->shakeTimeLeft(), 0.0f);
  EXPECT_GE(ripple->dropCount(), 3);  // one ripple per dash frame
  Frames(40, kStep);
  EXPECT_EQ(player->dashDirection(), 0);
  EXPECT_FLOAT_EQ(player->dashTimeLeft(), player->startDashTime);
  EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
  EXPECT_FALSE(player->dashBarCompleted);
}

TEST_F(PlayerDash, MegaDashLastsTheSceneLengthOnceThenTwentyTwoHundredths) {
  GameController* progress = world->Spawn("GameController")->AddComponent<GameController>();
  progress->megaDashp = true;
  auto dashFrames = [&] {
    FillBar();
    EXPECT_TRUE(DoublePress(10));
    int frames = 0;
    while (player->dashDirection() != 0 && frames < 200) {
      Frame(kStep);
      ++frames;
    }
    return frames;
  };
  EXPECT_NEAR(dashFrames(), 30, 2);  // the scene's 0.3 s
  EXPECT_FLOAT_EQ(player->startDashTime, 0.22f);
  Frames(100, kStep);
  EXPECT_FALSE(player->megaDash);
  EXPECT_NEAR(dashFrames(), 22, 2);
}

TEST_F(PlayerDash, MegaDashProtectionEndsHalfASecondAfterThePress) {
  GameController* progress = world->Spawn("GameController")->AddComponent<GameController>();
  progress->megaDashp = true;
  FillBar();
  ASSERT_TRUE(DoublePress(10));
  EXPECT_TRUE(player->megaDash);
  Frames(45, kStep);
  EXPECT_TRUE(player->megaDash);
  Frames(10, kStep);
  EXPECT_FALSE(player->megaDash);
}

TEST_F(PlayerDash, DetectorWidensTheWindowToItsOwnLimit) {
  auto* detector = world->Spawn("Detector")->AddComponent<DoubleClick>();
  detector->player = player;
  Frame(kStep);
  FillBar();
  EXPECT_TRUE(DoublePress(22));  // past 0.2 s, inside 0.25 s
  Frames(100, kStep);
  FillBar();
  EXPECT_FALSE(DoublePress(30));
}

TEST_F(PlayerDash, DetectorLogsOneClickForALonePressAndResumesAfterBeingDisabled) {
  auto* detector = world->Spawn("Detector")->AddComponent<DoubleClick>();
  detector->player = player;
  Frame(kStep);
  Tap(kStep);
  Frames(40, kStep);
  auto ones = [] {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.text == "One Click";
    return n;
  };
  EXPECT_EQ(ones(), 1);
  EXPECT_EQ(player->dashDirection(), 0);

  detector->SetEnabled(false);
  Frames(3, kStep);
  Tap(kStep);
  Frames(40, kStep);
  EXPECT_EQ(ones(), 1);  // nothing listens while disabled
  detector->SetEnabled(true);
  Frame(kStep);
  Tap(kStep);
  Frames(40, kStep);
  EXPECT_EQ(ones(), 2);
}

}  // namespace
}  // namespace tether
