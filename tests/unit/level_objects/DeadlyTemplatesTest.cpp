// Every deadly template of the game, touched through real physics contacts by the character of
// the level base in a shipped level: with the shield up, one hit is absorbed and the character
// lives; without it, one life is lost. Each template carries the Hazard marker.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "player/Player.h"
#include "progress/GameplayController.h"
#include "progress/Hazard.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether::testing {
namespace {

struct Deadly {
  const char* templateName;
  Vec3 offset;  // from the character to the template's root, so that the deadly part overlaps it
};

// The hammer's head hangs 3.8 below its pivot, the blade starts on the rig's PointA (3 to the
// left) and the spikes' trigger sits 0.2 below their origin.
const Deadly kDeadly[] = {
    {"Spikes", {0, 0.2f, 0}},  {"Chain", {0, 0, 0}},      {"FallingSpike", {0, 0, 0}}, {"Bullet", {0, 0, 0}},
    {"Hammer", {0, 3.8f, 0}},  {"BladeRig", {3, 0, 0}},   {"Enemy", {0, 0, 0}},
};

class DeadlyTemplatesTest : public ::testing::TestWithParam<Deadly> {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    world = std::make_unique<World>(
        WorldSetup{std::make_shared<Assets>(TETHER_TEST_ASSETS), dataDir.path.string(), 3});
    world->LoadSceneNow("level01");
    RunFrames(2);  // everything has started
    player = Player::instance.Get();
    controller = GameplayController::instance.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(controller, nullptr);
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(1.0 / 60);
  }

  // The template placed on the character; a few frames of real contacts follow.
  GameObject* Touch() {
    const Deadly& d = GetParam();
    GameObject* hazard = world->Instantiate(d.templateName, player->transform().position() + d.offset);
    RunFrames(4);
    return hazard;
  }

  TempDirectory dataDir;
  std::unique_ptr<World> world;
  Player* player = nullptr;
  GameplayController* controller = nullptr;
};

TEST_P(DeadlyTemplatesTest, TheShieldAbsorbsExactlyOneHit) {
  player->isShield = true;
  player->shield->SetActive(true);
  Touch();
  EXPECT_EQ(controller->playerLives, 1) << "no life lost";
  ASSERT_TRUE(Player::instance.Exists()) << "the character lives";
  EXPECT_TRUE(player->gameObject()->activeInHierarchy());
  EXPECT_FALSE(player->isShield) << "the shield is used up";
  EXPECT_FALSE(player->shield->activeSelf());
}

TEST_P(DeadlyTemplatesTest, WithoutTheShieldOneLifeIsLost) {
  GameObject* hazard = Touch();
  ASSERT_NE(hazard, nullptr);
  EXPECT_NE(hazard->GetComponentInChildren<Hazard>(true), nullptr) << "the autopilot sees it by its marker";
  EXPECT_EQ(controller->playerLives, 0) << "one hit, one life";
  EXPECT_FALSE(Player::instance.Exists()) << "the character is gone";
}

INSTANTIATE_TEST_SUITE_P(EveryDeadlyTemplate, DeadlyTemplatesTest, ::testing::ValuesIn(kDeadly),
                         [](const ::testing::TestParamInfo<Deadly>& info) { return std::string(info.param.templateName); });

}  // namespace
}  // namespace tether::testing
