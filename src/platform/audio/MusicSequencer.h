#pragma once
// Renders a music recipe into one loop: tracks of notes on a step grid, each played by a named
// instrument (a SynthVoice). Notes still sounding at the end of the loop, and echoes, wrap around
// to its start, so the clip loops without a seam.
//
// Music recipe: { "bpm": 108, "bars": 8, "beatsPerBar": 4,
//                 "instruments": { "bass": {voice fields}, ... },
//                 "tracks": [ { "instrument": "bass", "step": 0.5 (beats per token),
//                               "notes": "C2 - G2 . | ..." (or an array of such strings),
//                               "volume": 1, "gate": 0.9, "transpose": 0 (semitones),
//                               "echo": {"beats": 0.75, "feedback": 0.3, "mix": 0.3} }, ... ] }
// Note tokens: "C4", "F#3", "Bb2"; chords "C4+E4+G4"; "x" plays the instrument's own "freq";
// ":0.6" after a note sets its velocity; "-" holds the previous note one more step; "." rests;
// "|" is ignored (bar lines for the eye). A pattern repeats until the song is full, and must
// divide the song's length exactly.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/SynthVoice.h"

namespace tether {

class RecipeFields;

class MusicSequencer {
 public:
  /// Reads the music fields of the top-level recipe object.
  static MusicSequencer Parse(RecipeFields& top, int sampleRate);

  /// Length of the loop in samples: bars × beats per bar at the recipe's tempo.
  std::size_t LoopSamples() const;
  /// The mixed loop, not yet normalised.
  std::vector<float> Render() const;

 private:
  struct Note {
    std::vector<double> freqs;  // Hz; one per chord member
    double velocity = 1.0;
    int startStep = 0;
    int steps = 1;
  };
  struct Echo {
    double beats = 0.0;
    double feedback = 0.0;
    double mix = 0.0;
  };
  struct Track {
    std::string instrument;  // key of instruments_
    double step = 1.0;   // beats per token
    int patternSteps = 0;
    std::vector<Note> notes;
    double volume = 1.0;
    double gate = 0.9;   // fraction of a note's steps that it is held
    Echo echo;
  };

  std::vector<float> RenderTrack(const Track& track, std::size_t index) const;
  void ApplyEcho(const Echo& echo, std::vector<float>& buffer) const;

  int sampleRate_ = 44100;
  double bpm_ = 120.0;
  int bars_ = 1;
  int beatsPerBar_ = 4;
  std::map<std::string, SynthVoice> instruments_;
  std::vector<Track> tracks_;
};

}  // namespace tether
