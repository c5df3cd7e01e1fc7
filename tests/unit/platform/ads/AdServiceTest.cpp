// The rewarded-video service contract: reports wait for the delivery between frames, listeners
// are held weakly, and both backends answer every showing with one OnAdFinished: the scripted
// one when a script ends it, the desktop stand-in when its panel is closed or runs out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/LocalVideoAdService.h"
#include "platform/ads/ScriptedAdService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/DataError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "unit/platform/core/CoreTestSupport.h"

namespace tether {
namespace {

// Writes down every report it gets, as "kind:text".
class Recorder final : public Component, public AdListener {
 public:
  // Kept in delivery order, so tests can compare whole sequences; some clear it to look at the
  // later reports alone.
  std::vector<std::string> seen;
  void OnAdReady(const std::string& p) override { seen.push_back("ready:" + p); }
  void OnAdError(const std::string& m) override { seen.push_back("error:" + m); }
  void OnAdStarted(const std::string& p) override { seen.push_back("started:" + p); }
  void OnAdFinished(const std::string& p, ShowResult r) override {
    // The enum value serves as an index into its names, giving for example
    // "finished:rewardedVideo:skipped".
    seen.push_back("finished:" + p + ":" + std::string(EnumNames<ShowResult>::names[static_cast<int>(r)]));
  }
};

class AdServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  Recorder* Listener(const char* name) {
    Recorder* r = world.Spawn(name)->AddComponent<Recorder>();
    // A Recorder is both a Component and an AdListener, so the same object serves for both
    // arguments.
    ads.AddListener(*r, *r);
    return r;
  }
  World world;
  ScriptedAdService ads;
};

TEST_F(AdServiceTest, ReportsWaitForTheDeliveryAndReachOnlyLiveListenersOnce) {
  Recorder* first = Listener("First");
  Recorder* second = Listener("Second");
  ads.AddListener(*first, *first);  // registering twice does not report twice
  // Initialize and Show each queue one report, and a single delivery hands out both in that order.
  ads.Initialize("id", true);
  ads.Show("rewardedVideo");
  EXPECT_TRUE(first->seen.empty()) << "nothing is reported from inside the frame that asked";
  ads.DeliverReports();
  const std::vector<std::string> expected{"ready:rewardedVideo", "started:rewardedVideo"};
  EXPECT_EQ(first->seen, expected);
  EXPECT_EQ(second->seen, expected);

  // The second listener's scene object goes (its scene unloaded, say): a later report for the
  // showing must not reach it, and the service forgets it.
  const std::weak_ptr<Object> gone = second->weak_from_this();
  // Destroy is followed by a frame so that the object is really gone before the showing ends. From
  // here on the raw pointer must not be used; only the weak one is.
  world.Destroy(second->gameObject());
  world.RunFrame(testing::kFrame);
  ASSERT_TRUE(ads.EndShowing(ShowResult::Finished));
  ads.DeliverReports();
  EXPECT_EQ(first->seen, (std::vector<std::string>{"ready:rewardedVideo", "started:rewardedVideo",
                                                   "finished:rewardedVideo:finished", "ready:rewardedVideo"}))
      << "the finished report, then the next video is ready";
  // The first listener was registered twice, so a count of 1 shows both that the duplicate was not
  // stored and that the destroyed one was dropped.
  EXPECT_EQ(ads.listenerCount(), 1u);
  EXPECT_TRUE(gone.expired()) << "the service holds no strong reference to a listener";
}

// A listener that asks for the next video while it hears about the last one.
class Asker final : public Component, public AdListener {
 public:
  // Must be set before the first delivery, because OnAdFinished uses it unchecked.
  AdService* ads = nullptr;
  int finished = 0;
  void OnAdReady(const std::string&) override {}
  void OnAdError(const std::string&) override {}
  void OnAdStarted(const std::string&) override {}
  void OnAdFinished(const std::string& p, ShowResult) override {
    // Asks on the first finish only, so later finishes do not start a chain of requests.
    if (++finished == 1) ads->Show(p);
  }
};

// Walks one service through its states: not initialised, ready, one showing pending with a second
// refused, ended, and finally asked again from inside a delivery.
TEST_F(AdServiceTest, ScriptedShowingsFailUntilStartedAndWhileOneIsPending) {
  Recorder* r = Listener("R");
  ads.Show("rewardedVideo");
  ads.DeliverReports();
  EXPECT_EQ(r->seen, std::vector<std::string>{"finished:rewardedVideo:failed"}) << "not initialised yet";
  EXPECT_FALSE(ads.EndShowing(ShowResult::Finished)) << "a failed request leaves nothing pending";

  ads.Initialize("id", true);
  ads.Initialize("other", false);  // once only
  EXPECT_EQ(ads.gameId(), "id");
  EXPECT_TRUE(ads.IsReady("rewardedVideo"));
  ads.Show("rewardedVideo");
  ads.Show("rewardedVideo");  // a second request while the first plays fails by itself
  EXPECT_FALSE(ads.IsReady("rewardedVideo"));
  // Drops the failure from before Initialize. The reports queued since then are still undelivered,
  // so none of them is lost.
  r->seen.clear();
  ads.DeliverReports();
  // The refused request gets its own finished line, while the first showing stays pending and can
  // still be ended below.
  EXPECT_EQ(r->seen, (std::vector<std::string>{"ready:rewardedVideo", "started:rewardedVideo",
                                               "finished:rewardedVideo:failed"}));
  EXPECT_TRUE(ads.EndShowing(ShowResult::Skipped));
  EXPECT_FALSE(ads.EndShowing(ShowResult::Finished)) << "a late or duplicate script line finds nothing pending";

  // Reports made while delivering wait for the next delivery.
  Asker* asker = world.Spawn("Asker")->AddComponent<Asker>();
  asker->ads = &ads;
  ads.AddListener(*asker, *asker);
  // The asker was added after the showing ended but before this delivery, and still hears of it: a
  // report goes to those registered when it is delivered. Its Show is accepted at once, yet the
  // started report stays queued.
  ads.DeliverReports();
  EXPECT_EQ(asker->finished, 1);
  EXPECT_EQ(ads.pendingReports(), 1u) << "the new showing's start waits";
  EXPECT_TRUE(ads.pending().has_value());
}

TEST_F(AdServiceTest, SettingsComeFromTheProjectAndBadOnesNameTheKey) {
  testing::ScratchAssets assets;
  assets.Write(
      "project.json",
      {{"scenes", {"a"}}, {"ads", {{"gameId", "g-1"}, {"testMode", false}, {"videoSeconds", 3}, {"offline", true}}}});
  const AdSettings s = AdSettings::FromProject(*assets.Load());
  EXPECT_EQ(s.gameId, "g-1");
  EXPECT_FALSE(s.testMode);
  EXPECT_DOUBLE_EQ(s.videoSeconds, 3);
  EXPECT_DOUBLE_EQ(s.loadSeconds, 1) << "a key left out keeps its default";
  EXPECT_TRUE(s.offline);
  EXPECT_TRUE(AdSettings::FromProject(Assets("")).testMode) << "test mode is on unless a setting turns it off";

  // One case each for an unknown key (gameID differs from gameId only in case), a wrong type and a
  // value out of range. Each object holds a single key, so its first key is the one the error must
  // name.
  for (const nlohmann::json& bad :
       {nlohmann::json{{"gameID", "x"}}, nlohmann::json{{"testMode", "yes"}}, nlohmann::json{{"videoSeconds", -1}}}) {
    assets.Write("project.json", {{"scenes", {"a"}}, {"ads", bad}});
    try {
      AdSettings::FromProject(*assets.Load());
      // Reached only if nothing was thrown; the loop then goes on to the other cases.
      ADD_FAILURE() << "accepted " << bad.dump();
    } catch (const DataError& e) {
      EXPECT_EQ(e.location.field, bad.begin().key());
      EXPECT_EQ(e.location.component, "ads");
    }
  }
}

// --- The desktop stand-in -------------------------------------------------------------------------

class LocalVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // A fixed screen size makes pointer positions predictable: the button centre is in screen
    // coordinates, and {960, 540} is the middle of the screen.
    Canvas::SetScreenSize({1920, 1080});
    listener = world.Spawn("Listener")->AddComponent<Recorder>();
  }
  // Replaces any service made earlier, so references from a previous call become invalid. The
  // listener is registered again because each service keeps its own list.
  LocalVideoAdService& Make(AdSettings s) {
    ads = std::make_unique<LocalVideoAdService>(world, s);
    ads->AddListener(*listener, *listener);
    return *ads;
  }
  /// One pass of the app's loop: the service between frames, then a frame of the world.
  void Step(double seconds) {
    // Advance comes first so that whatever it reports is delivered in the same step. IsShowing is
    // asked afterwards: during a video the world gets a frame of zero length, which still
    // processes input, and the step that ends the video already gives the world its full time.
    ads->Advance(seconds);
    ads->DeliverReports();
    world.RunFrame(ads->IsShowing() ? 0.0 : seconds);
  }
  // Looked up afresh on each call because the panel comes and goes; null means that no panel is
  // up.
  GameObject* Panel() const { return world.Find(LocalVideoAdService::kPanelName); }
  // Needs a video on screen, since the button is dereferenced without a check.
  Vec2 CloseButtonCentre() const {
    return world.Find(LocalVideoAdService::kCloseButtonName)->GetComponent<RectTransform>()->ScreenRect().center();
  }

  // Declared before the service, which is built on it, so the service is destroyed first.
  World world;
  Recorder* listener = nullptr;
  std::unique_ptr<LocalVideoAdService> ads;
  AdSettings settings{.gameId = "g", .testMode = true, .videoSeconds = 2.0, .loadSeconds = 0.5, .offline = false};
};

TEST_F(LocalVideoTest, AVideoWatchedToTheEndFinishesAndClosingItEarlySkipsIt) {
  LocalVideoAdService& local = Make(settings);
  local.Initialize("g", true);
  local.Show("rewardedVideo");  // still loading: this one fails
  Step(0.25);
  EXPECT_EQ(listener->seen, std::vector<std::string>{"finished:rewardedVideo:failed"});
  // 0.25 + 0.3 = 0.55 s, just past the 0.5 s of loading.
  Step(0.3);
  EXPECT_EQ(listener->seen.back(), "ready:rewardedVideo");
  ASSERT_TRUE(local.IsReady("rewardedVideo"));

  local.Show("rewardedVideo");
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(local.IsShowing());
  Step(0.5);
  EXPECT_EQ(listener->seen.back(), "started:rewardedVideo");
  const Text* countdown = world.Find("Countdown")->GetComponent<Text>();
  // The countdown rounds up: after 0.5 s of a 2 s video, 1.5 s are left and it shows 2. Five more
  // quarter seconds leave 0.25 s, shown as 1, and the last 0.3 s passes the end.
  EXPECT_EQ(countdown->text, "Reward in 2 s");
  EXPECT_NE(world.Find("StandIn"), nullptr) << "the panel says that it stands in for an ad network";
  EXPECT_NE(world.Find("TestMode"), nullptr);
  for (int i = 0; i < 5; ++i) Step(0.25);
  EXPECT_EQ(countdown->text, "Reward in 1 s");
  EXPECT_TRUE(local.IsShowing());
  Step(0.3);
  EXPECT_FALSE(local.IsShowing());
  EXPECT_EQ(listener->seen.back(), "finished:rewardedVideo:finished");
  EXPECT_EQ(Panel(), nullptr) << "the panel is gone once the video ends";

  // The next video loads, then its close button is pressed and released before the end.
  Step(0.6);
  ASSERT_TRUE(local.IsReady("rewardedVideo"));
  local.Show("rewardedVideo");
  Step(0.1);
  const Vec2 close = CloseButtonCentre();
  // The pointer event is only queued here and takes effect in the world frame of the next Step.
  // Press and release get a step each, so the state between them can be checked.
  world.input().QueuePointer(true, close);
  Step(0.1);
  EXPECT_TRUE(local.IsShowing()) << "a press alone does not close it";
  world.input().QueuePointer(false, close);
  Step(0.1);
  EXPECT_FALSE(local.IsShowing());
  EXPECT_EQ(listener->seen.back(), "finished:rewardedVideo:skipped");
  EXPECT_FALSE(world.input().GetMouseButtonUp()) << "the game never saw the clicks meant for the panel";
}

TEST_F(LocalVideoTest, PointerOutsideTheCloseButtonAndScriptsAreHandledByThePanel) {
  LocalVideoAdService& local = Make(settings);
  local.Initialize("g", false);
  Step(0.6);
  local.Show("rewardedVideo");
  EXPECT_EQ(world.Find("TestMode"), nullptr) << "no test-mode label outside test mode";
  world.input().QueuePointer(true, {960, 540});
  Step(0.1);
  EXPECT_FALSE(world.input().GetMouseButtonDown()) << "a tap on the video does not reach the game";
  world.input().QueuePointer(false, CloseButtonCentre());
  Step(0.1);
  EXPECT_TRUE(local.IsShowing()) << "a release on the button after a press elsewhere does not close it";
  // A script can end this service's showing just as it does the scripted one's; the second call
  // finds nothing left to end and returns false.
  EXPECT_TRUE(local.EndShowing(ShowResult::Finished));
  EXPECT_FALSE(local.EndShowing(ShowResult::Finished));
  Step(0.1);
  EXPECT_EQ(listener->seen.back(), "finished:rewardedVideo:finished");
}

TEST_F(LocalVideoTest, AnOfflineOrUnidentifiedServiceFailsEveryShowing) {
  struct Case {
    const char* what;
    bool offline;
    std::string gameId;
  };
  for (const Case& c : {Case{"offline", true, "g"}, Case{"no game identifier", false, ""}}) {
    // Each case changes its own copy, so the offline flag of the first does not carry over into
    // the second.
    AdSettings s = settings;
    s.offline = c.offline;
    listener->seen.clear();
    LocalVideoAdService& local = Make(s);
    local.Initialize(c.gameId, true);
    // Twice the loading time, so a service that is still not initialised has failed and is not
    // merely loading.
    Step(1.0);
    EXPECT_FALSE(local.IsInitialized()) << c.what;
    local.Show("rewardedVideo");
    EXPECT_FALSE(local.IsShowing()) << c.what;
    Step(0.1);
    // Exactly two reports: one error, not repeated by later steps, and one failed finish for the
    // request. Asserted because both are indexed below.
    ASSERT_EQ(listener->seen.size(), 2u) << c.what;
    // rfind from position 0 tests for a prefix, which leaves the wording of the message free.
    EXPECT_EQ(listener->seen[0].rfind("error:", 0), 0u) << c.what;
    EXPECT_EQ(listener->seen[1], "finished:rewardedVideo:failed") << c.what;
  }
}

}  // namespace
}  // namespace tether
