#pragma once
// A recording of the character's path through one finished attempt at a level, sampled at a
// fixed rate of level time and kept quantised (centimetres, tenths of a degree) as
// variable-length deltas: a minute of play is a few kilobytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

/// Where the character was at one moment: world position (m), z rotation (degrees) and facing.
struct RunSample {
  Vec2 position;
  float rotation = 0;
  bool flipX = false;  ///< facing left
  bool operator==(const RunSample&) const = default;
};

/// The place `t` (0..1) of the way from `a` to `b`; the turn goes the short way round, the
/// facing is `a`'s.
RunSample Interpolate(const RunSample& a, const RunSample& b, float t);

struct RunRecording {
  std::uint64_t levelHash = 0;  ///< the level file the run was played on (HashBytes of its bytes)
  float sampleSeconds = 0.05f;  ///< level time between two samples
  float finishSeconds = 0;      ///< level time from the start to the finish
  std::vector<RunSample> samples;

  /// The path at `seconds` of level time, between the two samples around it; before the first
  /// sample the first, after the last the last. An empty recording gives a default sample.
  RunSample At(double seconds) const;
  /// Level time at which the last sample was taken.
  double Duration() const;
};

/// Whether a finish in `finishSeconds` replaces `stored` as the best run of a level whose file
/// hashes to `levelHash`: only a strictly faster finish does, or any finish when there is no
/// stored run or it belongs to another version of the level file.
bool ReplacesBestRun(const std::optional<RunRecording>& stored, std::uint64_t levelHash, float finishSeconds);

/// 64-bit FNV-1a of `bytes`.
std::uint64_t HashBytes(std::span<const std::uint8_t> bytes);

/// The samples as stored: quantised to 1 cm and 0.1 degree. Decoding what this writes gives the
/// samples rounded to those steps.
std::vector<std::uint8_t> EncodeRunRecording(const RunRecording& recording);
/// The recording `bytes` hold; nullopt for anything else (another format, a damaged or cut file,
/// values out of range). Never throws but for allocation.
std::optional<RunRecording> DecodeRunRecording(std::span<const std::uint8_t> bytes);

}  // namespace tether
