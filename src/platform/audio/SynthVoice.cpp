/*
 * Recipe fields are checked and stored once as a voice, which can then render many notes at
 * different pitches, lengths and velocities. For each sample the pitch is worked out first, then
 * one or two oscillators advance by it, and their average goes through the low pass, the high pass
 * and the envelope. Oscillator phases, filter memory and the noise state are local to one render
 * call, so notes do not affect each other and the same arguments repeat the same samples.
 */
#include "platform/audio/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/audio/RecipeFields.h"

namespace tether {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMinEdge = 0.001;  // seconds; shorter attacks and releases would click

struct WaveName {
  const char* name;
  SynthVoice::Wave wave;
};
constexpr std::array<WaveName, 5> kWaves{{{"sine", SynthVoice::Wave::Sine},
                                           {"square", SynthVoice::Wave::Square},
                                           {"saw", SynthVoice::Wave::Saw},
                                           {"triangle", SynthVoice::Wave::Triangle},
                                           {"noise", SynthVoice::Wave::Noise}}};

// Smooths the jump of a saw or square edge over one sample, which removes most of the
// aliasing that makes naive digital saws sound harsh.
double PolyBlep(double t, double dt) {
  // Just after the wrap the correction runs from -1 at t = 0 to 0 at t = dt. A saw at t = 0 thus
  // gives -1 + 1 = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Just before the wrap it rises from 0 towards +1, which pulls the top of a saw down to the same
  // middle.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Deterministic noise so that a recipe always renders the same clip.
struct NoiseSource {
  // Must not be zero: shifts and xors of zero stay zero, and the noise would stick at -1.
  std::uint32_t state;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// One oscillator with its own phase; two of them make a detuned pair.
struct Oscillator {
  double phase = 0.0;   // 0..1
  double held = 0.0;    // current value of stepped noise
  double Step(SynthVoice::Wave wave, double dt, double duty, NoiseSource& noise) {
    double t = phase;
    double v = 0.0;
    switch (wave) {
      case SynthVoice::Wave::Sine: v = std::sin(2.0 * kPi * t); break;
      case SynthVoice::Wave::Triangle: {
        // The quarter turn makes the wave start at zero and rise, as the sine does: t = 0 gives 0
        // and t = 0.25 gives 1.
        double u = t + 0.25;
        u -= std::floor(u);
        v = 1.0 - 4.0 * std::fabs(u - 0.5);
        break;
      }
      case SynthVoice::Wave::Saw: v = 2.0 * t - 1.0 - PolyBlep(t, dt); break;
      case SynthVoice::Wave::Square: {
        v = t < duty ? 1.0 : -1.0;
        v += PolyBlep(t, dt);
        // Moves the falling edge at t = duty to the wrap point, where PolyBlep expects a jump. The
        // correction is subtracted because this edge goes down.
        double u = t + 1.0 - duty;
        v -= PolyBlep(u - std::floor(u), dt);
        break;
      }
      // A zero dt asks for white noise, a new value on each call. Otherwise the value is held
      // until the phase wraps, so the frequency sets the steps per second.
      case SynthVoice::Wave::Noise: v = dt > 0.0 ? held : noise.Next(); break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      if (wave == SynthVoice::Wave::Noise) held = noise.Next();
    }
    return v;
  }
};

// A chain of one-pole low-pass stages; the high pass is the input minus its low pass.
struct OnePoleChain {
  // One memory per stage; four matches the largest "poles" that Parse accepts.
  std::array<double, 4> state{};
  double LowPass(double x, double a, int poles) {
    for (int i = 0; i < poles; ++i) {
      // Each stage moves its state the fraction `a` of the way to its input, and its output is the
      // next stage's input.
      state[static_cast<std::size_t>(i)] += a * (x - state[static_cast<std::size_t>(i)]);
      x = state[static_cast<std::size_t>(i)];
    }
    return x;
  }
  double HighPass(double x, double a, int poles) {
    for (int i = 0; i < poles; ++i) {
      auto& s = state[static_cast<std::size_t>(i)];
      s += a * (x - s);
      x -= s;
    }
    return x;
  }
};

double Coefficient(double cutoff, double sampleRate) {
  // The cap keeps the cutoff below half the sample rate: at 44100 Hz, 22050 becomes 19845. A
  // cutoff of 1000 Hz there gives about 0.133.
  return 1.0 - std::exp(-2.0 * kPi * std::min(cutoff, sampleRate * 0.45) / sampleRate);
}

// Exponential glide from `start` to `end` (both Hz) over 0..1.
double Glide(double start, double end, double u) {
  // Equal steps of u give equal musical intervals: from 200 to 800 the middle is 400. An end of 0
  // means no glide.
  return end > 0.0 ? start * std::pow(end / start, u) : start;
}

// Envelope level while the note is held: a straight attack, then a cubic decay that falls fast at
// first. With sustain 0.5, halfway through the decay r is 0.5 and the level 0.5 + 0.5 * 0.125 =
// 0.5625.
double HeldLevel(const SynthVoice::Envelope& e, double t) {
  double attack = std::max(e.attack, kMinEdge);
  if (t < attack) return t / attack;
  t -= attack;
  if (e.decay > 0.0 && t < e.decay) {
    double r = 1.0 - t / e.decay;
    return e.sustain + (1.0 - e.sustain) * r * r * r;
  }
  return e.sustain;
}

}  // namespace

// Unknown fields of the nested objects are rejected here, but those of `fields` itself are left to
// the caller, who may still have its own to read.
SynthVoice SynthVoice::Parse(RecipeFields& fields, bool needsFreq) {
  SynthVoice v;
  std::string waveName = fields.RequiredString("wave");
  auto found = std::find_if(kWaves.begin(), kWaves.end(),
                            [&](const WaveName& w) { return waveName == w.name; });
  if (found == kWaves.end()) {
    fields.Fail("wave", "unknown waveform '" + waveName +
                            "' (expected sine, square, saw, triangle or noise)");
  }
  v.wave = found->wave;
  if (v.wave == Wave::Noise) {
    v.freq = fields.Number("freq", 0.0, 0.0, 20000.0);  // 0 = white, else held steps per second
  } else if (needsFreq) {
    v.freq = fields.RequiredNumber("freq", 1.0, 20000.0);
  } else {
    v.freq = fields.Number("freq", 440.0, 1.0, 20000.0);
  }
  if (fields.Has("freqEnd")) {
    double end = fields.RequiredNumber("freqEnd", 1.0, 20000.0);
    // Only noise may have a frequency of 0, and the ratio below would divide by it.
    if (v.freq <= 0.0) fields.Fail("freqEnd", "a sweep needs a \"freq\" to start from");
    // Kept as a ratio so that the sweep follows whatever note is played: 440 to 880 is stored as
    // 2, and a note at 220 then ends at 440.
    v.sweepRatio = end / v.freq;
  }
  v.sweepTime = fields.Number("sweepTime", 0.0, 0.0, 60.0);
  v.duty = fields.Number("duty", 0.5, 0.01, 0.99);
  v.detune = fields.Number("detune", 0.0, 0.0, 100.0);
  v.volume = fields.Number("volume", 1.0, 0.0, 4.0);
  if (const auto* vibrato = fields.Optional("vibrato")) {
    RecipeFields vf(*vibrato, fields.PathOf("vibrato"));
    v.vibratoRate = vf.RequiredNumber("rate", 0.0, 50.0);
    v.vibratoDepth = vf.RequiredNumber("depth", 0.0, 12.0);
    vf.RejectUnknown();
  }
  if (const auto* envelope = fields.Optional("envelope")) {
    RecipeFields ef(*envelope, fields.PathOf("envelope"));
    // The current values serve as defaults, so an envelope may name just the parts it changes.
    v.envelope.attack = ef.Number("attack", v.envelope.attack, 0.0, 30.0);
    v.envelope.decay = ef.Number("decay", v.envelope.decay, 0.0, 30.0);
    v.envelope.sustain = ef.Number("sustain", v.envelope.sustain, 0.0, 1.0);
    v.envelope.release = ef.Number("release", v.envelope.release, 0.0, 30.0);
    ef.RejectUnknown();
  }
  v.lowpass = fields.Number("lowpass", 0.0, 0.0, 22050.0);
  v.lowpassEnd = fields.Number("lowpassEnd", 0.0, 0.0, 22050.0);
  v.highpass = fields.Number("highpass", 0.0, 0.0, 22050.0);
  v.highpassEnd = fields.Number("highpassEnd", 0.0, 0.0, 22050.0);
  if (v.lowpassEnd > 0.0 && v.lowpass <= 0.0) fields.Fail("lowpassEnd", "needs \"lowpass\" as well");
  if (v.highpassEnd > 0.0 && v.highpass <= 0.0) {
    fields.Fail("highpassEnd", "needs \"highpass\" as well");
  }
  v.poles = fields.Integer("poles", 1, 1, 4);
  return v;
}

std::vector<float> SynthVoice::Render(double noteFreq, double gate, double velocity, int sampleRate,
                                      std::uint32_t seed) const {
  const double sr = sampleRate;
  const double release = std::max(envelope.release, kMinEdge);
  const double total = gate + release;
  // The release is added to the gate, so the result is longer than the held note.
  const auto count = static_cast<std::size_t>(std::ceil(total * sr));
  std::vector<float> out(count);

  // Replaces the one seed that NoiseSource cannot leave.
  NoiseSource noise{seed == 0 ? 0x9E3779B9u : seed};
  std::array<Oscillator, 2> osc;
  osc[1].phase = 0.37;  // a detuned partner in phase would only double the first few cycles
  // Stepped noise needs a value before its first phase wrap, or it would open with silence.
  for (auto& o : osc) o.held = noise.Next();
  OnePoleChain lowChain, highChain;
  const int oscillators = detune > 0.0 ? 2 : 1;
  // Half of the detune goes up and half down, so the pair stays centred on the note: 20 cents
  // become +10 and -10.
  const double spread = std::pow(2.0, detune / 2400.0);
  const double sweepSpan = sweepTime > 0.0 ? sweepTime : std::max(gate, 1e-3);
  // The release starts from the level actually reached, so a note let go during its attack does
  // not jump to full level.
  const double releaseFrom = HeldLevel(envelope, gate);
  double lowA = lowpass > 0.0 ? Coefficient(lowpass, sr) : 0.0;
  double highA = highpass > 0.0 ? Coefficient(highpass, sr) : 0.0;

  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sr;
    double f = noteFreq;
    // Once the span is over the pitch stays at the end of the sweep, also through the release.
    if (sweepRatio != 1.0) f *= std::pow(sweepRatio, std::min(t / sweepSpan, 1.0));
    if (vibratoDepth > 0.0) {
      f *= std::pow(2.0, vibratoDepth / 12.0 * std::sin(2.0 * kPi * vibratoRate * t));
    }
    double v = 0.0;
    for (int o = 0; o < oscillators; ++o) {
      double of = oscillators == 1 ? f : (o == 0 ? f * spread : f / spread);
      double dt = wave == Wave::Noise && noteFreq <= 0.0 ? 0.0 : of / sr;
      // At most half a cycle per sample, the highest frequency that the sample rate can carry.
      v += osc[static_cast<std::size_t>(o)].Step(wave, std::min(dt, 0.5), duty, noise);
    }
    v /= oscillators;

    // Sweeping filters recompute their coefficient every 16 samples: smooth enough, and cheap.
    if ((i & 15u) == 0u) {
      // Filter sweeps run over the whole voice with its release, unlike the pitch sweep, which has
      // its own span.
      const double u = t / total;
      if (lowpassEnd > 0.0) lowA = Coefficient(Glide(lowpass, lowpassEnd, u), sr);
      if (highpassEnd > 0.0) highA = Coefficient(Glide(highpass, highpassEnd, u), sr);
    }
    // The envelope comes after the filters, so what they still hold fades out with the note.
    if (lowpass > 0.0) v = lowChain.LowPass(v, lowA, poles);
    if (highpass > 0.0) v = highChain.HighPass(v, highA, poles);

    double level;
    if (t < gate) {
      level = HeldLevel(envelope, t);
    } else {
      // A cubic fall to zero; the test below keeps rounding from taking the level under zero at
      // the end.
      double r = 1.0 - (t - gate) / release;
      level = r > 0.0 ? releaseFrom * r * r * r : 0.0;
    }
    out[i] = static_cast<float>(v * level * volume * velocity);
  }
  return out;
}

}  // namespace tether
