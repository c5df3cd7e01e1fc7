#pragma once
// One voice of the synthesiser: a waveform with a pitch sweep, vibrato, an ADSR envelope and
// one-pole filters. Sound layers and music instruments are both made of it.
#include <cstdint>
#include <vector>

namespace tether {

class RecipeFields;

class SynthVoice {
 public:
  enum class Wave { Sine, Square, Saw, Triangle, Noise };

  struct Envelope {
    double attack = 0.005;  ///< seconds from silence to full level
    double decay = 0.0;     ///< seconds from full level down to `sustain`
    double sustain = 1.0;   ///< level 0..1 while the note is held
    double release = 0.05;  ///< seconds from the release level to silence
  };

  Wave wave = Wave::Sine;
  double freq = 440.0;        ///< Hz; the pitch of layers and of an instrument's "x" hits
  double sweepRatio = 1.0;    ///< frequency at the end of the sweep over the frequency at its start
  double sweepTime = 0.0;     ///< seconds the sweep takes; 0 = the whole held part
  double duty = 0.5;          ///< square wave: fraction of the period spent high
  double detune = 0.0;        ///< cents; non-zero spreads two oscillators apart by this much
  double vibratoRate = 0.0;   ///< Hz
  double vibratoDepth = 0.0;  ///< semitones
  Envelope envelope;
  double volume = 1.0;        ///< linear gain
  double lowpass = 0.0;       ///< Hz cutoff at the start, 0 = no low pass
  double lowpassEnd = 0.0;    ///< Hz cutoff at the end of the voice, 0 = no sweep
  double highpass = 0.0;      ///< Hz cutoff at the start, 0 = no high pass
  double highpassEnd = 0.0;   ///< Hz cutoff at the end of the voice, 0 = no sweep
  int poles = 1;              ///< one-pole stages per filter (steeper with more)

  /// Reads the voice fields of a recipe object; other fields stay for the caller to read.
  /// `needsFreq`: layers must give "freq", instruments take the pitch from their notes.
  static SynthVoice Parse(RecipeFields& fields, bool needsFreq);

  /// Renders one note held for `gate` seconds plus its release tail.
  std::vector<float> Render(double noteFreq, double gate, double velocity, int sampleRate,
                            std::uint32_t seed) const;
};

}  // namespace tether
