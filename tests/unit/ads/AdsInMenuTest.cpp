// Rewarded videos in the shipped main menu: a video watched to the end from the video button adds
// 30 coins, saves and plays the reward sound once, however many managers hear the report; a
// skipped one adds nothing and leaves the request open; a report nobody asked for adds nothing.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "platform/ads/ScriptedAdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Services.h"
#include "progress/GameDataFile.h"
#include "unit/ui/MenuFixture.h"

namespace tether {
namespace {

class AdsInMenu : public testing::MenuFixture {
 protected:
  void Open(int coins) {
    MakeWorld().services().ads = std::make_unique<ScriptedAdService>();
    OpenMenu();
    holder->coins = coins;
    Frames(1);
  }
  ScriptedAdService& Service() { return static_cast<ScriptedAdService&>(AdService::Of(*world)); }
  void Report(ShowResult result) {
    EXPECT_TRUE(Service().EndShowing(result));
    Service().DeliverReports();
    Frames(1);
  }
  int SavedCoins() const { return GameDataFile(data.path).Load()->getCoins(); }
};

TEST_F(AdsInMenu, AWatchedVideoAddsThirtyCoinsOnceAndSaves) {
  Open(100);
  // A second manager hears the same showing (as a manager of another scene would).
  world->Spawn("Second ads")->AddComponent<AdsManager>();
  Frames(1);
  ASSERT_EQ(Service().listenerCount(), 2u);
  Click("VideoButton");
  EXPECT_TRUE(menu->rewardClicked);
  ASSERT_TRUE(Service().pending().has_value());
  Report(ShowResult::Finished);
  EXPECT_EQ(holder->coins, 130);
  EXPECT_EQ(SavedCoins(), 130);
  EXPECT_FALSE(menu->rewardClicked);
  EXPECT_EQ(Find<AudioSource>("AdSound")->plays, 1);
  EXPECT_EQ(Find<AdsManager>("Second ads")->GooglePlay_ID, "local-stand-in")
      << "the identifier is the project's setting";
}

TEST_F(AdsInMenu, SkippedOrFailedAddNothingAndTheNextFinishedVideoPays) {
  Open(40);
  Click("VideoButton");
  Report(ShowResult::Skipped);
  Click("VideoButton");
  Report(ShowResult::Failed);
  EXPECT_EQ(holder->coins, 40);
  EXPECT_TRUE(menu->rewardClicked);
  EXPECT_EQ(Find<AudioSource>("AdSound")->plays, 0);
  Service().Show("rewardedVideo");  // the next video, however it was asked for
  Report(ShowResult::Finished);
  EXPECT_EQ(holder->coins, 70);
  Service().Show("rewardedVideo");  // and one nobody pressed the button for
  Report(ShowResult::Finished);
  EXPECT_EQ(holder->coins, 70);
  EXPECT_EQ(SavedCoins(), 70);
}

}  // namespace
}  // namespace tether
