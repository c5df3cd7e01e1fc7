#pragma once
// Turns a sound recipe (JSON data, assets/sounds/<name>.json) into a clip. A recipe is either a
// sound made of timed layers of synth voices, or a piece of music (see MusicSequencer).
//
// Sound recipe:   { "layers": [ {voice fields, "start": s, "duration": s}, ... ],
//                   "peak": 0..1, "loop": bool, "crossfade": s, "seed": n, "sampleRate": hz }
// Voice fields:   "wave" sine|square|saw|triangle|noise, "freq" Hz, "freqEnd" Hz, "sweepTime" s,
//                 "duty", "detune" cents, "vibrato" {"rate" Hz, "depth" semitones},
//                 "envelope" {"attack" s, "decay" s, "sustain" 0..1, "release" s}, "volume",
//                 "lowpass"/"lowpassEnd"/"highpass"/"highpassEnd" Hz, "poles" 1..4
// Any object may carry a "comment" string for people; other unknown fields are errors.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"

namespace tether {

/// Renders `recipe` into a clip called `name`, normalised to the recipe's "peak" (default 0.8).
/// Throws std::runtime_error naming the recipe and the bad field when the recipe is malformed.
AudioClip SynthesizeClip(const nlohmann::json& recipe, std::string name);

}  // namespace tether
