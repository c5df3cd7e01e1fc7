// What a scene says about its level, as the shipped scenes say it, and what a scene without
// facts reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "grapple/grapplinggun.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/LevelFacts.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

// One world serves all loads of a test, so each scene has to replace the facts of the one before.
// Members are built in order and destroyed in reverse: the world needs the assets and directory
// first and is gone before the directory.
class LevelFactsOfScenes : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void Load(const std::string& scene) {
    world->LoadSceneNow(scene);
    world->RunFrame(1.0 / 60);  // the hook starts
  }
  std::shared_ptr<Assets> assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  TempDirectory data;
  std::unique_ptr<World> world = std::make_unique<World>(WorldSetup{assets, data.path.string(), 1});
};

TEST_F(LevelFactsOfScenes, EveryShippedLevelSaysItsNumberTutorialAndBreakingHinges) {
  const std::vector<std::string>& scenes = assets->project().scenes;
  // Scene 0 is not a level, so the index of a scene from 1 to 32 is also its level number.
  ASSERT_EQ(scenes.size(), 33u);
  for (int n = 1; n <= 32; ++n) {
    Load(scenes[static_cast<std::size_t>(n)]);
    EXPECT_EQ(LevelFacts::Number(), n) << scenes[static_cast<std::size_t>(n)];
    EXPECT_EQ(LevelFacts::Tutorial(), n == 1) << "level " << n;
    EXPECT_EQ(LevelFacts::HingesBreak(), n >= 26) << "level " << n;
    // An assertion rather than an expectation, because the next line dereferences the instance.
    ASSERT_TRUE(grapplinggun::instance) << "level " << n;
    EXPECT_EQ(grapplinggun::instance->Level, n) << "the hook shows the level's number";
  }
}

TEST_F(LevelFactsOfScenes, TheMenuAfterALevelIsNoLevel) {
  Load("level01");
  // Makes sure there were facts to clear; otherwise the checks after the menu loads would prove
  // nothing.
  ASSERT_TRUE(LevelFacts::Tutorial());
  Load("menu");
  EXPECT_EQ(LevelFacts::Number(), 0);
  EXPECT_FALSE(LevelFacts::Tutorial()) << "the last level's facts linger";
  EXPECT_FALSE(LevelFacts::HingesBreak());
}

}  // namespace
}  // namespace tether
