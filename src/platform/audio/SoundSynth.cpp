/*
 * Layers are rendered one by one and summed, or the music sequencer renders the tracks; one shared
 * pass then scales the result to the requested peak. The sum of overlapping layers may pass 1,
 * because the level is settled only at the end. The loop fold comes before that scaling, so the
 * peak is measured on the samples that are kept.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/MusicSequencer.h"
#include "platform/audio/RecipeFields.h"
#include "platform/audio/SynthVoice.h"

namespace tether {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> RenderLayers(RecipeFields& top, int sampleRate, std::uint32_t seed) {
  const nlohmann::json& layers = top.Required("layers");
  if (!layers.is_array() || layers.empty()) top.Fail("layers", "expected a non-empty array");
  std::vector<float> mix;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    RecipeFields fields(layers[i], top.PathOf("layers") + "[" + std::to_string(i) + "]");
    SynthVoice voice = SynthVoice::Parse(fields, true);
    const double start = fields.Number("start", 0.0, 0.0, 30.0);
    const double duration = fields.RequiredNumber("duration", 0.001, 30.0);
    fields.RejectUnknown();
    // The layer's index enters the seed, so two noise layers of one recipe differ: seed 1 gives
    // 7920 to the first and 7921 to the second.
    std::vector<float> samples = voice.Render(voice.freq, duration, 1.0, sampleRate,
                                              seed * 7919u + static_cast<std::uint32_t>(i) + 1u);
    const auto offset = static_cast<std::size_t>(std::llround(start * sampleRate));
    // The new room is filled with silence, so layers may come in any order and leave gaps between
    // them.
    if (mix.size() < offset + samples.size()) mix.resize(offset + samples.size(), 0.0f);
    for (std::size_t s = 0; s < samples.size(); ++s) mix[offset + s] += samples[s];
  }
  return mix;
}

// Folds the last `crossfade` seconds over the start with an equal-power fade, so that a
// looping sound (a hiss, a hum) continues through its loop point without a click.
void FoldForLoop(RecipeFields& top, std::vector<float>& samples, int sampleRate) {
  const double seconds = top.Number("crossfade", 0.05, 0.001, 5.0);
  const auto fade = static_cast<std::size_t>(std::llround(seconds * sampleRate));
  // At 44100 Hz the default 0.05 s is 2205 samples, so the sound needs more than 4410.
  if (fade * 2 >= samples.size()) {
    top.Fail("crossfade", "must be shorter than half of the sound");
  }
  const std::size_t length = samples.size() - fade;
  // The first output sample is almost purely samples[length], which used to follow the new last
  // sample, so the wrap from end to start meets no jump.
  for (std::size_t i = 0; i < fade; ++i) {
    const double u = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
    samples[i] = static_cast<float>(samples[i] * std::sin(0.5 * kPi * u) +
                                    samples[length + i] * std::cos(0.5 * kPi * u));
  }
  samples.resize(length);
}

}  // namespace

AudioClip SynthesizeClip(const nlohmann::json& recipe, std::string name) {
  AudioClip clip;
  clip.name = std::move(name);
  try {
    RecipeFields top(recipe, "");
    clip.sampleRate = top.Integer("sampleRate", 44100, 8000, 96000);
    const double peak = top.Number("peak", 0.8, 0.01, 1.0);
    const bool isMusic = top.Has("tracks");
    // Equal flags mean that the recipe has both keys or neither.
    if (isMusic == top.Has("layers")) {
      top.Fail("layers", "a recipe has either \"layers\" (a sound) or \"tracks\" (music)");
    }
    if (isMusic) {
      MusicSequencer music = MusicSequencer::Parse(top, clip.sampleRate);
      clip.samples = music.Render();
    } else {
      const auto seed = static_cast<std::uint32_t>(top.Integer("seed", 1, 0, 1 << 30));
      clip.samples = RenderLayers(top, clip.sampleRate, seed);
      if (top.Bool("loop", false)) FoldForLoop(top, clip.samples, clip.sampleRate);
    }
    top.RejectUnknown();

    float loudest = 0.0f;
    for (float s : clip.samples) {
      // std::max would silently drop a NaN, since comparisons with it are false, so it has to be
      // caught here.
      if (!std::isfinite(s)) throw std::runtime_error("rendering produced a non-finite sample");
      loudest = std::max(loudest, std::fabs(s));
    }
    // Near silence is refused because the division below would blow it up.
    if (loudest < 1e-6f) top.Fail(isMusic ? "tracks" : "layers", "the recipe renders silence");
    // The gain works both ways: for a peak of 0.8, a loudest sample of 1.6 gives 0.5 and one of
    // 0.2 gives 4.
    const auto gain = static_cast<float>(peak / loudest);
    for (float& s : clip.samples) s *= gain;
  } catch (const std::exception& e) {
    throw std::runtime_error("sound recipe '" + clip.name + "': " + e.what());
  }
  return clip;
}

}  // namespace tether
