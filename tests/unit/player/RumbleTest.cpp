// Rumble from real play: the autopilot's run of level 1 dashes and takes the big coin, a hazard
// kills the character, and each asks the device for its own short rumble; with rumble turned off
// in the settings nothing reaches the device.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/input/Haptics.h"
#include "progress/GameplayController.h"
#include "support/LevelPlaythrough.h"
#include "ui/PlayerSettings.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

// Plays level 1 until it is left, with one death on the way; returns the reasons of the rumbles.
std::multiset<std::string> PlayLevelOne(bool rumbleOn) {
  Log::SetEcho(false);
  TempDirectory data;
  if (!rumbleOn) std::ofstream(data.path / "prefs.json") << "{\"rumble\": 0}\n";
  auto assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  test::LevelPlaythrough play(assets, "level01", data.path.string(), test::LevelPlaythrough::Sounds::Ahead);
  for (int frame = 0; frame < 60 * 120 && !play.Left(); ++frame) {
    play.Think();
    // A hazard's report, as a spike would make it: the life goes and the character dies.
    if (frame == 150 && GameplayController::instance) GameplayController::instance->PlayerDied();
    play.Frame();
  }
  EXPECT_TRUE(play.Left()) << "level 1 was not finished";
  std::multiset<std::string> reasons;
  for (const Haptics::Pulse& p : Haptics::Of(play.world()).history()) {
    reasons.insert(p.reason);
    EXPECT_GT(p.strength, 0.0f);
    EXPECT_LE(p.strength, 1.0f);
    EXPECT_GT(p.seconds, 0.0f);
    EXPECT_LT(p.seconds, 1.0f) << "a rumble is short";
  }
  return reasons;
}

TEST(Rumble, DeathDashAndBigCoinEachRumbleOnce) {
  const std::multiset<std::string> reasons = PlayLevelOne(true);
  EXPECT_EQ(reasons.count("death"), 1u);
  EXPECT_GE(reasons.count("dash"), 1u);
  EXPECT_EQ(reasons.count("big coin"), 1u);
  EXPECT_EQ(reasons.size(), reasons.count("death") + reasons.count("dash") + reasons.count("big coin"));
}

TEST(Rumble, NoneWhenTurnedOffInTheSettings) { EXPECT_TRUE(PlayLevelOne(false).empty()); }

// A backend that counts what reaches the device.
class CountingHaptics final : public Haptics {
 public:
  int played = 0;

 protected:
  void Play(float, float) override { ++played; }
};

TEST(Rumble, RequestsOutsideTheDevicesRangeAreClampedOrDropped) {
  TempDirectory data;
  World world(WorldSetup{nullptr, data.path.string()});
  auto device = std::make_unique<CountingHaptics>();
  CountingHaptics& counting = *device;
  world.services().haptics = std::move(device);
  Haptics& h = Haptics::Of(world);
  struct Row {
    float strength, seconds;
    bool plays;
    float strengthPlayed, secondsPlayed;
  };
  const Row rows[] = {{0.5f, 0.2f, true, 0.5f, 0.2f},     {3.0f, 10.0f, true, 1.0f, 2.0f},
                      {0.0f, 0.2f, false, 0, 0},          {0.5f, -1.0f, false, 0, 0},
                      {std::nanf(""), 0.2f, false, 0, 0}, {0.5f, std::nanf(""), false, 0, 0}};
  int expected = 0;
  for (const Row& r : rows) {
    h.Rumble(world, r.strength, r.seconds, "test");
    if (!r.plays) continue;
    ++expected;
    ASSERT_EQ(counting.played, expected);
    EXPECT_FLOAT_EQ(h.history().back().strength, r.strengthPlayed);
    EXPECT_FLOAT_EQ(h.history().back().seconds, r.secondsPlayed);
  }
  EXPECT_EQ(counting.played, expected);
  // Turned off through the settings, the device hears nothing.
  PlayerSettings off;
  off.rumble = false;
  off.Apply(world);
  h.Rumble(world, 0.5f, 0.2f, "test");
  EXPECT_EQ(counting.played, expected);
}

}  // namespace
}  // namespace tether
