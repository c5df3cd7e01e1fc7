// The camera's follow and shake as components in a level.
#include <fstream>
#include <functional>

#include "unit/player/LevelFixture.h"
#include "camera/CameraFollow.h"

namespace tether {
namespace {

// Adds a CameraFollow to the level's camera, aimed at the character. Speed 1 covers the whole way
// in one frame, so the tests can compare positions exactly; the rectangle is x -50 to 100 and y -5
// to 5.
class CameraComponents : public testing::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    follow = camera->gameObject()->AddComponent<CameraFollow>();
    follow->playerPos = character;
    follow->speed = 1;
    follow->minX = -50;
    follow->maxX = 100;
    follow->minY = -5;
    follow->maxY = 5;
    Frame();  // starts everything
  }
  /// Where the camera goes in one frame with the character at x (the character stays put).
  Vec3 CameraAfterOneFrameWithCharacterAt(float x) {
    // The start depth of -10 makes following visible even for a tiny x, because a full follow step
    // brings z to 0.
    camera->transform().SetPosition({0, 0, -10});
    character->transform().SetPosition({x, 2});
    Frame(0);
    return camera->transform().position();
  }
  CameraFollow* follow = nullptr;
};

TEST_F(CameraComponents, FollowStartsPastTheLevelsStartLine) {
  // Level 11 follows strictly past x 0, while level 12 has its line somewhere between -32 and -31,
  // so both sides of each are tried.
  struct Case { int level; float x; bool follows; };
  for (const Case c : {Case{11, 0.0f, false}, Case{11, 0.01f, true}, Case{12, -31.0f, true},
                       Case{12, -32.0f, false}}) {
    testing::Facts(*world).level = c.level;
    const Vec3 cam = CameraAfterOneFrameWithCharacterAt(c.x);
    EXPECT_EQ(cam == (Vec3{0, 0, -10}), !c.follows) << "level " << c.level << " x " << c.x;
    if (c.follows) {
      EXPECT_EQ(cam, (Vec3{c.x, 2, 0})) << "level " << c.level << " x " << c.x;
    }
  }
}

TEST_F(CameraComponents, FollowStopsAtTheRectangle) {
  testing::Facts(*world).level = 3;
  // x 250 is cut to maxX 100, while y 2 lies inside the rectangle and passes unchanged.
  EXPECT_EQ(CameraAfterOneFrameWithCharacterAt(250), (Vec3{100, 2, 0}));
  follow->speed = 0;
  EXPECT_EQ(CameraAfterOneFrameWithCharacterAt(20), (Vec3{0, 0, -10}));
}

TEST_F(CameraComponents, ShakeOnlyKnocksTheCameraLeftAndDown) {
  // Follow would pull the camera in the same frames and hide the shake's own offset.
  follow->SetEnabled(false);
  shake->StartShake(1.0f, 0.5f);
  bool movedX = false, movedY = false;
  for (int i = 0; i < 50; ++i) {
    const Vec3 before = camera->transform().position();
    // Read before the frame, since the offset is checked against the power the shake had before
    // this frame faded it.
    const float power = shake->power();
    Frame();
    const Vec3 d = camera->transform().position() - before;
    EXPECT_TRUE(d.x == 0 || std::fabs(d.x + power) < 1e-5f) << "frame " << i << " dx " << d.x;
    EXPECT_TRUE(d.y == 0 || std::fabs(d.y + power) < 1e-5f) << "frame " << i << " dy " << d.y;
    // Standing still on an axis is allowed in a single frame, so these flags make sure that each
    // axis moved at least once over the 50 frames.
    movedX |= d.x < 0;
    movedY |= d.y < 0;
  }
  EXPECT_TRUE(movedX);
  EXPECT_TRUE(movedY);
}

TEST_F(CameraComponents, ShakeRunsOutAndStandsStillWhilePaused) {
  follow->SetEnabled(false);
  shake->StartShake(0.2f, 0.2f);
  world->clock().SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(shake->shakeTimeLeft(), 0.2f);
  EXPECT_FLOAT_EQ(shake->power(), 0.2f);
  world->clock().SetTimeScale(1);
  Frames(12);  // 0.2 s
  // Twelve float steps of 1/60 s need not sum to exactly 0.2, hence the small tolerance.
  EXPECT_LE(shake->shakeTimeLeft(), 1e-5f);
  const Vec3 rest = camera->transform().position();
  Frames(5);
  EXPECT_EQ(camera->transform().position(), rest);
}

TEST_F(CameraComponents, KeyKStartsTheTestShake) {
  world->input().QueueKey("K", true);
  // A frame of zero length handles the key without using up shake time, so the full 0.5 s and
  // power 1 can still be read.
  Frame(0);
  EXPECT_FLOAT_EQ(shake->shakeTimeLeft(), 0.5f);
  EXPECT_FLOAT_EQ(shake->power(), 1.0f);
}

}  // namespace
}  // namespace tether

namespace tether {
namespace {

// The follow speed is a fraction of the way per frame: the level base writes one the code
// uses as it is, not one it has to clamp.
TEST(CameraSceneData, TheLevelBaseFollowSpeedIsAFraction) {
  std::ifstream in(std::string(TETHER_TEST_ASSETS) + "/templates/Level.json");
  ASSERT_TRUE(in);
  const nlohmann::json level = nlohmann::json::parse(in);
  int found = 0;
  // A std::function, because the lambda has to call itself for the children. Objects without
  // components or children yield empty arrays and end the recursion.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array())) {
      if (c.value("type", "") != "CameraFollow") continue;
      ++found;
      // A missing speed reads as 0 and fails the next check.
      const float speed = c.value("speed", 0.0f);
      EXPECT_GT(speed, 0.0f);
      EXPECT_LE(speed, 1.0f);
    }
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  walk(level);
  // Without this count the test would pass on a template that has no CameraFollow at all.
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace tether
