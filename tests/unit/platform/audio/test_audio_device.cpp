// The silent backend: voices live exactly as long as their clip would sound, and everything
// played is on record.
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"

namespace tether {
namespace {

// At 1000 samples a second the sample count is the length in milliseconds, so 1 s makes 1000
// samples and 0 s an empty clip. The value of the samples does not matter to these tests.
AudioClip Clip(const char* name, float seconds) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = 1000;
  clip.samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0.25f);
  return clip;
}

class NullAudio : public testing::Test {
 protected:
  // Feeds time in small steps, as a frame loop would. A remainder counts as a whole step, and the
  // 1e-6 slack keeps a tiny shortfall in the summed time from adding one update too many.
  void Advance(float seconds, float step = 0.01f) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += step) device->Update(step);
  }
  std::unique_ptr<AudioDevice> device = CreateNullAudioDevice();
  AudioClip second = Clip("second", 1.0f);
};

// For the 1 s clip used here heardFor is 1 / pitch.
struct PitchCase {
  float pitch;
  float heardFor;  // seconds
};

// GoogleTest finds this by argument type and prints the pitch in failure messages instead of the
// struct's raw bytes.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch; }

class NullAudioPitch : public NullAudio, public testing::WithParamInterface<PitchCase> {};

TEST_P(NullAudioPitch, OneShotEndsWhenItsClipHasPlayedAtThatPitch) {
  const AudioDevice::VoiceId voice = device->Play(second, 1.0f, GetParam().pitch, false);
  ASSERT_NE(voice, 0u);
  // Checks at 98% and again at 102% of the expected time: at pitch 0.5 the voice must still sound
  // at 1.96 s and be over at 2.04 s.
  Advance(GetParam().heardFor * 0.98f);
  EXPECT_TRUE(device->IsPlaying(voice));
  Advance(GetParam().heardFor * 0.04f);
  EXPECT_FALSE(device->IsPlaying(voice));
}

INSTANTIATE_TEST_SUITE_P(Pitches, NullAudioPitch,
                         testing::Values(PitchCase{1.0f, 1.0f}, PitchCase{2.0f, 0.5f},
                                         PitchCase{0.5f, 2.0f}, PitchCase{0.07f, 1.0f / 0.07f}));

TEST_F(NullAudio, OneShotsOverlapAndIdsAreNeverReused) {
  const auto a = device->Play(second, 1.0f, 1.0f, false);
  const auto b = device->Play(second, 1.0f, 1.0f, false);
  EXPECT_NE(a, b);
  EXPECT_TRUE(device->IsPlaying(a));
  EXPECT_TRUE(device->IsPlaying(b));
  device->Stop(a);
  EXPECT_FALSE(device->IsPlaying(a));
  EXPECT_TRUE(device->IsPlaying(b));
  // Stopping the first voice frees its place but not its id; otherwise a stale id could come to
  // control somebody else's sound.
  const auto c = device->Play(second, 1.0f, 1.0f, false);
  EXPECT_NE(c, a);
  EXPECT_FALSE(device->IsPlaying(0));
  device->Stop(0);  // harmless
  device->SetVolume(a, 0.5f);  // a stale id is ignored
}

TEST_F(NullAudio, LoopsPlayUntilStoppedAndPitchChangesTakeEffect) {
  const auto music = device->Play(second, 0.5f, 1.0f, true);
  const auto shot = device->Play(second, 1.0f, 1.0f, false);
  Advance(0.5f);
  device->SetPitch(shot, 0.07f);  // slow motion: the rest (0.5 s of clip) takes ~7 s now
  // 0.5 / 0.07 is about 7.14 s, so the shot still plays after 5 s and has ended after 7.5 s.
  Advance(5.0f);
  EXPECT_TRUE(device->IsPlaying(shot));
  Advance(2.5f);
  EXPECT_FALSE(device->IsPlaying(shot));
  // Eight seconds have passed on a 1 s clip, so the loop has gone round several times.
  EXPECT_TRUE(device->IsPlaying(music));
  device->Stop(music);
  EXPECT_FALSE(device->IsPlaying(music));
}

TEST_F(NullAudio, PauseHoldsEveryVoiceIncludingNewOnes) {
  const auto before = device->Play(second, 1.0f, 1.0f, false);
  Advance(0.5f);
  device->SetPaused(true);
  const auto during = device->Play(second, 1.0f, 1.0f, false);
  Advance(3.0f);
  EXPECT_TRUE(device->IsPlaying(before));
  EXPECT_TRUE(device->IsPlaying(during));
  device->SetPaused(false);
  // The earlier voice had 0.5 s left and ends within these 0.6 s. The one started during the pause
  // has its full second ahead and still has about 0.4 s to go, so the 3 s of pause aged neither.
  Advance(0.6f);
  EXPECT_FALSE(device->IsPlaying(before));
  EXPECT_TRUE(device->IsPlaying(during));
}

TEST_F(NullAudio, HistoryRecordsEveryPlayWithItsSettingsAndTime) {
  AudioClip coin = Clip("coin", 0.2f);
  device->Play(second, 0.5f, 0.07f, true);
  Advance(0.25f, 0.05f);
  device->PlayAt(coin, 3.0f, -2.0f, 0.8f);
  const auto& history = device->History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].clip, "second");
  EXPECT_FLOAT_EQ(history[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(history[0].pitch, 0.07f);
  EXPECT_TRUE(history[0].loop);
  EXPECT_FALSE(history[0].positional);
  EXPECT_DOUBLE_EQ(history[0].time, 0.0);
  EXPECT_EQ(history[1].clip, "coin");
  EXPECT_TRUE(history[1].positional);
  EXPECT_FLOAT_EQ(history[1].x, 3.0f);
  EXPECT_FLOAT_EQ(history[1].y, -2.0f);
  // The time is the sum of the updates so far, five steps of 0.05 s, hence the tolerance for
  // rounding.
  EXPECT_NEAR(history[1].time, 0.25, 1e-6);
  EXPECT_NE(history[1].voice, 0u);
  EXPECT_TRUE(device->IsPlaying(history[1].voice));
}

TEST_F(NullAudio, FullVoicePoolGivesUpTheOldestOneShotButNeverALoop) {
  const auto music = device->Play(second, 1.0f, 1.0f, true);
  std::vector<AudioDevice::VoiceId> shots;
  // Starts at 1 because the loop already holds one voice; the pool is exactly full after this.
  for (int i = 1; i < AudioDevice::kVoiceLimit; ++i) shots.push_back(device->Play(second, 1.0f, 1.0f, false));
  const auto extra = device->Play(second, 1.0f, 1.0f, false);
  EXPECT_NE(extra, 0u);
  EXPECT_TRUE(device->IsPlaying(music));
  // The loop is older than this shot, so age alone does not decide: the oldest voice that is not a
  // loop makes room.
  EXPECT_FALSE(device->IsPlaying(shots.front()));
  EXPECT_TRUE(device->IsPlaying(shots[1]));
  EXPECT_TRUE(device->IsPlaying(extra));

  auto loopsOnly = CreateNullAudioDevice();
  for (int i = 0; i < AudioDevice::kVoiceLimit; ++i) loopsOnly->Play(second, 1.0f, 1.0f, true);
  // With nothing but loops in the pool there is no voice to give up, so the new play is refused
  // with id 0.
  EXPECT_EQ(loopsOnly->Play(second, 1.0f, 1.0f, false), 0u);
  EXPECT_EQ(loopsOnly->History().back().voice, 0u) << "the refused play is still on record";
}

TEST_F(NullAudio, EmptyClipPlaysNothing) {
  AudioClip empty = Clip("empty", 0.0f);
  EXPECT_EQ(device->Play(empty, 1.0f, 1.0f, false), 0u);
  // No voice is used, yet the attempt is recorded like any other play.
  EXPECT_EQ(device->History().size(), 1u);
}

}  // namespace
}  // namespace tether
