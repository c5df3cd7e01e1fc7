// AudioSource plays through its world's audio device: voices, overlapping one-shots, levels that
// reach a live voice, playOnAwake with the object's life, positional one-shots heard from the
// camera, and sounds that cannot be made.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "unit/platform/core/CoreTestSupport.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/World.h"

namespace tether {
namespace {

using testing::kFrame;

// The silent device, with the calls that it cannot show on its own written down.
class WatchedDevice final : public AudioDevice {
 public:
  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override {
    const VoiceId id = inner_->Play(clip, volume, pitch, loop);
    volumes[id] = volume;
    return id;
  }
  VoiceId PlayAt(const AudioClip& clip, float x, float y, float volume) override {
    return inner_->PlayAt(clip, x, y, volume);
  }
  void Stop(VoiceId voice) override { inner_->Stop(voice); }
  bool IsPlaying(VoiceId voice) const override { return inner_->IsPlaying(voice); }
  // The value is noted only while the inner device still plays the voice, and that is asked before
  // the call is passed on. A change sent to a voice that has ended therefore leaves its last heard
  // volume in the map.
  void SetVolume(VoiceId voice, float volume) override {
    if (inner_->IsPlaying(voice)) volumes[voice] = volume;
    inner_->SetVolume(voice, volume);
  }
  void SetPitch(VoiceId voice, float pitch) override { inner_->SetPitch(voice, pitch); }
  void SetListener(float x, float y) override { listener = {x, y}; }
  void SetPaused(bool paused) override { inner_->SetPaused(paused); }
  void Update(float realDt) override {
    updates.push_back(realDt);
    inner_->Update(realDt);
  }
  const std::vector<PlayRecord>& History() const override { return inner_->History(); }

  std::map<VoiceId, float> volumes;  // last volume given to each voice while it played
  Vec2 listener{-1, -1};
  std::vector<float> updates;

 private:
  std::unique_ptr<AudioDevice> inner_ = CreateNullAudioDevice();
};

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    // The scratch folder starts with scenes and templates only, and an ofstream does not create a
    // missing directory: without this the sound files below would silently not be written.
    std::filesystem::create_directories(files.root() / "sounds");
    files.WriteText("sounds/beep.json", R"({"layers": [{"wave": "sine", "freq": 880, "duration": 0.2}]})");
    files.WriteText("sounds/hum.json", R"({"loop": true, "layers": [{"wave": "sine", "freq": 220, "duration": 0.5}]})");
    world = std::make_unique<World>(WorldSetup{files.Load(), "", 1});
  }

  AudioSource* Source(const char* clip, bool loop = false) {
    auto* s = world->Spawn("Speaker")->AddComponent<AudioSource>();
    s->clip = {clip};
    s->loop = loop;
    return s;
  }
  /// A source whose object goes live only now, as a scene builds it.
  AudioSource* BuiltSource(const char* clip, bool loop) {
    // CreateObject leaves the object out of the running world until Adopt, so clip, loop and
    // playOnAwake are already set when the component wakes. With Spawn, AddComponent would wake it
    // before the fields were filled in.
    GameObject* o = world->CreateObject("Built");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = {clip};
    s->loop = loop;
    s->playOnAwake = true;
    world->Adopt(o);
    return s;
  }
  // Swaps the device under the world, so the history starts empty: call it before the sounds that
  // a test wants to look at. The world owns the device; the reference survives the move because
  // only the pointer changes hands.
  WatchedDevice& Watch() {
    auto device = std::make_unique<WatchedDevice>();
    WatchedDevice& d = *device;
    world->services().audio = std::move(device);
    return d;
  }
  AudioDevice& Device() { return *world->services().audio; }
  // Needs at least one play, since back() of an empty vector is undefined. A later play can make
  // the vector grow and leave the reference dangling, so tests that go on playing copy the voice
  // id out.
  const AudioDevice::PlayRecord& LastPlay() { return Device().History().back(); }
  double Length(const char* clip) { return SoundBank(files.root()).Get(clip)->Length(); }
  /// Whole frames that fit in `seconds`.
  void RunFor(double seconds) {
    // The small addend keeps a whole number of frames from being cut down by rounding: a quotient
    // of 9.9999999999 would otherwise become 9 frames and not 10.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 1e-9); ++i) world->RunFrame(kFrame);
  }

  // Declared before the world, so it is destroyed after it and the folder outlasts the world that
  // reads from it.
  testing::ScratchAssets files;
  std::unique_ptr<World> world;
};

TEST_F(AudioSourceTest, PlaysItsClipThroughTheWorldsDevice) {
  AudioSource* s = Source("hum", true);
  s->volume = 0.5f;
  s->pitch = 2.0f;
  EXPECT_FALSE(s->isPlaying());

  s->Play();
  ASSERT_EQ(Device().History().size(), 1u);
  const auto& r = LastPlay();
  EXPECT_EQ(r.clip, "hum");
  EXPECT_NE(r.voice, 0u);
  EXPECT_FLOAT_EQ(r.volume, 0.5f);
  EXPECT_FLOAT_EQ(r.pitch, 2.0f);
  EXPECT_TRUE(r.loop);
  EXPECT_FALSE(r.positional);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->plays, 1);
}

TEST_F(AudioSourceTest, PlayCutsItsPreviousClipWhileOneShotsOverlapUntilStop) {
  AudioSource* s = Source("hum", true);
  s->volume = 0.8f;
  s->Play();
  const AudioDevice::VoiceId first = LastPlay().voice;
  s->PlayOneShot({"beep"}, 0.5f);
  const AudioDevice::VoiceId shotA = LastPlay().voice;
  EXPECT_FLOAT_EQ(LastPlay().volume, 0.4f) << "volume × volumeScale";
  EXPECT_FALSE(LastPlay().loop);
  s->PlayOneShot({"beep"});
  const AudioDevice::VoiceId shotB = LastPlay().voice;
  // No frame runs in this test, so no voice can end by running out; whatever stops was stopped by
  // a call.
  EXPECT_TRUE(Device().IsPlaying(first) && Device().IsPlaying(shotA) && Device().IsPlaying(shotB));

  s->Play();
  const AudioDevice::VoiceId second = LastPlay().voice;
  EXPECT_FALSE(Device().IsPlaying(first));
  EXPECT_TRUE(Device().IsPlaying(second));
  EXPECT_TRUE(Device().IsPlaying(shotA) && Device().IsPlaying(shotB)) << "one-shots are not cut by Play";
  EXPECT_EQ(s->plays, 4);

  s->Stop();
  for (AudioDevice::VoiceId v : {second, shotA, shotB}) EXPECT_FALSE(Device().IsPlaying(v)) << v;
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, IsPlayingLastsAsLongAsTheClipInRealTimeWhateverTheTimeScale) {
  AudioSource* s = Source("beep");
  world->clock().SetTimeScale(0);  // the pause menu: sounds still end
  s->Play();
  const double length = Length("beep");
  // For a clip of 0.2 s this is 10 frames, or 0.167 s, and the 3 that follow make 13, or 0.217 s,
  // so the end must fall between the two checks.
  RunFor(length - 2 * kFrame);
  EXPECT_TRUE(s->isPlaying());
  RunFor(3 * kFrame);
  EXPECT_FALSE(s->isPlaying());

  s->PlayOneShot({"beep"});
  EXPECT_TRUE(s->isPlaying()) << "a one-shot counts as playing";
  RunFor(length + kFrame);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchAndVolumeChangesReachTheLiveVoice) {
  struct Case {
    const char* name;
    std::function<void(AudioSource&)> change;
    double pitchFrom;  // seconds into the rest of the clip from which it plays at 0.07
  };
  const double length = Length("beep");
  // Cut down to whole frames; the rest is worked out from the frames really run and not from
  // length / 2, so it is right whichever way the division rounds.
  const int halfFrames = static_cast<int>(length / 2 / kFrame);
  const double rest = length - halfFrames * kFrame;  // clip seconds left after the first half
  const Case cases[] = {
      {"unchanged", [](AudioSource&) {}, rest},
      {"SetPitch", [](AudioSource& s) { s.SetPitch(0.07f); }, 0.0},
      // Picked up in the next frame's LateUpdate, after one more frame at the old pitch.
      {"field written by data", [](AudioSource& s) { s.pitch = 0.07f; }, kFrame},
  };
  for (const Case& c : cases) {
    AudioSource* s = Source("beep");
    s->Play();
    RunFor(halfFrames * kFrame);
    c.change(*s);
    // The part up to pitchFrom passes at normal speed, the remainder is stretched by 1 / 0.07.
    // With 0.1 s left, SetPitch gives 0.1 / 0.07 = 1.43 s, the field write 0.0167 + 0.0833 / 0.07
    // = 1.21 s, and the unchanged case just 0.1 s. The two checks then lie on either side of that
    // moment.
    const double heardFor = c.pitchFrom + (rest - c.pitchFrom) / 0.07;
    RunFor(heardFor - kFrame);
    EXPECT_TRUE(s->isPlaying()) << c.name;
    RunFor(2 * kFrame);
    EXPECT_FALSE(s->isPlaying()) << c.name;
  }

  WatchedDevice& device = Watch();
  AudioSource* s = Source("hum", true);
  s->Play();
  s->PlayOneShot({"beep"}, 0.5f);
  s->SetVolume(0.3f);
  EXPECT_FLOAT_EQ(device.volumes[device.History()[0].voice], 0.3f);
  EXPECT_FLOAT_EQ(device.volumes[device.History()[1].voice], 0.15f) << "the one-shot keeps its scale";
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsTheObjectAndOnlyLoopsStopWithIt) {
  AudioSource* loop = BuiltSource("hum", true);
  AudioSource* once = BuiltSource("beep", false);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_TRUE(once->isPlaying());
  ASSERT_EQ(Device().History().size(), 2u);

  loop->gameObject()->SetActive(false);
  once->gameObject()->SetActive(false);
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_TRUE(once->isPlaying()) << "a single play rings out";

  loop->gameObject()->SetActive(true);
  EXPECT_TRUE(loop->isPlaying()) << "enabled again, it starts again";
  EXPECT_EQ(Device().History().size(), 3u);

  const AudioDevice::VoiceId voice = LastPlay().voice;
  // Destruction waits for the end of the frame, so one has to run before the voice is checked. The
  // id was copied beforehand because the source is gone by then.
  world->Destroy(loop->gameObject());
  world->RunFrame(kFrame);
  EXPECT_FALSE(Device().IsPlaying(voice));
}

TEST_F(AudioSourceTest, PlayClipAtPointIsPositionalAndHeardFromTheMainCamera) {
  WatchedDevice& device = Watch();
  GameObject* cam = world->Spawn("Main Camera", {40, 3, -10});
  cam->AddComponent<Camera>();
  AudioSource::PlayClipAtPoint({"beep"}, {42, 1, 0}, 0.6f);
  const auto& r = LastPlay();
  EXPECT_EQ(r.clip, "beep");
  EXPECT_NE(r.voice, 0u);
  EXPECT_TRUE(r.positional);
  EXPECT_FLOAT_EQ(r.x, 42);
  EXPECT_FLOAT_EQ(r.y, 1);
  EXPECT_FLOAT_EQ(r.volume, 0.6f);
  // No frame has run since the camera was made, so the listener was placed by the calls above and
  // not by a frame's update.
  EXPECT_EQ(device.listener, (Vec2{40, 3}));
}

TEST_F(AudioSourceTest, APointSoundWhoseClipIsNotMadeYetStartsWhenItIsWithoutAFrameWaiting) {
  // As a windowed game starts: the workers render the clips, held back at first.
  auto bank = std::make_unique<SoundBank>(files.root());
  SoundBank& sounds = *bank;
  // Held before the worker starts; the other way round it could have the beep ready before the
  // first check.
  sounds.HoldRendering(true);
  sounds.RenderInBackground(1);
  world->services().sounds = std::move(bank);
  WatchedDevice& device = Watch();
  GameObject* cam = world->Spawn("Main Camera", {40, 3, -10});
  cam->AddComponent<Camera>();
  Source("hum");  // a source of the level, whose late update starts what waits
  world->RunFrame(kFrame);

  AudioSource::PlayClipAtPoint({"beep"}, {42, 1, 0}, 0.6f);
  world->RunFrame(kFrame);
  EXPECT_TRUE(device.History().empty()) << "the frame did not make the clip itself";

  sounds.HoldRendering(false);
  // Rendering takes real time, which running frames alone does not give it. Up to 400 rounds of at
  // least 5 ms allow two seconds or more, and the loop ends with the first play.
  for (int frame = 0; frame < 400 && device.History().empty(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    world->RunFrame(kFrame);
  }
  ASSERT_EQ(device.History().size(), 1u);
  const auto& r = LastPlay();
  EXPECT_EQ(r.clip, "beep");
  EXPECT_TRUE(r.positional);
  EXPECT_FLOAT_EQ(r.x, 42);
  EXPECT_FLOAT_EQ(r.volume, 0.6f);
  // A further frame would play the clip again if the waiting sound had not been taken off the
  // list.
  world->RunFrame(kFrame);
  EXPECT_EQ(device.History().size(), 1u) << "started once";
}

TEST_F(AudioSourceTest, TheWorldTicksTheAppsDeviceWithRealFrameTime) {
  WatchedDevice& device = Watch();
  world->clock().SetTimeScale(0.25f);
  world->RunFrame(0.02);
  world->RunFrame(0.05);
  // Scaled by 0.25 the values would have been 0.005 and 0.0125.
  EXPECT_EQ(device.updates, (std::vector<float>{0.02f, 0.05f}));
  Source("beep")->Play();
  EXPECT_EQ(device.History().size(), 1u) << "the app's device is used, not replaced";
}

TEST_F(AudioSourceTest, ASoundThatCannotBeMadeIsOnRecordSilentAndWarnedOnce) {
  files.WriteText("sounds/broken.json", R"({"layers": "none"})");
  AudioSource* s = Source("nowhere");
  s->Play();
  s->PlayOneShot({"nowhere"});
  AudioSource::PlayClipAtPoint({"nowhere"}, {});
  s->PlayOneShot({"broken"});
  s->PlayOneShot({"beep"});

  // Failed plays are recorded too, with voice 0: three of "nowhere", one of "broken", and then the
  // beep that works.
  ASSERT_EQ(Device().History().size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Device().History()[i].voice, 0u) << i;
  }
  EXPECT_EQ(Device().History()[2].clip, "nowhere");
  EXPECT_EQ(Device().History()[3].clip, "broken");
  EXPECT_NE(LastPlay().voice, 0u) << "other sounds still play";
  int warnings = 0;
  for (const LogLine& line : Log::Lines()) warnings += line.level == LogLevel::Warning;
  // SetUp cleared the log, so the count is this test's own: "nowhere" failed three times but
  // warned once, "broken" failed and warned once.
  EXPECT_EQ(warnings, 2) << "one per sound";
}

}  // namespace
}  // namespace tether
