// Coins, the big coin and energy orbs: what each is worth and that it goes once taken.
#include <algorithm>

#include "level_objects/BigCoin.h"
#include "level_objects/Coin.h"
#include "level_objects/Energy.h"
#include "level_objects/FireFlies.h"
#include "platform/ui/Text.h"
#include "player/ManaBar.h"
#include "unit/level_objects/LevelObjectFixture.h"

namespace tether::testing {
namespace {

using PickupsTest = LevelObjectFixture;

// OnTriggerEnter is called directly, so no physics step is involved and the coin count and burst
// can be checked before a frame runs. Removal is checked only after the next frame.
TEST_F(PickupsTest, ACoinIsWorthOneAndBurstsWhereItWas) {
  controller->coins = 4;
  // Held as a Ref, not a raw pointer, because the test asks about the coin after it has gone.
  Ref<GameObject> coin = world.Spawn("Coin", {6, 1, 0});
  auto* c = coin->AddComponent<Coin>();
  c->effect = {"Coin Burst"};
  c->OnTriggerEnter(*playerCollider);

  EXPECT_EQ(controller->coins, 5);
  ASSERT_EQ(Live("Coin Burst").size(), 1u);
  EXPECT_EQ(Live("Coin Burst")[0]->transform().position(), (Vec3{6, 1, 0}));
  EXPECT_FLOAT_EQ(Live("Coin Burst")[0]->transform().rotation(), 0);
  RunFrames(1);
  EXPECT_TRUE(coin.IsMissing());
}

TEST_F(PickupsTest, PickupsIgnoreEverythingButTheCharactersBody) {
  Ref<GameObject> coin = world.Spawn("Coin");
  auto* c = coin->AddComponent<Coin>();
  c->effect = {"Coin Burst"};
  Ref<GameObject> big = world.Spawn("Big Coin");
  auto* b = big->AddComponent<BigCoin>();
  Ref<GameObject> orb = world.Spawn("Orb");
  auto* e = orb->AddComponent<Energy>();
  // Tagged hands back the same collider each time with a new tag, so it must be called again for
  // every touch.
  for (const char* tag : {"Shield", "Enemy", "Untagged"}) {
    c->OnTriggerEnter(Tagged(tag));
    b->OnTriggerEnter(Tagged(tag));
    e->OnTriggerEnter(Tagged(tag));
  }
  RunFrames(1);
  EXPECT_EQ(controller->coins, 0);
  EXPECT_TRUE(coin && big && orb);
  EXPECT_TRUE(Live("Coin Burst").empty());
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 1);
}

TEST_F(PickupsTest, TheBigCoinIsWorthTenShakesAndSlowsTimeToAThird) {
  controller->coins = 3;
  Ref<GameObject> big = world.Spawn("Big Coin", {20, 4, 0});
  auto* b = big->AddComponent<BigCoin>();
  b->explosion = {"Burst"};
  // The frame runs before the touch because a big coin resets the time scale to 1 when it is
  // created; the 0.3 expected below must come from the touch alone.
  RunFrames(1);
  b->OnTriggerEnter(*playerCollider);

  EXPECT_EQ(controller->coins, 13);
  ASSERT_EQ(Live("Burst").size(), 1u);
  EXPECT_EQ(Live("Burst")[0]->transform().position(), (Vec3{20, 4, 0}));
  // The fixture's shake runs no hooks, so these registered values stay as the touch left them and
  // can be compared exactly.
  EXPECT_FLOAT_EQ(ShakeTime(), 0.5f);
  EXPECT_FLOAT_EQ(ShakePower(), 0.5f);
  EXPECT_FLOAT_EQ(ShakeFade(), 1.0f);
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.3f);
  // The fixed step follows the scale at a tenth of it: 0.3 gives 0.03.
  EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.03f);

  RunFrames(120);
  EXPECT_TRUE(big.IsMissing());
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.3f) << "nothing of the big coin restores it";
  EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), 0.03f);
}

TEST_F(PickupsTest, ACoinPulsesTheHudCounterAndTheBigCoinDoesNot) {
  GameObject* counter = world.Spawn("Coins Text");
  auto* text = counter->AddComponent<Text>();
  // The fixture's controller runs no hooks, and this test watches the counter over several frames,
  // so a live controller takes its place as the instance.
  auto* live = world.Spawn("Level Controller")->AddComponent<GameplayController>();
  live->coinsText = text;
  GameplayController::instance = live;
  RunFrames(1);
  // The largest scale the counter shows over the next frames.
  auto peakOver = [&](int frames) {
    // The peak starts from the current scale, so a pulse already under way before the first frame
    // is counted too.
    float peak = counter->transform().localScale().x;
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      peak = std::max(peak, counter->transform().localScale().x);
    }
    return peak;
  };

  // The big coin goes first: the total becomes 10 while the scale stays at 1. The plain coin then
  // makes it 11, and its pulse must reach 1.2 and be back at 1 within the same 15 frames.
  world.Spawn("Big Coin")->AddComponent<BigCoin>()->OnTriggerEnter(*playerCollider);
  EXPECT_FLOAT_EQ(peakOver(15), 1.0f);
  EXPECT_EQ(text->text, "10");

  world.Spawn("Coin")->AddComponent<Coin>()->OnTriggerEnter(*playerCollider);
  EXPECT_FLOAT_EQ(peakOver(15), 1.2f);
  EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.0f);
  EXPECT_EQ(text->text, "11");
}

TEST_F(PickupsTest, ABigCoinBeingCreatedGivesBackNormalTime) {
  world.clock().SetTimeScale(0.25f);
  GameObject* hidden = world.Spawn("Big Coin");
  // Hidden before the component is added, so its creation hook waits for SetActive(true); the two
  // scale checks sit on either side of that call.
  hidden->SetActive(false);
  hidden->AddComponent<BigCoin>();
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.25f) << "not created while hidden";
  hidden->SetActive(true);
  EXPECT_FLOAT_EQ(world.clock().timeScale(), 1);
}

TEST_F(PickupsTest, TheBigCoinStandsStillUntilTheFinishThenShuttles) {
  GameObject* wall = world.Spawn("FireFlies StartWall");
  auto* fireFlies = wall->AddComponent<FireFlies>();
  GameObject* a = world.Spawn("Coin A", {0, 5, 0});
  GameObject* bEnd = world.Spawn("Coin B", {2, 5, 0});
  GameObject* o = world.Spawn("Big Coin", {0, 5, 0});
  auto* big = o->AddComponent<BigCoin>();
  big->pointA = a;
  big->pointB = bEnd;
  big->speed = 6;  // 0.1 per frame

  RunFrames(30);
  EXPECT_EQ(o->transform().position(), (Vec3{0, 5, 0})) << "waits for the fireflies";

  // The flag is the only thing changed between the two halves, so it alone accounts for the
  // movement.
  fireFlies->startBigCoinMovement = true;
  float furthest = 0;
  int arrivalsAtA = 0;
  for (int i = 0; i < 100; ++i) {
    world.RunFrame(kFrame);
    const Vec3 p = o->transform().position();
    furthest = std::max(furthest, p.x);
    // Exact comparison works because a step within reach lands on the target itself. One way is 2
    // / 0.1 = 20 frames, so a round trip takes 40. The first frame is left out because the coin
    // set out from A.
    if (i > 0 && p == (Vec3{0, 5, 0})) ++arrivalsAtA;
  }
  EXPECT_EQ(furthest, 2.0f);
  EXPECT_EQ(arrivalsAtA, 2) << "back at A after 40 and 80 frames";
}

class EnergyTest : public LevelObjectFixture {
 protected:
  EnergyTest() {
    // The bar is built offstage, so no hook of its own changes the mana between a touch and its
    // check.
    bar = Offstage<ManaBar>("Energy Bar");
    orb = world.Spawn("Orb", {4, 4, 0});
    energy = orb->AddComponent<Energy>();
    energy->manaBar = bar;
  }
  ManaBar* bar = nullptr;
  Ref<GameObject> orb;
  Energy* energy = nullptr;
};

TEST_F(EnergyTest, AnOrbAddsThirtyWithoutALimitAndGoes) {
  struct Case { float before; float after; };
  // No frame runs between the touches, so the same orb can be taken three times before it is
  // removed. From 90 the sum is 120: it is kept whole, not cut back to 100.
  for (const Case c : {Case{0, 30}, Case{90, 120}, Case{100, 130}}) {
    bar->mana.manaAmount = c.before;
    energy->OnTriggerEnter(*playerCollider);
    EXPECT_FLOAT_EQ(bar->mana.manaAmount, c.after) << c.before;
  }
  RunFrames(1);
  EXPECT_TRUE(orb.IsMissing());
}

}  // namespace
}  // namespace tether::testing
