// Enemies: a mega dash or the shield beats them and leaves a gift; anything else of the
// character dies on them.
#include "level_objects/Enemy.h"
#include "unit/level_objects/LevelObjectFixture.h"

namespace tether::testing {
namespace {

// Calls the enemy's trigger handler directly with the fixture's colliders, so no physics contact
// is needed, then reads the outcome from the character's flags, the lives, the camera shake and
// the spawned copies. The handler branches on the touching collider: the body's is judged by
// megaDash, the shield's uses up the shield. MakeEnemy must run a frame before the handler is
// called, because starting is what sets Enemy::instance. Removal is checked through a Ref after
// one more frame.
class EnemyTest : public LevelObjectFixture {
 protected:
  EnemyTest() {
    player->deathEffect = {"Burst"};
    shieldObject->SetActive(true);
  }
  Enemy* MakeEnemy(Vec3 at = {8, 0, 0}) {
    auto* enemy = world.Spawn("Enemy", at)->AddComponent<Enemy>();
    enemy->gift = {"Gift"};
    RunFrames(1);  // started: it is now Enemy::instance
    return enemy;
  }
};

TEST_F(EnemyTest, AMegaDashDestroysTheEnemyAndLeavesTheGiftBesideTheCharacter) {
  Ref<Enemy> enemy = MakeEnemy();
  player->megaDash = true;
  enemy->OnTriggerEnter(*playerCollider);

  EXPECT_FALSE(player->megaDash);
  EXPECT_EQ(controller->playerLives, 1) << "no death report";
  EXPECT_FLOAT_EQ(ShakeTime(), 0.4f);
  EXPECT_FLOAT_EQ(ShakePower(), 0.4f);
  ASSERT_EQ(Live("Burst").size(), 1u);
  ASSERT_EQ(Live("Gift").size(), 1u);
  // Both at the character (2, 3), not at the enemy (8, 0).
  EXPECT_EQ(Live("Burst")[0]->transform().position(), (Vec3{2, 3, 0}));
  // The gift lands 5 to the left of the character: 2 - 5 = -3, at the same height of 3.
  EXPECT_EQ(Live("Gift")[0]->transform().position(), (Vec3{-3, 3, 0}));
  RunFrames(1);
  EXPECT_TRUE(enemy.IsMissing());
}

TEST_F(EnemyTest, WithoutAMegaDashTheCharacterIsReportedDead) {
  Ref<Enemy> enemy = MakeEnemy();
  enemy->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(controller->playerLives, 0);
  EXPECT_TRUE(Live("Gift").empty());
  RunFrames(1);
  EXPECT_TRUE(enemy) << "the enemy stays";
}

TEST_F(EnemyTest, TheShieldIsUsedUpAndTheEnemyDestroyedWithItsGift) {
  Ref<Enemy> enemy = MakeEnemy();
  player->isShield = true;
  enemy->OnTriggerEnter(*shieldCollider);

  EXPECT_FALSE(player->isShield);
  EXPECT_FALSE(shieldObject->activeSelf());
  EXPECT_EQ(controller->playerLives, 1);
  // The shield hit shakes for 0.3 at power 0.3, less than the mega dash's 0.4, so these values
  // also tell which branch ran.
  EXPECT_FLOAT_EQ(ShakeTime(), 0.3f);
  EXPECT_FLOAT_EQ(ShakePower(), 0.3f);
  EXPECT_EQ(Live("Burst").size(), 1u);
  ASSERT_EQ(Live("Gift").size(), 1u);
  EXPECT_EQ(Live("Gift")[0]->transform().position(), (Vec3{-3, 3, 0}));
  RunFrames(1);
  EXPECT_TRUE(enemy.IsMissing());
}

TEST_F(EnemyTest, OtherTagsAreIgnored) {
  Ref<Enemy> enemy = MakeEnemy();
  player->megaDash = true;
  // The dash is armed, so a tag wrongly taken for the character would spend it and drop a gift.
  // Lower-case "shield" is in the list because case matters.
  for (const char* tag : {"Untagged", "Enemy", "Spike", "shield"}) enemy->OnTriggerEnter(Tagged(tag));
  EXPECT_TRUE(player->megaDash);
  EXPECT_EQ(controller->playerLives, 1);
  EXPECT_TRUE(Live("Gift").empty());
  RunFrames(1);
  EXPECT_TRUE(enemy);
}

TEST_F(EnemyTest, TheInstanceIsTheLastStartedEnemyEvenAfterItIsGone) {
  Enemy* first = MakeEnemy({5, 0, 0});
  Enemy* second = MakeEnemy({9, 0, 0});
  second->gift = {"Burst"};  // tell the two gifts apart
  EXPECT_TRUE(Enemy::instance.Is(second));
  (void)first;

  world.Destroy(second->gameObject());
  RunFrames(1);
  EXPECT_FALSE(Enemy::instance.Exists());
  // The last enemy's fields stay readable: asked through Last(), it still gives its gift.
  Enemy::instance.Last()->InstantiateGift();
  // InstantiateGift spawns the character's death effect as well as the gift. With the second
  // enemy's gift set to "Burst" both copies carry that name; had the first enemy answered, there
  // would be one "Burst" and one "Gift".
  EXPECT_EQ(Live("Burst").size(), 2u) << "the character's burst and the last enemy's gift";
  EXPECT_TRUE(Live("Gift").empty());
}

}  // namespace
}  // namespace tether::testing
