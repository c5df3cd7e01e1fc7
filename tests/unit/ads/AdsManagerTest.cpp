// Rewarded videos in a level: the video button marks the level, a finished video doubles the
// level's coins once, and skipped, failed, duplicate and late reports grant nothing more.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "platform/ads/ScriptedAdService.h"
#include "platform/core/Services.h"
#include "platform/ui/Text.h"
#include "progress/GameDataFile.h"
#include "unit/progress/GameplayFlowSupport.h"

namespace tether {
namespace {

using testing::GameplayFlow;
using testing::kFrame;

class AdsInLevel : public GameplayFlow {
 protected:
  /// A level whose panel is showing, `coins` collected, with `managers` ad managers started.
  GameplayController* FinishedLevel(int coins, int managers = 1) {
    world->services().ads = std::make_unique<ScriptedAdService>();
    GameplayController* gc = Play(3);
    for (int i = 0; i < managers; ++i) ads.push_back(world->Spawn("Ads")->AddComponent<AdsManager>());
    gc->coins = coins;
    gc->LvlCompleted();
    Frames(30);
    return gc;
  }
  ScriptedAdService& Service() { return static_cast<ScriptedAdService&>(AdService::Of(*world)); }
  /// Ends the pending video with `result` and lets the game see it between two frames.
  void Report(ShowResult result, bool expectPending = true) {
    EXPECT_EQ(Service().EndShowing(result), expectPending);
    Service().DeliverReports();
    Frames(30);  // the doubling waits a quarter of a real second
  }
  bool Logged(LogLevel level, const std::string& text) const {
    for (const auto& line : Log::Lines()) {
      if (line.level == level && line.text == text) return true;
    }
    return false;
  }
  std::vector<AdsManager*> ads;
};

TEST_F(AdsInLevel, AFinishedVideoDoublesTheCoinsOnceEvenWhenEveryManagerHearsIt) {
  GameplayController* gc = FinishedLevel(7, 2);
  ASSERT_EQ(Service().listenerCount(), 2u);
  EXPECT_EQ(ads[0]->GooglePlay_ID, "");
  EXPECT_TRUE(ads[0]->TestMode) << "test mode unless a setting turns it off";
  EXPECT_TRUE(Service().IsInitialized());
  ads[0]->DisplayVideoAD();
  EXPECT_TRUE(gc->clicked);
  EXPECT_EQ(Service().shows, 1);
  Report(ShowResult::Finished);
  EXPECT_EQ(gc->coins, 14) << "two listeners, one showing: one doubling";
  EXPECT_TRUE(Logged(LogLevel::Info, "You Get A Reward"));
  EXPECT_EQ(Find<Text>("EndCoinsText")->text, "Coins: 14");

  // More videos on the same panel do not double again: 14 would grow into 32-bit wrapping.
  for (int i = 0; i < 3; ++i) {
    ads[1]->DisplayVideoAD();
    Report(ShowResult::Finished);
  }
  EXPECT_EQ(gc->coins, 14);
  EXPECT_FALSE(gc->clicked);
  gc->PerfectPanelDisable();
  EXPECT_EQ(holder->coins, 14);
  EXPECT_EQ(GameDataFile(data.path).Load()->getCoins(), 14);
}

TEST_F(AdsInLevel, SkippedFailedAndUnaskedReportsGrantNothingAndTheNextFinishedOneDoes) {
  GameplayController* gc = FinishedLevel(5);
  ads[0]->DisplayVideoAD();
  Report(ShowResult::Skipped);
  EXPECT_TRUE(Logged(LogLevel::Warning, "You DONT Get A Reward"));
  ads[0]->DisplayVideoAD();
  Report(ShowResult::Failed);
  EXPECT_TRUE(Logged(LogLevel::Warning, "The ad did not finish due to an error."));
  EXPECT_EQ(gc->coins, 5);
  EXPECT_TRUE(gc->clicked) << "the request stays open for the next video";
  Report(ShowResult::Finished, false);  // a script line with no video pending reaches no one
  EXPECT_EQ(gc->coins, 5);
  ads[0]->DisplayVideoAD();
  Report(ShowResult::Finished);
  EXPECT_EQ(gc->coins, 10);
}

TEST_F(AdsInLevel, AReportAfterTheCoinsWereBankedChangesNothing) {
  GameplayController* gc = FinishedLevel(6);
  ads[0]->DisplayVideoAD();
  gc->PerfectPanelDisable();  // continue pressed while the video was out
  Report(ShowResult::Finished);
  EXPECT_EQ(gc->coins, 6);
  EXPECT_EQ(holder->coins, 6);
}

TEST_F(AdsInLevel, ContinuePressedWhileTheDoublingWaitsStillBanksTheDoubledCoins) {
  GameplayController* gc = FinishedLevel(6);
  ads[0]->DisplayVideoAD();
  ASSERT_TRUE(Service().EndShowing(ShowResult::Finished));
  Service().DeliverReports();
  gc->PerfectPanelDisable();  // within the quarter second before the coins double
  EXPECT_EQ(holder->coins, 6);
  Frames(30);
  EXPECT_EQ(gc->coins, 12);
  EXPECT_EQ(holder->coins, 12);
  EXPECT_EQ(GameDataFile(data.path).Load()->getCoins(), 12);
}

TEST_F(AdsInLevel, AManagerOfAnUnloadedSceneHearsNothing) {
  FinishedLevel(4);
  AdsManager* old = ads[0];
  const std::weak_ptr<Object> oldMemory = old->weak_from_this();
  old->DisplayVideoAD();
  GameplayController* next = Play(4);  // the level is gone before the video reports
  world->Spawn("Ads")->AddComponent<AdsManager>();
  Frames(1);
  next->coins = 3;
  Report(ShowResult::Finished);
  EXPECT_TRUE(oldMemory.expired()) << "nothing kept the unloaded manager alive";
  EXPECT_EQ(Service().listenerCount(), 1u);
  EXPECT_EQ(next->coins, 3) << "the new level never asked for a video";
}

}  // namespace
}  // namespace tether
