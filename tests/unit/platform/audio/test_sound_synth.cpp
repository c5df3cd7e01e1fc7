// Sound recipes: the shipped ones render well and music loops cleanly; the synthesiser does
// what its fields say; malformed recipes are refused with the field named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/SoundSynth.h"

namespace tether {
namespace {

using nlohmann::json;

// A file that cannot be opened is reported by name first; the parse of the empty stream then
// throws and ends the test.
json LoadRecipe(const std::string& name) {
  std::ifstream file(std::string(TETHER_TEST_ASSETS) + "/sounds/" + name + ".json");
  EXPECT_TRUE(file) << name;
  return json::parse(file);
}

// The default end is cut to the size of the clip, and an empty range gives 0 instead of dividing
// by zero. For the samples 3 and 4 the result is the root of 25 / 2, about 3.54.
double Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Sign changes per second over [from, to): twice the frequency of a plain tone.
double CrossingsPerSecond(const AudioClip& clip, std::size_t from, std::size_t to) {
  int crossings = 0;
  // Starts one past `from` because each sample is compared with the one before it. Zero counts as
  // positive, so pure silence has no crossings.
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) ++crossings;
  }
  // 1000 crossings in half a second give 2000, the figure for a 1000 Hz tone. The product is an
  // int, which at 44100 samples per second has room for about 48,000 crossings, so keep the
  // measured stretches short.
  return crossings * clip.sampleRate / static_cast<double>(to - from);
}

// Mean step between neighbouring samples in the `width` samples each side of the loop point,
// and the step across it; a loop that cuts off sound or starts abruptly has a jump far above
// its neighbours.
struct Seam {
  double jump = 0.0;
  double typical = 0.0;
};
// Needs a width of at least 2 and a clip of at least `width` samples, as the indices are not
// checked.
Seam LoopSeam(const std::vector<float>& s, std::size_t width = 256) {
  Seam seam;
  // A looping clip goes from its last sample straight to its first, so this is the step heard at
  // the join.
  seam.jump = std::fabs(s.front() - s.back());
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < width; ++i) {
    sum += std::fabs(s[i + 1] - s[i]) + std::fabs(s[s.size() - 1 - i] - s[s.size() - 2 - i]);
  }
  // Each side adds width - 1 steps, so the default of 256 averages over 510 of them.
  seam.typical = sum / (2.0 * (width - 1));
  return seam;
}

// RMS of the quietest 2 ms stretch of `s`.
double QuietestStretch(const std::vector<float>& s, int sampleRate) {
  // At 44100 samples per second this is 88 samples, and the window moves on by 22, so a short gap
  // cannot hide between two windows. Below 2000 samples per second the step would be zero and the
  // loop would not end; a clip shorter than one window returns 1e9.
  const auto width = static_cast<std::size_t>(sampleRate / 500);
  double quietest = 1e9;
  for (std::size_t i = 0; i + width <= s.size(); i += width / 4) quietest = std::min(quietest, Rms(s, i, i + width));
  return quietest;
}

// ---- the shipped recipes ----

class ShippedRecipe : public testing::TestWithParam<std::string> {};

TEST_P(ShippedRecipe, RendersAudibleCleanAndInRange) {
  const json recipe = LoadRecipe(GetParam());
  const AudioClip clip = SynthesizeClip(recipe, GetParam());
  ASSERT_FALSE(clip.samples.empty());
  EXPECT_EQ(clip.name, GetParam());
  float peak = 0.0f;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    // This has to be checked for each sample, because std::max(peak, NaN) keeps the old peak and a
    // NaN would slip past the limits below.
    ASSERT_TRUE(std::isfinite(clip.samples[i])) << "sample " << i;
    peak = std::max(peak, std::fabs(clip.samples[i]));
  }
  EXPECT_LE(peak, 1.0f);
  EXPECT_GE(peak, 0.3f) << "normalised to a reasonable level";
  EXPECT_GT(Rms(clip.samples), 0.03) << "audible";

  // Having tracks is what marks a recipe as music; the length limits and the need for a bpm follow
  // from it.
  const bool isMusic = recipe.contains("tracks");
  if (isMusic) {
    EXPECT_GE(clip.Length(), 15.0f);
    EXPECT_LE(clip.Length(), 30.0f);
    const double bpm = recipe["bpm"].get<double>();
    EXPECT_GE(bpm, 90.0);
    EXPECT_LE(bpm, 125.0);
  } else {
    EXPECT_GE(clip.Length(), 0.02f);
    EXPECT_LE(clip.Length(), 2.0f) << "effects are short";
  }
}

class LoopingRecipe : public testing::TestWithParam<std::string> {};

TEST_P(LoopingRecipe, HasNoSeam) {
  const json recipe = LoadRecipe(GetParam());
  const bool isMusic = recipe.contains("tracks");
  // Stops if a recipe that does not loop is listed for this test, since its two ends need not
  // meet.
  ASSERT_TRUE(isMusic || recipe.value("loop", false));
  const AudioClip clip = SynthesizeClip(recipe, GetParam());

  const Seam seam = LoopSeam(clip.samples);
  // The floor of 0.01 is for clips that are nearly silent at the join, where the typical step is
  // close to zero and a harmless jump would exceed four times it.
  EXPECT_LE(seam.jump, std::max(4.0 * seam.typical, 0.01))
      << "last sample " << clip.samples.back() << ", first " << clip.samples.front();
  if (isMusic) {
    const double beats = recipe["bars"].get<double>() * recipe.value("beatsPerBar", 4);
    // For example, 8 bars of 4 beats at 120 bpm are 32 beats or 16 s. One sample of tolerance
    // covers rounding to whole samples.
    const double expected = beats * 60.0 / recipe["bpm"].get<double>() * clip.sampleRate;
    EXPECT_NEAR(static_cast<double>(clip.samples.size()), expected, 1.0) << "a whole number of bars";
  } else {
    // A steady loop keeps its level through the loop point: the quietest 2 ms across it is no
    // quieter than the quietest 2 ms around other points of the clip (a gap would be).
    const auto w = static_cast<std::ptrdiff_t>(clip.sampleRate / 100);
    const auto& s = clip.samples;
    // Joins the last 10 ms to the first 10 ms, giving the 20 ms that are heard as the loop comes
    // round.
    std::vector<float> across(s.end() - w, s.end());
    across.insert(across.end(), s.begin(), s.begin() + w);
    std::vector<double> interior;
    // The points lie 50 ms apart and stay 20 ms away from both ends, so no 20 ms window touches
    // the loop point. Five of them, as required below, need a clip of more than 240 ms.
    for (std::ptrdiff_t c = 2 * w; c + 2 * w < static_cast<std::ptrdiff_t>(s.size()); c += w * 5) {
      interior.push_back(QuietestStretch(std::vector<float>(s.begin() + c - w, s.begin() + c + w), clip.sampleRate));
    }
    ASSERT_GE(interior.size(), 5u);
    std::sort(interior.begin(), interior.end());
    // The median keeps one unusually loud or quiet moment from setting the level, and the factor
    // of 0.75 allows for the natural unevenness of noise.
    EXPECT_GE(QuietestStretch(across, clip.sampleRate), 0.75 * interior[interior.size() / 2]);
  }
}

// These names are kept by hand: a new recipe gets none of the checks above until it is added, and
// one that loops belongs in the list below as well.
INSTANTIATE_TEST_SUITE_P(Sounds, ShippedRecipe,
                         testing::Values("hook", "dash", "coin", "bigcoin", "jump", "hurt",
                                         "explosion", "click", "win", "jet", "disappear", "ult",
                                         "flip", "music_menu", "music_level"));
INSTANTIATE_TEST_SUITE_P(Sounds, LoopingRecipe, testing::Values("jet", "music_menu", "music_level"));

TEST(SoundSynth, RendersTheSameClipEveryTime) {
  // Noise is seeded from the recipe, so headless runs and dumps are reproducible.
  const json recipe = LoadRecipe("explosion");
  // The two names differ on purpose: the samples must not depend on what the clip is called.
  EXPECT_EQ(SynthesizeClip(recipe, "a").samples, SynthesizeClip(recipe, "b").samples);
}

// ---- what the voice fields do ----

json Layer(json fields) {
  json layer = {{"wave", "sine"}, {"freq", 440}, {"duration", 0.5},
                {"envelope", {{"attack", 0.005}, {"release", 0.01}}}};
  // The update replaces whole top-level fields, so a test that passes its own envelope loses the
  // default attack and release together.
  layer.update(fields);
  return {{"layers", json::array({layer})}};
}

TEST(SoundSynth, ToneHasItsFrequencyAndLength) {
  const AudioClip clip = SynthesizeClip(Layer({{"freq", 1000}, {"start", 0.2}}), "tone");
  // The start, the duration and the release add up to 0.71 s; the release comes after the duration
  // and is not part of it.
  EXPECT_NEAR(clip.Length(), 0.2 + 0.5 + 0.01, 0.002);
  const auto sr = static_cast<std::size_t>(clip.sampleRate);
  // Stops 10 samples before the start at 0.2 s, so that rounding of the start position does not
  // matter.
  EXPECT_LT(Rms(clip.samples, 0, sr / 5 - 10), 1e-6) << "silent before its start";
  // Measures from 0.25 s to 0.67 s, well inside the tone, which sounds from 0.2 s to 0.7 s.
  EXPECT_NEAR(CrossingsPerSecond(clip, sr / 4, sr * 2 / 3), 2000.0, 20.0);
}

TEST(SoundSynth, SweepGlidesFromFreqToFreqEnd) {
  const AudioClip clip = SynthesizeClip(Layer({{"freq", 300}, {"freqEnd", 1200}, {"duration", 1.0}}), "s");
  const auto sr = static_cast<std::size_t>(clip.sampleRate);
  const double early = CrossingsPerSecond(clip, 0, sr / 20);
  const double late = CrossingsPerSecond(clip, sr - sr / 20, sr);
  // The glide is even in pitch, not in hertz: it covers a factor of 4 in 1 s. The window of 0.05 s
  // has its middle at 0.025 s, where the tone is at 300 * 4^0.025, about 311 Hz, or 621 crossings
  // per second.
  EXPECT_NEAR(early, 2 * 300 * std::pow(4.0, 0.025), 25.0);
  // The same sum backwards from the end gives about 1159 Hz, or 2318 crossings. The tolerance is
  // wider because the pitch moves through more hertz in the same time up here.
  EXPECT_NEAR(late, 2 * 1200 * std::pow(4.0, -0.025), 60.0);
}

TEST(SoundSynth, EveryWaveformSoundsAtItsPitch) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    // A low pass at the fundamental leaves mostly the fundamental for the crossing count.
    const AudioClip clip =
        SynthesizeClip(Layer({{"wave", wave}, {"freq", 220}, {"lowpass", 300}, {"poles", 4}}), wave);
    const auto sr = static_cast<std::size_t>(clip.sampleRate);
    // The stretch from 0.1 s to 0.4 s leaves out the attack and the settling of the filter at the
    // front and the release at the back.
    EXPECT_NEAR(CrossingsPerSecond(clip, sr / 10, sr * 2 / 5), 440.0, 10.0) << wave;
  }
}

TEST(SoundSynth, FiltersShapeNoise) {
  auto roughness = [](json extra) {  // mean step per level: high for bright sound, low for dull
    json layer = {{"wave", "noise"}, {"duration", 0.5}};
    layer.update(extra);
    const AudioClip c = SynthesizeClip({{"layers", {layer}}}, "noise");
    double sum = 0.0;
    for (std::size_t i = 1; i < c.samples.size(); ++i) sum += std::fabs(c.samples[i] - c.samples[i - 1]);
    // Dividing by the RMS takes the level out, so the different gain that normalising gives each
    // clip does not affect the comparison.
    return sum / static_cast<double>(c.samples.size()) / Rms(c.samples);
  };
  const double white = roughness(json::object());
  // Independent samples spread evenly over -1 to 1 have a mean step of 2/3 and an RMS of 0.577, a
  // ratio of about 1.15, so 0.9 leaves some margin.
  EXPECT_GT(white, 0.9);
  EXPECT_LT(roughness({{"lowpass", 400}}), white * 0.35);  // one pole: a gentle slope
  // Compared with the one-pole result instead of white noise, so it fails if the number of poles
  // is ignored.
  EXPECT_LT(roughness({{"lowpass", 400}, {"poles", 3}}), roughness({{"lowpass", 400}}) * 0.7);
  EXPECT_GT(roughness({{"highpass", 8000}}), white * 1.1);
  // "freq" on noise holds each value for one period: a pitched, crunchy noise.
  EXPECT_LT(roughness({{"freq", 500}}), white * 0.1);
}

TEST(SoundSynth, NormalisesToThePeak) {
  // So quiet a layer is far below the wanted peak, so the test passes only if the clip is raised
  // as well as limited.
  json recipe = Layer({{"volume", 0.01}});
  // The peak belongs to the whole recipe and not to a layer, so it is set after Layer has wrapped
  // the fields.
  recipe["peak"] = 0.5;
  float peak = 0.0f;
  for (float s : SynthesizeClip(recipe, "quiet").samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.5f, 1e-4f);
}

// ---- music ----

json Song(json tracks, json instrument = {{"wave", "sine"}, {"envelope", {{"release", 0.05}}}}) {
  // One bar of 4 beats at 120 bpm lasts 2 s, the length the tests below count on. The single
  // instrument is called "tone", and tracks must refer to it by that name.
  return {{"bpm", 120}, {"bars", 1}, {"instruments", {{"tone", instrument}}}, {"tracks", tracks}};
}

TEST(MusicSequencer, NotesStartOnTheirStepAndTiesHoldThem) {
  // 120 bpm: a beat is 0.5 s. One rest, then A4 held for two steps, then a rest.
  const AudioClip clip =
      SynthesizeClip(Song({{{"instrument", "tone"}, {"step", 1}, {"gate", 1.0}, {"notes", ". A4 - ."}}}), "m");
  const auto sr = static_cast<std::size_t>(clip.sampleRate);
  // Exactly four beats: the release of a note does not lengthen a song as it does a clip made of
  // layers.
  ASSERT_EQ(clip.samples.size(), 2 * sr);
  EXPECT_LT(Rms(clip.samples, 0, sr / 2 - 10), 1e-6);
  EXPECT_GT(Rms(clip.samples, sr / 2 + 500, sr / 2 + 2000), 0.1) << "sounds from the second beat";
  EXPECT_GT(Rms(clip.samples, sr * 3 / 2 - 2000, sr * 3 / 2 - 500), 0.1) << "held through the tie";
  // The note ends at 1.5 s and its release takes 0.05 s, so from 1.6 s on there must be silence.
  EXPECT_LT(Rms(clip.samples, sr * 3 / 2 + sr / 10, 2 * sr), 1e-6) << "released after it";
  // A4 is 440 Hz, which crosses zero 880 times a second.
  EXPECT_NEAR(CrossingsPerSecond(clip, sr / 2 + 1000, sr), 880.0, 12.0);
}

TEST(MusicSequencer, SoundPastTheEndWrapsToTheStart) {
  // The last note rings on for its release; that tail must open the loop, not be cut off.
  const json instrument = {{"wave", "sine"}, {"envelope", {{"release", 0.4}}}};
  const AudioClip clip =
      SynthesizeClip(Song({{{"instrument", "tone"}, {"notes", ". . . C5"}}}, instrument), "m");
  const auto sr = static_cast<std::size_t>(clip.sampleRate);
  // C5 starts on the fourth beat, at 1.5 s, so its release of 0.4 s runs past the end at 2 s and
  // has to be heard in the first 0.05 s.
  EXPECT_GT(Rms(clip.samples, 0, sr / 20), 0.05);
  // From 0.5 s to 1 s the wrapped tail has died away and the note has not begun again, so the tail
  // must not be spread over the whole loop.
  EXPECT_LT(Rms(clip.samples, sr / 2, sr), 1e-6);
  const Seam seam = LoopSeam(clip.samples);
  // No floor is needed here, since the tone sounds on both sides of the join and the typical step
  // is well above zero.
  EXPECT_LE(seam.jump, 4.0 * seam.typical);
}

TEST(MusicSequencer, EchoRepeatsANoteAfterItsDelay) {
  const json instrument = {{"wave", "sine"}, {"envelope", {{"release", 0.01}}}};
  // Sixteen steps of a quarter beat fill the bar. With a gate of 0.5 the note lasts half of 0.125
  // s, a sixteenth of a second, which is the length of the windows measured below.
  json track = {{"instrument", "tone"}, {"step", 0.25}, {"gate", 0.5},
                {"notes", "A4 . . . . . . . . . . . . . . ."},
                {"echo", {{"beats", 1}, {"feedback", 0.0}, {"mix", 0.5}}}};
  const AudioClip clip = SynthesizeClip(Song(json::array({track}), instrument), "m");
  const auto sr = static_cast<std::size_t>(clip.sampleRate);
  const double first = Rms(clip.samples, 0, sr / 16);
  const double echo = Rms(clip.samples, sr / 2, sr / 2 + sr / 16);
  // Taking the ratio cancels the normalising gain, which is the same for the note and its echo.
  EXPECT_NEAR(echo / first, 0.5, 0.05) << "one echo, a beat (0.5 s) later, at the mix level";
  EXPECT_LT(Rms(clip.samples, sr, sr + sr / 16), 1e-6) << "no feedback, no second echo";
}

TEST(MusicSequencer, ChordsAndPatternsRepeatToFillTheSong) {
  // The pattern is two beats long and two bars have eight, so it plays four times and the chord
  // falls on beats 0, 2, 4 and 6.
  json song = Song({{{"instrument", "tone"}, {"step", 1}, {"notes", "C4+E4+G4 ."}}});
  song["bars"] = 2;
  const AudioClip clip = SynthesizeClip(song, "m");
  const auto sr = static_cast<std::size_t>(clip.sampleRate);
  ASSERT_EQ(clip.samples.size(), 4 * sr);
  for (std::size_t beat : {0u, 2u, 4u, 6u}) {
    // Starts 1000 samples into the beat to skip the attack.
    EXPECT_GT(Rms(clip.samples, beat * sr / 2 + 1000, beat * sr / 2 + 4000), 0.05) << "beat " << beat;
  }
}

// ---- malformed recipes ----

struct BadRecipe {
  // Also becomes the name of the test, so it must stay unique even after its spaces and signs have
  // been turned into underscores.
  const char* what;
  json recipe;
  std::vector<std::string> mentions;  // parts of the message
};

// GoogleTest finds this by the argument's type and prints the label for a failing case in place of
// the whole structure.
void PrintTo(const BadRecipe& bad, std::ostream* os) { *os << bad.what; }

class MalformedRecipe : public testing::TestWithParam<BadRecipe> {};

TEST_P(MalformedRecipe, IsRefusedNamingTheField) {
  try {
    SynthesizeClip(GetParam().recipe, "broken");
    FAIL() << "accepted: " << GetParam().what;
  } catch (const std::runtime_error& e) {
    // Errors thrown by the JSON library do not derive from std::runtime_error, so one that reaches
    // this test unconverted fails it; the synthesiser has to report the problem in its own words.
    const std::string message = e.what();
    EXPECT_NE(message.find("'broken'"), std::string::npos) << message;
    for (const std::string& part : GetParam().mentions) {
      EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' not in: " << message;
    }
  }
}

json One(json layer) { return {{"layers", json::array({layer})}}; }
// Valid as it stands, so a case that changes one field of it is refused for that field alone.
const json kTone = {{"wave", "sine"}, {"freq", 440}, {"duration", 0.1}};
// The base is taken by value, so kTone itself stays unchanged from one case to the next. Fields
// given in `extra` replace those of the same name.
json With(json base, const json& extra) {
  base.update(extra);
  return base;
}

// Steps in the messages count from 0 and rests count too: in "C4 H4 . ." the bad note is step 1,
// and in "C4 . - ." the stray tie is step 2. Where a case names an index such as layers[1], a good
// first entry shows that the index is really worked out.
INSTANTIATE_TEST_SUITE_P(
    Recipes, MalformedRecipe,
    testing::Values(
        BadRecipe{"not an object", json::array(), {"expected an object"}},
        BadRecipe{"nothing to play", json::object(), {"layers", "tracks"}},
        BadRecipe{"empty layers", {{"layers", json::array()}}, {"layers", "non-empty"}},
        BadRecipe{"no wave", One({{"freq", 440}, {"duration", 0.1}}), {"layers[0].wave", "missing"}},
        BadRecipe{"unknown wave", One(With(kTone, {{"wave", "sinus"}})), {"layers[0].wave", "sinus"}},
        BadRecipe{"no duration", One({{"wave", "sine"}, {"freq", 440}}), {"layers[0].duration"}},
        BadRecipe{"text for a number", One(With(kTone, {{"freq", "high"}})), {"layers[0].freq", "number"}},
        BadRecipe{"negative start", One(With(kTone, {{"start", -1}})), {"layers[0].start", "outside"}},
        BadRecipe{"typo in envelope", One(With(kTone, {{"envelope", {{"relase", 0.1}}}})),
                  {"layers[0].envelope.relase", "unknown field"}},
        BadRecipe{"sustain above 1", One(With(kTone, {{"envelope", {{"sustain", 2}}}})),
                  {"layers[0].envelope.sustain"}},
        BadRecipe{"unknown top field", With(One(kTone), {{"volume", 1}}), {"volume", "unknown field"}},
        BadRecipe{"silent", One(With(kTone, {{"volume", 0}})), {"silence"}},
        BadRecipe{"loop fade too long", With(One(kTone), {{"loop", true}, {"crossfade", 1.0}}),
                  {"crossfade"}},
        BadRecipe{"second layer bad", {{"layers", {kTone, With(kTone, {{"poles", 9}})}}}, {"layers[1].poles"}},
        BadRecipe{"music without bpm", {{"bars", 1}, {"instruments", {{"a", {{"wave", "sine"}}}}},
                                        {"tracks", {{{"instrument", "a"}, {"notes", "C4"}}}}}, {"bpm"}},
        BadRecipe{"unknown instrument", Song({{{"instrument", "piano"}, {"notes", "C4"}}}),
                  {"tracks[0].instrument", "piano"}},
        BadRecipe{"bad note name", Song({{{"instrument", "tone"}, {"notes", "C4 H4 . ."}}}),
                  {"tracks[0].notes", "step 1", "H4"}},
        BadRecipe{"tie after a rest", Song({{{"instrument", "tone"}, {"notes", "C4 . - ."}}}),
                  {"tracks[0].notes", "step 2"}},
        BadRecipe{"pattern does not fit the bars", Song({{{"instrument", "tone"}, {"notes", "C4 D4 E4"}}}),
                  {"tracks[0].notes", "does not divide"}},
        BadRecipe{"bad velocity", Song({{{"instrument", "tone"}, {"notes", "C4:loud . . ."}}}),
                  {"tracks[0].notes", "velocity"}},
        BadRecipe{"bad instrument field", Song({{{"instrument", "tone"}, {"notes", "C4"}}},
                                                {{"wave", "sine"}, {"attack", 0.1}}),
                  {"instruments.tone.attack", "unknown field"}},
        BadRecipe{"both kinds", With(Song({{{"instrument", "tone"}, {"notes", "C4"}}}), One(kTone)),
                  {"layers", "tracks"}}),
    [](const testing::TestParamInfo<BadRecipe>& info) {
      std::string name = info.param.what;
      // GoogleTest accepts only letters, digits and underscores in these names. The cast is needed
      // because std::isalnum is undefined for a negative char.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace tether
