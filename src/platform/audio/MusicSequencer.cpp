/*
 * Turns a recipe into one loop of samples in two stages. Parse checks every field, turns note text
 * into frequencies and step counts, and throws at the first problem, so rendering can rely on
 * known instruments and patterns that fit the song. Render then builds each track in a buffer of
 * exactly LoopSamples() and sums them. Within a track, notes are laid down first, wrapping past
 * the end, and the echo runs over the finished buffer, so it also repeats the wrapped tails.
 */
#include "platform/audio/MusicSequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "platform/audio/RecipeFields.h"

namespace tether {

namespace {

// "C4", "F#3", "Bb2" → Hz (A4 = 440); throws a plain message for the caller to place.
double NoteFrequency(const std::string& name) {
  // Semitones above C, because octave numbers change at C and not at A: A is 9 and B is 11 in the
  // same octave as the C below them.
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
    throw std::runtime_error("'" + name + "' is not a note (expected e.g. C4, F#3, Bb2)");
  }
  int semitone = kSemitone[name[0] - 'A'];
  std::size_t pos = 1;
  // An accidental may leave 0..11 and needs no wrapping, since the octave is added afterwards: Cb4
  // gives 60 - 1 = 59, the same pitch as B3.
  if (name[pos] == '#') { ++semitone; ++pos; }
  else if (name[pos] == 'b') { --semitone; ++pos; }
  std::string octaveText = name.substr(pos);
  // Checked before std::stoi, so that text without digits or with trailing letters gets this
  // message instead of the library's own exception. A minus passes here so that "C-1" is told
  // about the octave range.
  if (octaveText.empty() || octaveText.size() > 2 ||
      octaveText.find_first_not_of("-0123456789") != std::string::npos || octaveText == "-") {
    throw std::runtime_error("'" + name + "' is not a note (expected e.g. C4, F#3, Bb2)");
  }
  int octave = std::stoi(octaveText);
  if (octave < 0 || octave > 9) throw std::runtime_error("'" + name + "': octave must be 0..9");
  // MIDI numbering, where C4 is 12 * 5 + 0 = 60 and A4 is 12 * 5 + 9 = 69; the latter makes the
  // exponent below 0 and the result 440 Hz.
  int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::string JoinNotes(RecipeFields& fields) {
  const nlohmann::json& notes = fields.Required("notes");
  if (notes.is_string()) return notes.get<std::string>();
  if (!notes.is_array()) fields.Fail("notes", "expected a string or an array of strings");
  std::string joined;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (!notes[i].is_string()) {
      fields.Fail("notes", "entry " + std::to_string(i) + " is not a string");
    }
    // The added space keeps the last token of one string apart from the first of the next: "C2 -"
    // and "G2" must not join into "-G2".
    joined += notes[i].get<std::string>() + " ";
  }
  return joined;
}

// Small integer hash so every note of every track gets its own noise.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  // The result is never 0; a zero hash is replaced by 1.
  return h == 0 ? 1u : h;
}

}  // namespace

// Instruments are read before tracks because a track looks up its instrument by name and takes the
// frequency for "x" from it. Any error leaves by exception, so no half-read sequencer is returned.
MusicSequencer MusicSequencer::Parse(RecipeFields& top, int sampleRate) {
  MusicSequencer m;
  m.sampleRate_ = sampleRate;
  m.bpm_ = top.RequiredNumber("bpm", 20.0, 300.0);
  m.bars_ = top.RequiredInteger("bars", 1, 256);
  m.beatsPerBar_ = top.Integer("beatsPerBar", 4, 1, 16);

  const nlohmann::json& instruments = top.Required("instruments");
  if (!instruments.is_object() || instruments.empty()) {
    top.Fail("instruments", "expected an object of named instruments");
  }
  for (const auto& [name, recipe] : instruments.items()) {
    RecipeFields fields(recipe, top.PathOf("instruments") + "." + name);
    m.instruments_.emplace(name, SynthVoice::Parse(fields, false));
    // Must follow SynthVoice::Parse: a field counts as known only once it has been read.
    fields.RejectUnknown();
  }

  const nlohmann::json& tracks = top.Required("tracks");
  if (!tracks.is_array() || tracks.empty()) top.Fail("tracks", "expected a non-empty array");
  const double songBeats = static_cast<double>(m.bars_) * m.beatsPerBar_;
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    RecipeFields fields(tracks[t], top.PathOf("tracks") + "[" + std::to_string(t) + "]");
    Track track;
    track.instrument = fields.RequiredString("instrument");
    if (m.instruments_.find(track.instrument) == m.instruments_.end()) {
      fields.Fail("instrument", "no instrument called '" + track.instrument + "'");
    }
    track.step = fields.Number("step", 1.0, 1.0 / 64.0, 64.0);
    track.volume = fields.Number("volume", 1.0, 0.0, 4.0);
    track.gate = fields.Number("gate", 0.9, 0.05, 1.0);
    // Semitones become a frequency ratio: 12 gives 2.0 and -12 gives 0.5. It scales named notes
    // only; "x" keeps the instrument's own frequency.
    const double transpose = std::pow(2.0, fields.Number("transpose", 0.0, -48.0, 48.0) / 12.0);
    // Without this block the mix stays 0 and RenderTrack skips the echo; with it, an unset mix
    // becomes 0.3. The delay may not exceed the song's length.
    if (const auto* echo = fields.Optional("echo")) {
      RecipeFields ef(*echo, fields.PathOf("echo"));
      track.echo.beats = ef.RequiredNumber("beats", 1.0 / 64.0, songBeats);
      track.echo.feedback = ef.Number("feedback", 0.3, 0.0, 0.95);
      track.echo.mix = ef.Number("mix", 0.3, 0.0, 1.0);
      ef.RejectUnknown();
    }
    const double hitFreq = m.instruments_.at(track.instrument).freq;

    std::istringstream tokens(JoinNotes(fields));
    std::string token;
    int step = 0;
    while (tokens >> token) {
      if (token == "|") continue;
      // Does not return: Fail throws, so the code after each call can assume that its check
      // passed.
      auto where = [&](const std::string& problem) {
        fields.Fail("notes", "step " + std::to_string(step) + " ('" + token + "'): " + problem);
      };
      if (token == ".") {
        ++step;
        continue;
      }
      if (token == "-") {
        // The last note must end exactly at this step. In "C4 - . -" the note covers steps 0 and
        // 1, the rest takes step 2, and the second "-" at step 3 is refused. A hold cannot open a
        // pattern either, even though the pattern repeats.
        if (track.notes.empty() || track.notes.back().startStep + track.notes.back().steps != step) {
          where("'-' holds a note, but no note sounds before it");
        }
        ++track.notes.back().steps;
        ++step;
        continue;
      }
      Note note;
      note.startStep = step;
      std::string body = token;
      // Cut off before the chord is split, so one velocity covers all its members, as in
      // "C4+E4:0.6".
      if (auto colon = token.find(':'); colon != std::string::npos) {
        body = token.substr(0, colon);
        std::string vel = token.substr(colon + 1);
        char* end = nullptr;
        note.velocity = std::strtod(vel.c_str(), &end);
        // The range test is written as a negation so that "nan", which strtod accepts, fails it
        // too.
        if (vel.empty() || *end != '\0' || !(note.velocity >= 0.0 && note.velocity <= 4.0)) {
          where("velocity after ':' must be a number in [0, 4]");
        }
      }
      std::istringstream chord(body);
      std::string member;
      while (std::getline(chord, member, '+')) {
        try {
          note.freqs.push_back(member == "x" ? hitFreq : NoteFrequency(member) * transpose);
        } catch (const std::runtime_error& e) {
          where(e.what());
        }
      }
      // Reached by a token such as ":0.6", which has a velocity but nothing before the colon.
      if (note.freqs.empty()) where("empty note");
      track.notes.push_back(std::move(note));
      ++step;
    }
    if (step == 0) fields.Fail("notes", "the pattern has no steps");
    track.patternSteps = step;
    const double patternBeats = step * track.step;
    const double repeats = songBeats / patternBeats;
    // Compared with a tolerance because steps such as 0.1 are not exact in binary. For a song of
    // 32 beats, 16 steps of 0.5 last 8 beats and fit 4 times; 12 steps last 6 beats, fit 5.33
    // times and are refused.
    if (std::fabs(repeats - std::round(repeats)) > 1e-9) {
      fields.Fail("notes", "the pattern lasts " + std::to_string(step) + " steps of " +
                               nlohmann::json(track.step).dump() + " beats, which does not divide "
                               "the song's " + nlohmann::json(songBeats).dump() + " beats");
    }
    fields.RejectUnknown();
    m.tracks_.push_back(std::move(track));
  }
  return m;
}

// Rounded once for the whole loop: 8 bars of 4 beats at 108 bpm and 44100 Hz give 784000 samples.
// Render and RenderTrack both size their buffers by it, which lets them be added index by index.
std::size_t MusicSequencer::LoopSamples() const {
  return static_cast<std::size_t>(
      std::llround(bars_ * beatsPerBar_ * 60.0 / bpm_ * sampleRate_));
}

std::vector<float> MusicSequencer::Render() const {
  std::vector<float> mix(LoopSamples(), 0.0f);
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    std::vector<float> track = RenderTrack(tracks_[t], t);
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += track[i];
  }
  return mix;
}

std::vector<float> MusicSequencer::RenderTrack(const Track& track, std::size_t index) const {
  const std::size_t n = LoopSamples();
  std::vector<float> out(n, 0.0f);
  const SynthVoice& voice = instruments_.at(track.instrument);
  const double secondsPerBeat = 60.0 / bpm_;
  const double patternBeats = track.patternSteps * track.step;
  const int repeats = static_cast<int>(std::llround(bars_ * beatsPerBar_ / patternBeats));

  // Patterns repeat the same notes many times; render each distinct note once.
  std::map<std::tuple<double, double, double>, std::vector<float>> rendered;
  for (int r = 0; r < repeats; ++r) {
    for (std::size_t e = 0; e < track.notes.size(); ++e) {
      const Note& note = track.notes[e];
      const double startBeat = r * patternBeats + note.startStep * track.step;
      // Computed from the song's start for every note instead of adding up rounded step lengths,
      // so rounding errors do not build up over the repeats.
      const auto start = static_cast<std::size_t>(std::llround(startBeat * secondsPerBeat * sampleRate_));
      // Held time in seconds: 2 steps of 0.5 beats at 120 bpm with gate 0.9 give 0.45.
      const double gate = note.steps * track.step * secondsPerBeat * track.gate;
      for (std::size_t c = 0; c < note.freqs.size(); ++c) {
        // Volume is left out of the key because it is the same for the whole track. Equal notes
        // share the first one's samples, including the noise from its seed.
        auto key = std::make_tuple(note.freqs[c], gate, note.velocity);
        auto it = rendered.find(key);
        if (it == rendered.end()) {
          auto seed = Mix(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(e * 8 + c));
          it = rendered.emplace(key, voice.Render(note.freqs[c], gate, note.velocity * track.volume,
                                                  sampleRate_, seed)).first;
        }
        const std::vector<float>& samples = it->second;
        // The modulo carries a tail round to the start, more than once if needed: with n = 100, 30
        // samples from 90 fill 90..99 and then 0..19.
        for (std::size_t i = 0; i < samples.size(); ++i) out[(start + i) % n] += samples[i];
      }
    }
  }
  if (track.echo.mix > 0.0) ApplyEcho(track.echo, out);
  return out;
}

void MusicSequencer::ApplyEcho(const Echo& echo, std::vector<float>& buffer) const {
  // The echo of the loop's end lands on its start: run the delay line around the loop until
  // it has settled (each lap multiplies what is left by feedback^(laps of delay)).
  const std::size_t n = buffer.size();
  const auto delay = static_cast<std::size_t>(
      std::max<long long>(1, std::llround(echo.beats * 60.0 / bpm_ * sampleRate_)));
  std::vector<float> wet(n, 0.0f);
  const std::size_t laps = 3 + delay * 2 / n;
  for (std::size_t k = 0; k < laps * n; ++k) {
    const std::size_t i = k % n;
    // Adding n before subtracting keeps the unsigned value from going below zero: i = 10, n = 100
    // and a delay of 30 read from 80. The delay is reduced first as it can reach n or more.
    const std::size_t from = (i + n - delay % n) % n;
    wet[i] = static_cast<float>(buffer[from] + echo.feedback * wet[from]);
  }
  // Mixed in only after the last lap, since every lap reads the buffer as the dry signal; adding
  // sooner would feed the echo into itself a second time.
  for (std::size_t i = 0; i < n; ++i) buffer[i] += static_cast<float>(echo.mix * wet[i]);
}

}  // namespace tether
