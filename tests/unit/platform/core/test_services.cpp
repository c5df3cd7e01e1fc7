// The app wires every service before the first frame; a world started without one stops at
// start with an error naming it, instead of running silent or without its preferences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/system/Preferences.h"

namespace tether {
namespace {

// Worlds made here get only what the test gives them, as the app's do.
class Unwired : public ::testing::Test {
 protected:
  Unwired() { World::SetDefaultServices(nullptr); }
  ~Unwired() override { World::SetDefaultServices(&EquipHeadlessServices); }
  std::shared_ptr<Assets> assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
};

struct MissingCase {
  const char* missing;
  void (*drop)(Services&);
};

TEST_F(Unwired, AWorldStartedWithoutAServiceNamesItAtStart) {
  const MissingCase cases[] = {
      {"preferences store", [](Services& s) { s.prefs.reset(); }},
      {"sound bank", [](Services& s) { s.sounds.reset(); }},
      {"audio device", [](Services& s) { s.audio.reset(); }},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.missing);
    World world(WorldSetup{assets, ::testing::TempDir(), 1});
    EquipHeadlessServices(world);
    c.drop(world.services());
    // The shipped level plays music and reads the save: it must not start.
    EXPECT_THAT([&] { world.LoadSceneNow("level01"); },
                ::testing::ThrowsMessage<std::logic_error>(::testing::HasSubstr(c.missing)));
    EXPECT_THROW(world.RunFrame(1.0 / 60), std::logic_error) << "nor may its first frame run";
  }
}

TEST_F(Unwired, AWiredWorldStartsAndPlaysThroughItsOwnDevice) {
  World world(WorldSetup{assets, ::testing::TempDir(), 1});
  Services& s = world.services();
  s.prefs = std::make_unique<Preferences>(::testing::TempDir());
  s.sounds = std::make_unique<SoundBank>(assets->root());
  s.audio = CreateNullAudioDevice();
  const AudioDevice* device = s.audio.get();
  world.LoadSceneNow("level01");
  for (int i = 0; i < 5; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(world.services().audio.get(), device) << "no device was made behind the app's back";
  EXPECT_FALSE(device->History().empty()) << "the level music went to the wired device";
}

}  // namespace
}  // namespace tether
