// Side walls turn the character: facing (the sprite's flip) and running direction together.
#include "level_objects/LeftCollider.h"
#include "level_objects/RightCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "unit/level_objects/LevelObjectFixture.h"

namespace tether::testing {
namespace {

class SideWallsTest : public LevelObjectFixture {
 protected:
  SideWallsTest() {
    GameObject* sprite = world.Spawn("Sprite");
    sr = sprite->AddComponent<SpriteRenderer>();
    // The wall that turns the character left, and the one that turns it back; the scene
    // shows the first and keeps the second hidden until the first is touched.
    turnLeftWall = world.Spawn("Turn Left Wall");
    turnRightWall = world.Spawn("Turn Right Wall");
    leftCollider = turnLeftWall->AddComponent<LeftCollider>();
    rightCollider = turnRightWall->AddComponent<RightCollider>();
    leftCollider->right = turnRightWall;
    rightCollider->left = turnLeftWall;
    turnRightWall->SetActive(false);
    player->right = true;
    player->left = false;
    RunFrames(1);  // the shown wall starts and finds the sprite
  }
  SpriteRenderer* sr = nullptr;
  GameObject* turnLeftWall = nullptr;
  GameObject* turnRightWall = nullptr;
  LeftCollider* leftCollider = nullptr;
  RightCollider* rightCollider = nullptr;
};

TEST_F(SideWallsTest, EachWallFindsTheCharactersSpriteWhenItStarts) {
  EXPECT_TRUE(leftCollider->sr == sr);
  EXPECT_FALSE(rightCollider->sr) << "hidden walls have not started";
  leftCollider->OnTriggerEnter(*playerCollider);
  RunFrames(1);
  EXPECT_TRUE(rightCollider->sr == sr);
}

TEST_F(SideWallsTest, EachWallSetsFacingAndDirectionAndShowsTheOtherWall) {
  struct Step { bool touchLeftCollider; bool flipped; bool right; bool left; };
  // Touching a wall twice is the same as once; the other wall undoes all three.
  const Step steps[] = {
      {true, true, false, true},
      {true, true, false, true},
      {false, false, true, false},
      {false, false, true, false},
      {true, true, false, true},
  };
  for (const auto& s : steps) {
    if (s.touchLeftCollider) {
      leftCollider->OnTriggerEnter(*playerCollider);
      EXPECT_TRUE(turnRightWall->activeSelf()) << "shows its `right` wall";
    } else {
      rightCollider->OnTriggerEnter(*playerCollider);
      EXPECT_TRUE(turnLeftWall->activeSelf()) << "shows its `left` wall";
    }
    EXPECT_EQ(sr->flipX, s.flipped);
    EXPECT_EQ(player->right, s.right);
    EXPECT_EQ(player->left, s.left);
    RunFrames(1);
  }
  EXPECT_TRUE(turnLeftWall->activeSelf() && turnRightWall->activeSelf()) << "a touched wall stays";
}

TEST_F(SideWallsTest, OtherTagsHaveNoEffect) {
  for (const char* tag : {"Shield", "Enemy", "Untagged"}) leftCollider->OnTriggerEnter(Tagged(tag));
  EXPECT_FALSE(sr->flipX);
  EXPECT_TRUE(player->right);
  EXPECT_FALSE(player->left);
  EXPECT_FALSE(turnRightWall->activeSelf());
}

}  // namespace
}  // namespace tether::testing
