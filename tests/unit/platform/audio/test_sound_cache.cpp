// Rendered sounds kept between runs: read back exactly as rendered, never for another recipe or
// another renderer, never from a damaged file; the long ones play from their file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/SoundSynth.h"

namespace tether {
namespace {

namespace fs = std::filesystem;

// A short sound and a long one (which streams), both quick to render at a low sample rate.
constexpr const char* kBeep = R"({"layers": [{"wave": "saw", "freq": 440, "duration": 0.2}], "seed": 3})";
// The 4.5 s layer must leave a finished clip of at least SoundCache::kStreamSeconds. A shorter hum
// would be held in memory like the beep, and the stream checks below would fail.
constexpr const char* kHum =
    R"({"sampleRate": 8000, "layers": [{"wave": "noise", "duration": 4.5, "lowpass": 900}], "loop": true})";

// Going through Read gives the same answer for clips in memory and clips streamed from a file. A
// failed read is recorded, but the vector is still returned at full length.
std::vector<std::int16_t> SamplesOf(const AudioClip& clip) {
  std::vector<std::int16_t> out(clip.frames());
  EXPECT_TRUE(clip.Read(0, out.size(), out.data()));
  return out;
}

class SoundCacheFiles : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tether_soundcache_" + std::to_string(::getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only the path is set here; the directory is not created, because one test checks that a bank
    // which keeps nothing leaves no cache directory behind.
    cache = root / "cache";
    fs::create_directories(root / "sounds");
    Write("beep", kBeep);
    Write("hum", kHum);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / "sounds" / (name + ".json")) << text;
  }
  // What the synthesiser makes of a recipe, as the bank keeps it.
  static std::vector<std::int16_t> Rendered(const std::string& recipe, const char* name) {
    AudioClip clip = SynthesizeClip(nlohmann::json::parse(recipe), name);
    // Compact turns the float samples into the 16-bit values in pcm. Comparing integers is what
    // lets the tests demand exact equality.
    clip.Compact();
    return clip.pcm;
  }
  fs::path root, cache;
};

TEST_F(SoundCacheFiles, ALaterRunReadsExactlyWhatTheFirstRendered) {
  {
    // The inner scope ends this bank before the next one opens the same cache, as one run of the
    // program ends before another starts.
    SoundBank first(root, cache, "build-a");
    EXPECT_EQ(SamplesOf(*first.Get("beep")), Rendered(kBeep, "beep"));
    EXPECT_EQ(SamplesOf(*first.Get("hum")), Rendered(kHum, "hum"));
    EXPECT_EQ(first.renders(), 2);
    EXPECT_TRUE(first.Get("hum")->stream) << "the long clip plays from its file from the first run on";
  }
  SoundBank later(root, cache, "build-a");
  const AudioClip* beep = later.Get("beep");
  const AudioClip* hum = later.Get("hum");
  // Both clips have been asked for by now, so a count of zero means both came out of the cache.
  EXPECT_EQ(later.renders(), 0);
  EXPECT_EQ(SamplesOf(*beep), Rendered(kBeep, "beep"));
  EXPECT_EQ(SamplesOf(*hum), Rendered(kHum, "hum"));
  EXPECT_EQ(hum->sampleRate, 8000);
  EXPECT_FALSE(beep->stream);
  ASSERT_TRUE(hum->stream);
  EXPECT_TRUE(hum->pcm.empty() && hum->samples.empty()) << "the music is not held in memory";
  EXPECT_GE(hum->Length(), SoundCache::kStreamSeconds);
}

TEST_F(SoundCacheFiles, AChangedRecipeOrRendererRendersAfresh) {
  { SoundBank(root, cache, "build-a").Get("beep"); }
  struct Case {
    const char* what;
    const char* program;
    const char* recipe;  // written before the run; nullptr: left as it is
    int renders;
  };
  // Holds the text now in beep.json, so that a row without a recipe of its own is compared with
  // what the last writing row left there.
  std::string recipe = kBeep;
  // The rows are one sequence and depend on their order, since each starts from the cache the row
  // before it left. The changed recipe runs under build-b, already stored, so only the recipe can
  // cause its render. Adding a comment field also costs a render although the sound is the same.
  for (const Case& c :
       {Case{"the same build", "build-a", nullptr, 0}, Case{"another build", "build-b", nullptr, 1},
        Case{"a changed recipe", "build-b", R"({"layers": [{"wave": "sine", "freq": 220, "duration": 0.3}]})", 1},
        Case{"a changed comment", "build-b",
             R"({"layers": [{"wave": "sine", "freq": 220, "duration": 0.3}], "comment": "x"})", 1},
        Case{"nothing changed", "build-b", nullptr, 0}}) {
    if (c.recipe) Write("beep", recipe = c.recipe);
    SoundBank bank(root, cache, c.program);
    EXPECT_EQ(SamplesOf(*bank.Get("beep")), Rendered(recipe.c_str(), "beep")) << c.what;
    EXPECT_EQ(bank.renders(), c.renders) << c.what;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 1)
      << "one file per sound, replaced in place, nothing left beside it";
}

TEST_F(SoundCacheFiles, ADamagedFileIsRenderedAgainAndReplaced) {
  // This cache object serves only to learn the path; the banks below use the same directory and
  // build id, so they read and write that very file.
  const fs::path file = SoundCache(cache, "build-a").PathOf("beep");
  struct Case {
    const char* what;
    void (*damage)(const fs::path&);
  };
  for (const Case& c : {
           Case{"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }},
           Case{"longer", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "more"; }},
           Case{"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
           Case{"another format",
                [](const fs::path& f) { std::ofstream(f, std::ios::in | std::ios::out | std::ios::binary).put('X'); }},
           Case{"a byte of its recipe changed",
                [](const fs::path& f) {
                  // Opening with both in and out keeps the contents, where out alone would empty
                  // the file. The length stays the same, so a size check could not notice this
                  // damage.
                  std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                  // This is byte 49, ten bytes into the recipe. The 7 is the length of "build-a",
                  // so another id or another header size moves the byte that gets hit.
                  io.seekp(32 + 7 + 10);  // past the header and the program's id
                  io.put('#');
                }},
           Case{"a directory",
                [](const fs::path& f) {
                  // The file must go first, since a directory cannot be made over it. The inner
                  // "x" keeps the directory from being empty, so a plain remove or rename cannot
                  // clear it away.
                  fs::remove(f);
                  fs::create_directories(f / "x");
                }},
       }) {
    { SoundBank(root, cache, "build-a").Get("beep"); }
    // The bank just above has left a good file, whatever the previous row did, so each kind of
    // damage starts from the same state.
    c.damage(file);
    SoundBank bank(root, cache, "build-a");
    EXPECT_EQ(SamplesOf(*bank.Get("beep")), Rendered(kBeep, "beep")) << c.what;
    EXPECT_EQ(bank.renders(), 1) << c.what;
    // If the directory still stands, no repaired file can be read back, and only the sound was
    // checked. Removing it lets a row added later start clean.
    if (fs::is_directory(file)) {
      fs::remove_all(file);
    } else {
      // A third bank shows that the fresh render was also stored: it must find the file good and
      // render nothing.
      SoundBank repaired(root, cache, "build-a");
      repaired.Get("beep");
      EXPECT_EQ(repaired.renders(), 0) << c.what << ": the file made afresh";
    }
  }
}

TEST_F(SoundCacheFiles, WithoutADirectoryOrABuildIdNothingIsKept) {
  // The first pair has a build id but no directory, the second a directory but no build id; either
  // lack alone must turn the cache off.
  for (const auto& [dir, program] : {std::pair{fs::path(), std::string("build-a")}, std::pair{cache, std::string()}}) {
    // The second run is the telling one: had the first kept anything, it would count 0 renders
    // instead of 1.
    for (int run = 0; run < 2; ++run) {
      SoundBank bank(root, dir, program);
      EXPECT_EQ(SamplesOf(*bank.Get("hum")), Rendered(kHum, "hum"));
      EXPECT_EQ(bank.renders(), 1);
      EXPECT_FALSE(bank.Get("hum")->stream);
    }
  }
  EXPECT_FALSE(fs::exists(cache));
}

TEST_F(SoundCacheFiles, AStreamReadsSilencePastItsEndAndKeepsTheFileItOpened) {
  { SoundBank(root, cache, "build-a").Get("hum"); }
  SoundBank bank(root, cache, "build-a");
  const AudioClip& hum = *bank.Get("hum");
  ASSERT_TRUE(hum.stream);
  const std::vector<std::int16_t> whole = Rendered(kHum, "hum");
  // Filled with 7 so that the zeros checked below must have been written by Read and cannot be
  // left over from the vector.
  std::vector<std::int16_t> tail(100, 7);
  // The read starts 40 frames before the end and asks for 100, so it gives 40 real samples and
  // then 60 of silence, and still reports success.
  EXPECT_TRUE(hum.Read(whole.size() - 40, tail.size(), tail.data()));
  EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 40, whole.end() - 40));
  EXPECT_TRUE(std::all_of(tail.begin() + 40, tail.end(), [](std::int16_t v) { return v == 0; }));
  // Another run replacing the file leaves this one playing what it opened.
  Write("hum", R"({"sampleRate": 8000, "layers": [{"wave": "sine", "freq": 200, "duration": 5}]})");
  { SoundBank(root, cache, "build-a").Get("hum"); }
  // This holds only if the new recording takes over the file's name without overwriting the
  // contents that the open stream reads.
  EXPECT_EQ(SamplesOf(hum), whole);
}

// What the workers made by now, asking as a frame does (TryGet, which never waits).
const AudioClip* Arrived(SoundBank& bank, const char* name) {
  // 2000 tries of 5 ms wait about 10 s in all, after which a clip that never arrives fails the
  // test instead of hanging it.
  for (int tries = 0; tries < 2000; ++tries) {
    if (const AudioClip* clip = bank.TryGet(name)) return clip;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return nullptr;
}

TEST_F(SoundCacheFiles, WhileRenderingIsHeldTheWorkersOnlyReadTheCache) {
  { SoundBank(root, cache, "build-a").Get("beep"); }  // the hum is not in the cache
  SoundBank bank(root, cache, "build-a");
  // The hold has to be set before the workers start, or one of them could begin rendering the hum
  // first.
  bank.HoldRendering(true);
  bank.RenderInBackground(2);
  ASSERT_NE(Arrived(bank, "beep"), nullptr);
  EXPECT_EQ(bank.TryGet("hum"), nullptr) << "left for later";
  // TryGet also gives null for a clip that is merely unfinished, so the count is what shows that
  // no render was made.
  EXPECT_EQ(bank.renders(), 0);
  EXPECT_EQ(SamplesOf(*bank.Get("hum")), Rendered(kHum, "hum")) << "a Get makes a held clip itself";
  EXPECT_EQ(bank.renders(), 1);

  // With the cache gone, both clips must be rendered, which makes the count of 2 below exact.
  fs::remove_all(cache);
  SoundBank later(root, cache, "build-a");
  later.HoldRendering(true);
  later.RenderInBackground(2);
  // The workers may already have passed over the held clips, so letting go has to bring them back
  // to that work.
  later.HoldRendering(false);
  ASSERT_NE(Arrived(later, "hum"), nullptr) << "let go, the workers render what was held";
  ASSERT_NE(Arrived(later, "beep"), nullptr);
  EXPECT_EQ(later.renders(), 2);
  // The clips were asked for through TryGet alone, so the asking thread must never have been made
  // to wait.
  EXPECT_EQ(later.waits(), 0);
}

TEST(SoundCache, TheShippedMusicReadBackIsTheMusicRendered) {
  // No fixture is used here, so the test names its own directory after the process id and removes
  // it at the end.
  const fs::path cache = fs::temp_directory_path() / ("tether_soundcache_music_" + std::to_string(::getpid()));
  { SoundBank(TETHER_TEST_ASSETS, cache, "build-a").Get("music_level"); }
  SoundBank bank(TETHER_TEST_ASSETS, cache, "build-a");
  const AudioClip& music = *bank.Get("music_level");
  // Checked before the comparison below, which would prove nothing about the cache if this bank
  // had rendered the music itself.
  EXPECT_EQ(bank.renders(), 0);
  EXPECT_TRUE(music.stream);
  std::ifstream file(fs::path(TETHER_TEST_ASSETS) / "sounds/music_level.json");
  AudioClip rendered = SynthesizeClip(nlohmann::json::parse(file), "music_level");
  rendered.Compact();
  EXPECT_EQ(SamplesOf(music), rendered.pcm);
  fs::remove_all(cache);
}

TEST(SoundCache, TheProgramHasABuildId) {
  // The length check also rules out an empty id, with which a bank keeps nothing.
  EXPECT_GE(SoundCache::ProgramBuildId().size(), 16u) << "without one, no sound is ever kept";
}

}  // namespace
}  // namespace tether
