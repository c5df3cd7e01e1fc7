// The finish of a level: the detector spawns the fireflies, the fireflies stop the run and
// slow time, the big coin slows it further, the end wall gives it back.
#include "level_objects/BigCoin.h"
#include "level_objects/EndGround.h"
#include "level_objects/FireFlies.h"
#include "level_objects/WallDetect.h"
#include "level_objects/WallEnd.h"
#include "player/ManaBar.h"
#include "unit/level_objects/LevelObjectFixture.h"

namespace tether::testing {
namespace {

class FinishTest : public LevelObjectFixture {
 protected:
  FinishTest() {
    doubleTapIcon = world.Spawn("Double Tap Icon");
    doubleTapIcon->SetActive(false);
    player->doubleTapIcon = doubleTapIcon;

    wall = world.Spawn("FireFlies StartWall", {100, 2, 0});
    fireFlies = wall->AddComponent<FireFlies>();
    fireFlies->endGround = {"End Ground"};

    bigCoinObject = world.Spawn("Big Coin", {108, 6, 0});
    bigCoinObject->SetActive(false);  // hidden until the finish starts
    bigCoin = bigCoinObject->AddComponent<BigCoin>();
    bigCoin->explosion = {"Burst"};
    fireFlies->bigCoin = bigCoinObject;
  }
  GameObject* doubleTapIcon = nullptr;
  GameObject* wall = nullptr;
  FireFlies* fireFlies = nullptr;
  GameObject* bigCoinObject = nullptr;
  BigCoin* bigCoin = nullptr;
};

TEST_F(FinishTest, TheDetectorSpawnsTheFirefliesOnceAhead) {
  auto* first = world.Spawn("Detector", {40, -1, 0})->AddComponent<WallDetect>();
  first->firefly = {"Fireflies"};
  first->OnTriggerEnter(Tagged("Untagged"));
  EXPECT_TRUE(Live("Fireflies").empty());
  EXPECT_FALSE(first->detected);

  first->OnTriggerEnter(*playerCollider);
  first->OnTriggerEnter(*playerCollider);
  ASSERT_EQ(Live("Fireflies").size(), 1u);
  EXPECT_EQ(Live("Fireflies")[0]->transform().position(), (Vec3{58, -1, 0}));
  EXPECT_TRUE(first->detected);

  auto* preset = world.Spawn("Detector")->AddComponent<WallDetect>();
  preset->firefly = {"Fireflies"};
  preset->detected = true;
  preset->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(Live("Fireflies").size(), 1u) << "a detector preset as touched spawns nothing";
}

TEST_F(FinishTest, TheFirefliesStopTheRunAndTheHookAndLayTheEndGround) {
  world.clock().SetFixedDeltaTime(0.02f);
  fireFlies->OnTriggerEnter(*playerCollider);

  EXPECT_TRUE(bigCoinObject->activeSelf());
  EXPECT_TRUE(player->canDash) << "the hook stops attaching";
  EXPECT_TRUE(fireFlies->startBigCoinMovement);
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.5f) << "the big coin's reset to 1 came first";
  EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.05f);
  EXPECT_TRUE(player->isDead) << "the ground run stops";
  EXPECT_TRUE(hook->force) << "releases push no more";
  ASSERT_EQ(Live("End Ground").size(), 1u);
  EXPECT_EQ(Live("End Ground")[0]->transform().position(), (Vec3{111, -2, 0}));
  EXPECT_FALSE(doubleTapIcon->activeSelf()) << "level 2 shows no hint";

  // No guard: a second entry repeats everything and lays a second end ground.
  fireFlies->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(Live("End Ground").size(), 2u);
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.5f);
}

TEST_F(FinishTest, TheDoubleTapHintShowsAtOnceOnTheFirstLevelAndAfterAWaitOnLaterOnes) {
  auto* bar = world.Spawn("Energy Bar")->AddComponent<ManaBar>();
  player->manaBar = bar;
  bar->mana.manaRegenAmount = 0;  // each case's energy holds through the wait
  fireFlies->dashHintDelay = 1.5f;  // game seconds: three real ones at the finish's half speed
  struct Case {
    int level;
    float energy;  // at the finish
    bool dashes;   // before the wait is over
    bool atOnce, afterWait;
  };
  const Case cases[] = {
      {1, 100, false, true, true},    // the tutorial shows it as the coin appears
      {2, 100, false, false, true},   // later levels remind a player who waits
      {26, 100, false, false, true},
      {2, 100, true, false, false},   // a player who dashed needs no reminder
      {2, 40, false, false, false},   // nor one whose bar is not full: a double tap would do nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << ", energy " << c.energy << (c.dashes ? ", dashes" : ""));
    Facts(world).level = c.level;
    Facts(world).tutorial = c.level == 1;
    bar->mana.manaAmount = c.energy;
    player->dashBarCompleted = false;
    doubleTapIcon->SetActive(false);
    world.clock().SetTimeScale(1);
    fireFlies->OnTriggerEnter(*playerCollider);
    EXPECT_EQ(doubleTapIcon->activeSelf(), c.atOnce);
    RunFrames(60);  // one real second: half a game second
    if (c.level != 1) {
      EXPECT_FALSE(doubleTapIcon->activeSelf()) << "too early";
    }
    if (c.dashes) player->dashBarCompleted = true;
    RunFrames(5 * 60);
    EXPECT_EQ(doubleTapIcon->activeSelf(), c.afterWait);
    fireFlies->StopAllSequences();
  }
}

TEST_F(FinishTest, OtherTagsDoNotStartTheFinish) {
  auto* end = world.Spawn("Wall End")->AddComponent<WallEnd>();
  world.clock().SetTimeScale(0.3f);
  for (const char* tag : {"Shield", "FireFlies", "Untagged"}) {
    fireFlies->OnTriggerEnter(Tagged(tag));
    end->OnTriggerEnter(Tagged(tag));
  }
  EXPECT_FALSE(bigCoinObject->activeSelf());
  EXPECT_FALSE(fireFlies->startBigCoinMovement);
  EXPECT_FALSE(player->canDash);
  EXPECT_FALSE(player->isDead);
  EXPECT_FALSE(hook->force);
  EXPECT_TRUE(Live("End Ground").empty());
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.3f);
}

TEST_F(FinishTest, TheFinishRunsAtHalfThenAThirdThenNormalSpeed) {
  world.clock().SetFixedDeltaTime(0.02f);
  auto* detector = world.Spawn("Detector", {82, 2, 0})->AddComponent<WallDetect>();
  detector->firefly = {"Fireflies"};
  auto* endWall = world.Spawn("Wall End", {130, 0, 0})->AddComponent<WallEnd>();
  auto* endGround = world.Spawn("End Ground Marker")->AddComponent<EndGround>();
  RunFrames(2);

  detector->OnTriggerEnter(*playerCollider);
  ASSERT_EQ(Live("Fireflies").size(), 1u);
  EXPECT_EQ(Live("Fireflies")[0]->transform().position(), wall->transform().position());
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 1);

  fireFlies->OnTriggerEnter(*playerCollider);
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.5f);
  RunFrames(60);
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.5f) << "the fireflies do not restore it";
  EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.05f);

  player->canDash = false;  // a dash turns it off meanwhile; the end wall sets it again
  bigCoin->OnTriggerEnter(*playerCollider);
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.3f);
  RunFrames(60);
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.3f);
  EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.03f);

  endGround->OnTriggerEnter(*playerCollider);  // a marker: changes nothing
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.3f);

  endWall->OnTriggerEnter(*playerCollider);
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 1);
  EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.03f) << "the step length is never restored";
  EXPECT_TRUE(player->canDash);
  EXPECT_EQ(controller->coins, 10);
}

}  // namespace
}  // namespace tether::testing
