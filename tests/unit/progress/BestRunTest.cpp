// The best run through the level flow: the recorder keeps a finish only when it is faster, the
// ghost replays the kept run and drops one of another level file, the setting and a
// demonstration hide it; and the deaths in a row that bring the "Show me" offer.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Demonstration.h"
#include "platform/system/Preferences.h"
#include "player/Player.h"
#include "progress/BestRunFile.h"
#include "progress/LevelUnlocks.h"
#include "progress/RunRecorder.h"
#include "ui/PlayerSettings.h"
#include "unit/progress/GameplayFlowSupport.h"

namespace tether {
namespace {

using testing::kFrame;

class BestRun : public testing::GameplayFlow {
 protected:
  void SetUp() override {
    GameplayFlow::SetUp();
    for (int level : {1, 2, 3}) {
      nlohmann::json scene = testing::LevelScene(level);
      auto& controller = scene["objects"][0];
      controller["components"][0].update(
          {{"deathPanel", "DeathPanel"}, {"pauseShowMeButton", "PauseShowMe"}, {"demoBanner", "DemoBanner"}});
      controller["components"].push_back({{"type", "RunRecorder"}, {"sampleSeconds", 0.05}});
      scene["objects"].push_back(
          {{"name", "Ghost"},
           {"components", {{{"type", "SpriteRenderer"}}, {{"type", "BestRunGhost"}, {"sprite", "Ghost"}}}}});
      for (const char* hidden : {"DeathPanel", "PauseShowMe", "DemoBanner"}) {
        scene["objects"].push_back({{"name", hidden}, {"active", false}});
      }
      Write("scenes/level" + std::to_string(level) + ".json", scene);
    }
  }

  /// Runs the level's character at `speed` m/s for `seconds`, then reaches the finish.
  void RunAndFinish(int level, float speed, double seconds) {
    GameplayController* gc = Play(level);
    ASSERT_NE(gc, nullptr);
    RunFor(speed, seconds);
    gc->LvlCompleted();
    Frames(1);
  }
  void RunFor(float speed, double seconds) {
    Player* character = Player::instance.Get();
    ASSERT_NE(character, nullptr);
    const Vec3 start = character->transform().position();
    for (int f = 1; f * kFrame <= seconds + 1e-9; ++f) {
      character->transform().SetPosition(start + Vec3{speed * static_cast<float>(f * kFrame), 0, 0});
      world->RunFrame(kFrame);
    }
  }
  BestRunFile File(int level) const { return *BestRunFile::For(data.path, "level" + std::to_string(level)); }
  std::optional<RunRecording> Kept(int level) const { return File(level).Read().recording; }
  GameObject* Ghost() const { return Named("Ghost"); }
};

TEST_F(BestRun, OnlyAFasterFinishReplacesTheKeptRun) {
  RunAndFinish(1, 6, 2.0);
  auto first = Kept(1);
  ASSERT_TRUE(first) << "a first finish is kept";
  EXPECT_NEAR(first->finishSeconds, 2.0, 2 * kFrame);
  ASSERT_GE(first->samples.size(), 40u);
  EXPECT_NEAR(first->samples[40].position.x - first->samples[20].position.x, 6.0f, 0.02f) << "1 s at 6 m/s";

  RunAndFinish(1, 3, 3.0);
  EXPECT_NEAR(Kept(1)->finishSeconds, 2.0, 2 * kFrame) << "a slower finish leaves the kept run";
  RunAndFinish(1, 12, 1.0);
  EXPECT_NEAR(Kept(1)->finishSeconds, 1.0, 2 * kFrame) << "a faster one replaces it";

  // An attempt that ends in a death keeps nothing; neither does a demonstration's finish.
  Play(1);
  RunFor(30, 0.3);
  GameplayController::instance->PlayerDied();
  Frames(120);
  Demonstration::Of(*world).available = true;
  ASSERT_TRUE(Demonstration::Of(*world).Start());
  RunAndFinish(1, 30, 0.5);
  EXPECT_NEAR(Kept(1)->finishSeconds, 1.0, 2 * kFrame);
  EXPECT_FALSE(Ghost()->activeSelf()) << "no ghost during a demonstration";
}

TEST_F(BestRun, TheGhostRunsTheKeptPathAndTheSettingHidesIt) {
  RunAndFinish(2, 6, 2.0);
  const RunRecording kept = *Kept(2);
  Play(2);
  ASSERT_TRUE(Ghost()->activeSelf());
  RunFor(0, 1.0);  // the character waits; the ghost runs on
  EXPECT_NEAR(Ghost()->transform().position().x, kept.At(1.0 + kFrame).position.x, 0.02f);
  EXPECT_NEAR(Ghost()->transform().position().x - kept.samples[0].position.x, 6.0f, 0.15f);

  PlayerSettings settings = PlayerSettings::Of(*world);
  settings.bestRunGhost = false;
  settings.Write(LevelUnlocks::Store(*world));
  Play(2);
  EXPECT_FALSE(Ghost()->activeSelf());
  EXPECT_TRUE(Kept(2)) << "switching the ghost off keeps the run";
}

TEST_F(BestRun, ARunOfAnotherLevelFileIsDroppedNotReplayed) {
  RunRecording old;
  old.levelHash = 1;  // no level file hashes to this
  old.finishSeconds = 0.1f;
  old.samples = {{{100, 100}, 0, false}, {{200, 100}, 0, false}};
  ASSERT_TRUE(File(3).Save(old));
  Play(3);
  EXPECT_FALSE(Ghost()->activeSelf());
  EXPECT_FALSE(std::filesystem::exists(File(3).Path()));
  // A damaged file is not shown either, and the next finish replaces it.
  const std::uint8_t junk[] = {1, 2, 3};
  ASSERT_TRUE(WriteFileAtomically(File(3).Path(), junk));
  RunAndFinish(3, 6, 5.0);
  ASSERT_TRUE(Kept(3));
  EXPECT_NEAR(Kept(3)->finishSeconds, 5.0, 2 * kFrame) << "slower than the dropped run, yet kept";
}

TEST_F(BestRun, ThreeDeathsInARowOfferTheDemonstration) {
  Demonstration& demo = Demonstration::Of(*world);
  demo.available = true;
  auto die = [&] {
    GameplayController* gc = GameplayController::instance.Get();
    gc->PlayerDied();
    gc->PlayerDied();  // a hit reported twice is one death
    const std::uint64_t loads = world->sceneLoads();
    const bool reloaded = SecondsUntil([&] { return world->sceneLoads() != loads; }, 3) >= 0;
    Frames(1);
    return reloaded;
  };
  Play(2);
  EXPECT_TRUE(die());
  EXPECT_TRUE(die());
  EXPECT_EQ(holder->deathStreak.On("level2"), 2);
  EXPECT_FALSE(Named("DeathPanel")->activeSelf());
  GameplayController::instance->PauseGame();
  EXPECT_FALSE(Named("PauseShowMe")->activeSelf()) << "no offer before the third death";
  GameplayController::instance->ResumeGame();

  EXPECT_FALSE(die()) << "the third death waits on the death panel";
  EXPECT_TRUE(Named("DeathPanel")->activeSelf());
  GameplayController::instance->PauseGame();
  EXPECT_TRUE(Named("PauseShowMe")->activeSelf());
  GameplayController::instance->ResumeGame();

  // "Show me": the level starts again, marked, played by the pilot; nothing it earns is kept.
  const int coinsBefore = holder->coins;
  GameplayController::instance->ShowMe();
  Frames(2);
  EXPECT_TRUE(demo.active);
  EXPECT_TRUE(GameplayController::instance->demonstration);
  EXPECT_TRUE(Named("DemoBanner")->activeSelf());
  GameplayController::instance->coins = 9;
  GameplayController::instance->LvlCompleted();
  EXPECT_NE(SecondsUntil([&] { return !demo.active; }, 3), -1) << "the finish ends the demonstration";
  Frames(2);
  EXPECT_FALSE(GameplayController::instance->demonstration);
  EXPECT_FALSE(Named("DemoBanner")->activeSelf());
  EXPECT_EQ(holder->coins, coinsBefore);
  EXPECT_EQ(holder->deathStreak.On("level2"), 3) << "the offer stays for the next death";

  // A tap during a demonstration hands the level back at once.
  GameplayController::instance->ShowMe();
  Frames(2);
  demo.interrupted = true;
  Frames(2);
  EXPECT_FALSE(demo.active);

  // A death elsewhere starts a new count; a finish clears it.
  Play(3);
  EXPECT_TRUE(die());
  EXPECT_EQ(holder->deathStreak.On("level3"), 1);
  EXPECT_EQ(holder->deathStreak.On("level2"), 0);
  GameplayController::instance->LvlCompleted();
  EXPECT_EQ(holder->deathStreak.On("level3"), 0);
}

TEST_F(BestRun, WithoutAPilotNoOfferIsMadeAndDeathsReloadAsBefore) {
  Play(2);
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t loads = world->sceneLoads();
    GameplayController::instance->PlayerDied();
    EXPECT_NE(SecondsUntil([&] { return world->sceneLoads() != loads; }, 3), -1) << "death " << i + 1;
    Frames(1);
  }
  EXPECT_FALSE(Named("DeathPanel")->activeSelf());
}

}  // namespace
}  // namespace tether
