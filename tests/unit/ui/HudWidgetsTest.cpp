// The HUD widgets: the coin fly pool, the level progress bar, the one music player with its
// slow-motion pitch and the level's title caption.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/HudRules.h"
#include "ui/LevelTitle.h"
#include "ui/MusicManager.h"
#include "ui/ProgressBarLevel.h"
#include "ui/UIAnimation.h"
#include "unit/platform/core/CoreTestSupport.h"

namespace tether {
namespace {

using testing::kFrame;

// Builds one scene object as JSON. The keys in extra, such as children or position, are merged on
// top and would replace name or components if they had the same key.
nlohmann::json Object(const std::string& name, nlohmann::json components,
                      nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json o{{"name", name}, {"components", std::move(components)}};
  o.update(extra);
  return o;
}

const nlohmann::json kTick = nlohmann::json::parse(R"({"peak": 0.6, "layers": [{"wave": "sine", "freq": 880,
  "duration": 0.05, "envelope": {"attack": 0.001, "decay": 0.02, "sustain": 0.3, "release": 0.02}}]})");

// Each test writes its scenes into a scratch asset folder and runs them in a real World, frame by
// frame. SetUp writes the shared sound and coin template, Start loads a scene, and Frames moves
// time on.
class HudWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Screen size is set on the Canvas class, not on a world, so it is fixed here before a test
    // builds its canvas.
    Canvas::SetScreenSize({1920, 1080});
    std::filesystem::create_directories(assets.root() / "sounds");
    assets.Write("sounds/tick.json", kTick);
    assets.Write("templates/FlyingCoin.json",
                 Object("FlyingCoin", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}},
                                       {{"type", "Image"}}}));
  }
  // Writes the objects as the scene "first", loads it and runs one frame, so the components have
  // started when a test gets the world. That frame also counts towards timings.
  World& Start(const nlohmann::json& objects) {
    assets.Write("scenes/first.json", {{"objects", objects}});
    world = std::make_unique<World>(WorldSetup{assets.Load(), ""});
    // The null device has to be in place before the scene loads, because a source with playOnAwake
    // may play during the load or the first frame. Its history is what the music test counts.
    world->services().audio = CreateNullAudioDevice();
    world->LoadSceneNow("first");
    world->RunFrame(kFrame);
    return *world;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
  }
  // Gives null both for a missing object and for a missing component. It goes through World::Find,
  // so an inactive object is not found either.
  template <class T>
  T* Find(const char* name) const {
    GameObject* o = world->Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }

  testing::ScratchAssets assets;
  std::unique_ptr<World> world;
};

// --- Coin fly pool --------------------------------------------------------------------------------

nlohmann::json CoinFlyScene(int maxCoins, float spread) {
  // The CoinFly rectangle covers the whole canvas and the coin template is anchored at (0, 0), so
  // the anchored positions in the tests can be compared directly with pickup and target
  // coordinates. Flights last between 0.2 and 0.5 s.
  return nlohmann::json::array({Object(
      "HUD", {{{"type", "Canvas"}}},
      {{"children",
        {Object("CoinsText", {{{"type", "RectTransform"}}, {{"type", "Text"}, {"text", "0"}}}),
         Object("CoinFly",
                {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                 {{"type", "UIAnimation"},
                  {"coinUIText", "CoinsText"},
                  {"animatedCoinTemplate", "FlyingCoin"},
                  {"maxCoins", maxCoins},
                  {"minAnimDuration", 0.2},
                  {"maxAnimDuration", 0.5},
                  {"easeType", "InQuad"},
                  {"spread", spread},
                  {"targetPosition", {80, 1010, 0}}}})}}})});
}

TEST_F(HudWidgets, CoinPoolFliesIdleImagesInQueueOrderSkipsTheRestAndTakesThemBackOnLanding) {
  Start(CoinFlyScene(3, 0));
  UIAnimation* fly = UIAnimation::instance.Get();
  ASSERT_NE(fly, nullptr);
  ASSERT_EQ(fly->idleCoins(), 3u);
  const std::size_t objectsBefore = world->AllObjects().size();
  std::vector<GameObject*> pool;
  // Relies on the world listing the images in the order in which the pool queued them; the checks
  // on pool[0] to pool[2] depend on that.
  for (GameObject* o : world->AllObjects()) {
    if (o->name == "FlyingCoin") pool.push_back(o);
  }
  ASSERT_EQ(pool.size(), 3u);
  for (GameObject* c : pool) EXPECT_FALSE(c->activeSelf()) << "idle images are hidden";

  fly->AddCoins({500, 300, 0}, 2);  // the first two images of the queue go, in order
  EXPECT_TRUE(pool[0]->activeSelf());
  // Asking for two out of three must leave the third hidden, which shows that images are taken one
  // for each coin and not all at once.
  EXPECT_TRUE(pool[1]->activeSelf());
  EXPECT_FALSE(pool[2]->activeSelf());
  EXPECT_EQ(pool[0]->GetComponent<RectTransform>()->anchoredPosition, Vec2(500, 300))
      << "spread 0: exactly at the pickup";
  // Asking for more than the pool holds is allowed: five coins with one idle image start one
  // flight.
  fly->AddCoins({600, 300, 0}, 5);  // one image left: four of these coins are not animated
  EXPECT_TRUE(pool[2]->activeSelf());
  EXPECT_EQ(fly->idleCoins(), 0u);
  fly->AddCoins({700, 300, 0}, 1);  // all in flight: nothing moves
  // The third image still stands at the pickup of the second call, so a call on an empty pool does
  // not take over a flying image.
  EXPECT_EQ(pool[2]->GetComponent<RectTransform>()->anchoredPosition, Vec2(600, 300));
  EXPECT_EQ(world->AllObjects().size(), objectsBefore) << "flights neither create nor destroy objects";

  // No frame has run since the first AddCoins, so all three flights start together, and 0.55 s
  // covers the longest of 0.5 s even after the frame count is cut to a whole number.
  Frames(static_cast<int>(0.55 / kFrame));  // past the longest flight
  EXPECT_EQ(fly->idleCoins(), 3u) << "every image landed and went back to the pool";
  for (GameObject* c : pool) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->GetComponent<RectTransform>()->anchoredPosition, Vec2(80, 1010)) << "landed on the target";
  }
  fly->AddCoins({100, 100, 0}, 3);
  EXPECT_EQ(fly->idleCoins(), 0u) << "landed images fly again";

  // Nine coins were asked for in all, yet the shown count stays 0 until SetCoins is called. The
  // flight is only a picture of the pickup.
  EXPECT_EQ(fly->Coins(), 0) << "landing does not count";
  fly->SetCoins(25);
  EXPECT_EQ(Find<Text>("CoinsText")->text, "25");
}

// Uses all six images, so six offsets are checked against the bound at once. Spread moves the
// start along x only, hence the exact comparison for y.
TEST_F(HudWidgets, CoinSpreadStaysWithinItsBoundsSideways) {
  Start(CoinFlyScene(6, 40));
  UIAnimation* fly = UIAnimation::instance.Get();
  // Positions are read before another frame runs, while the images still stand where they were
  // placed.
  fly->AddCoins({500, 300, 0}, 6);
  for (GameObject* o : world->AllObjects()) {
    if (o->name != "FlyingCoin") continue;
    const Vec2 at = o->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, 500, 40.001f);
    EXPECT_EQ(at.y, 300);
  }
}

// --- Level progress bar -----------------------------------------------------------------------------

TEST(HudRules, ProgressIsTheShareOfTheWayFromStartToFinishClamped) {
  // The share is 1 minus the distance left over maxDistance: at 125, with the end at 150 and a
  // maxDistance of 50, it is 1 - 25/50 = 0.5. No value at all means that the caller should leave
  // the bar alone, which differs from a share of 0.
  struct Case {
    Vec2 player, end;
    float maxDistance;
    std::optional<float> share;
  };
  const Case cases[] = {
      {{0, 0}, {100, 0}, 100, 0.0f},            // at the start
      {{50, 0}, {100, 0}, 100, 0.5f},           // half way
      {{100, 0}, {100, 0}, 100, 1.0f},          // at the end line
      {{101, 0}, {100, 0}, 100, std::nullopt},  // past it: the bar keeps its value
      {{-20, 0}, {100, 0}, 100, 0.0f},          // behind the start: not below 0
      {{100, 0}, {150, 0}, 50, 0.0f},           // a level that starts far from x = 0
      {{125, 0}, {150, 0}, 50, 0.5f},           //   ... still moves
      {{150, 0}, {150, 0}, 0, 1.0f},            // a start on the end line divides by nothing
      {{10, 0}, {150, 0}, 0, 1.0f},
  };
  for (const Case& c : cases) {
    const auto got = ProgressShare(c.player, c.end, c.maxDistance);
    // An ASSERT, so that the values below are compared only when both sides agree that there is
    // one.
    ASSERT_EQ(got.has_value(), c.share.has_value()) << c.player.x << " to " << c.end.x;
    if (got) {
      EXPECT_NEAR(*got, *c.share, 1e-6f) << c.player.x << " to " << c.end.x;
    }
  }
}

TEST_F(HudWidgets, ProgressBarFollowsTheCharacterUntilItIsGoneOrPastTheEnd) {
  // The character starts at 100 and the end line is at 150, so the full distance is 50, and that
  // is the base of every share below.
  Start(nlohmann::json::array(
      {Object("Hero", nlohmann::json::array(), {{"position", {100, 0}}}),
       Object("End", nlohmann::json::array(), {{"position", {150, 0}}}),
       Object("Bar", {{{"type", "Slider"}},
                      {{"type", "ProgressBarLevel"}, {"player", "Hero"}, {"endLine", "End"}, {"slider", "Bar"}}})}));
  GameObject* hero = world->Find("Hero");
  Slider* bar = Find<Slider>("Bar");
  Frames(1);
  EXPECT_FLOAT_EQ(bar->value, 0);
  hero->transform().SetPosition({125, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(bar->value, 0.5f) << "the bar moves though the level starts far from x = 0";
  hero->transform().SetPosition({160, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(bar->value, 0.5f) << "past the end line the bar keeps its value";
  // Stepping back from 160 onto the line gives 1, so passing the end does not freeze the bar for
  // good.
  hero->transform().SetPosition({150, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(bar->value, 1);
  // At 130 there are 20 of 50 left, so the bar stands at 0.6. This frame must run before the
  // character is destroyed, or the bar would still show 1.
  hero->transform().SetPosition({130, 0, 0});
  Frames(1);
  world->Destroy(hero);
  // Runs on past the destruction, so the bar has to update with its character gone.
  Frames(2);
  EXPECT_FLOAT_EQ(bar->value, 0.6f) << "a destroyed character leaves the bar where it was";
}

// --- Music ----------------------------------------------------------------------------------------

TEST(HudRules, MusicDropsItsPitchInSlowMotionAndWhilePaused) {
  // The switch is a step and not a slope: 0.51 still plays at full pitch, and from 0.5 down to a
  // full stop the pitch is 0.07.
  const std::pair<float, float> cases[] = {{1, 1},        {0.51f, 1},     {0.5f, 0.07f},
                                           {0.3f, 0.07f}, {0.25f, 0.07f}, {0, 0.07f}};
  for (auto [scale, pitch] : cases) EXPECT_FLOAT_EQ(MusicPitch(scale), pitch) << "time scale " << scale;
}

// Both scenes of the music test use this object, so each load brings another would-be player. The
// volume of 0.9 is there to be overridden.
nlohmann::json MusicScene() {
  return nlohmann::json::array({Object(
      "Music", {{{"type", "MusicManager"}, {"audioSource", "Music"}},
                {{"type", "AudioSource"}, {"clip", "tick"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.9}}})});
}

TEST_F(HudWidgets, OneMusicPlayerAcrossFiveLoadsAtHalfVolumeThatSlowsWithTime) {
  assets.Write("scenes/second.json", {{"objects", MusicScene()}});
  World& w = Start(MusicScene());
  MusicManager* first = MusicManager::instance.Get();
  ASSERT_NE(first, nullptr);
  AudioSource* source = Find<AudioSource>("Music");
  for (int i = 0; i < 5; ++i) {
    // Alternates the scenes, beginning with "second", so each load really changes the scene and
    // brings a fresh copy.
    w.LoadScene(i % 2 ? "first" : "second");
    // A load asked for here is carried out while frames run; the second frame gives the new
    // scene's objects time to start and the surplus copy time to go.
    Frames(2);
    int players = 0;
    for (GameObject* o : w.AllObjects()) players += o->GetComponent<MusicManager>() != nullptr;
    EXPECT_EQ(players, 1) << "after load " << i + 1;
    // Counting players is not enough: the one left must be the first, or the music would have been
    // handed to a copy.
    EXPECT_TRUE(MusicManager::instance.Is(first)) << "after load " << i + 1;
  }
  int musicPlays = 0;
  // Counts plays over the whole life of the world, so a copy that started the clip and was then
  // destroyed would still show up here.
  for (const auto& play : w.services().audio->History()) musicPlays += play.clip == "tick";
  EXPECT_EQ(musicPlays, 1) << "the copies never started the music again";
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume, 0.5f) << "the music volume, whatever the scene gave its source";

  // Ends at 1 again to show that the pitch comes back after slow motion and pause.
  const std::pair<float, float> scales[] = {{1, 1}, {0.5f, 0.07f}, {0.3f, 0.07f}, {0, 0.07f}, {1, 1}};
  for (auto [scale, pitch] : scales) {
    w.clock().SetTimeScale(scale);
    Frames(1);
    EXPECT_FLOAT_EQ(source->pitch, pitch) << "time scale " << scale;
  }
}

// --- Level title --------------------------------------------------------------------------------

nlohmann::json TitleScene() {
  // The title object has no text of its own; the two texts are its children, so the fade has to
  // reach down the tree. Their different starting opacities show whether it scales them or
  // overwrites them.
  return nlohmann::json::array({Object(
      "HUD", {{{"type", "Canvas"}}},
      {{"children", {Object("Title", {{{"type", "RectTransform"}},
                                      {{"type", "LevelTitle"}, {"showTime", 2}, {"fadeTime", 1}, {"skipOnRestart", true}}},
                            {{"children", {Object("Number", {{{"type", "RectTransform"}},
                                                             {{"type", "Text"}, {"text", "Level 7"}}}),
                                           Object("Name", {{{"type", "RectTransform"}},
                                                           {{"type", "Text"}, {"text", "The hinge hook"},
                                                            {"color", "#ffffff80"}}})}}})}}})});
}

TEST_F(HudWidgets, LevelTitleShowsThenFadesEveryTextItHoldsThenHidesAndAPauseHoldsIt) {
  // Two seconds seen, one of fade; the name's own half opacity fades in proportion.
  World& w = Start(TitleScene());
  GameObject* title = w.Find("Title");
  Text* number = Find<Text>("Number");
  Text* name = Find<Text>("Name");
  // Read before the fade begins. The colour's alpha byte of 80 hex is 128/255, about 0.5, so half
  // way through the fade the name should stand near 0.25.
  const float nameAlpha = name->color.a;
  // The steps run on from one another, so frames add up: 60 and 90 make 2.5 s, the 120 paused
  // frames add nothing, 15 more reach 2.75 s and the last 30 pass the 3 s at which the fade ends.
  struct Step {
    int frames;  // run before the check
    float scale;
    float seen;  // expected share of each text's opacity
    bool shown;
  };
  const Step steps[] = {
      {60, 1, 1, true},      // 1 s: fully seen
      {60 + 30, 1, 0.5f, true},  // 2.5 s: half way through the fade
      {120, 0, 0.5f, true},  // paused: the caption waits with the game
      {15, 1, 0.25f, true},
      {30, 1, 0, false},     // past the fade: hidden
  };
  for (const Step& s : steps) {
    w.clock().SetTimeScale(s.scale);
    Frames(s.frames);
    // One frame is about 0.017 of the one-second fade, and Start has already run one, so the
    // tolerance allows for a frame of offset.
    EXPECT_NEAR(number->color.a, s.seen, 0.03f) << "after " << s.frames << " frames";
    EXPECT_NEAR(name->color.a, s.seen * nameAlpha, 0.03f);
    EXPECT_EQ(title->activeSelf(), s.shown);
  }
}

// Whether the title shows depends on the scene loaded just before, so the order of the loads is
// the test. The state has to outlive the title object, which each load replaces.
TEST_F(HudWidgets, LevelTitleSkipsARestartButNotAReturnFromAnotherScene) {
  assets.Write("scenes/second.json", {{"objects", nlohmann::json::array()}});
  World& w = Start(TitleScene());
  ASSERT_TRUE(w.Find("Title")->activeSelf()) << "first entry";
  const std::pair<const char*, bool> loads[] = {
      {"first", false},  // the level again straight after itself: a restart
      {"first", false},
      {"second", false},  // somewhere else (no title there)
      {"first", true},   // back from elsewhere: shown again
  };
  for (auto [scene, shown] : loads) {
    w.LoadScene(scene);
    Frames(2);  // the load, then the new scene's first frame
    const GameObject* title = w.Find("Title");  // finds active objects only
    // A null title, whether hidden or absent from the scene, counts as not shown.
    EXPECT_EQ(title && title->activeSelf(), shown) << scene << ", load " << w.sceneLoads();
  }
}

}  // namespace
}  // namespace tether
