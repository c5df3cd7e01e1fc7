/*
 * Samples a recorded run by time and converts runs to and from a compact byte form. Encoding
 * rounds each sample to whole steps and writes its difference from the previous rounded sample, so
 * rounding errors never add up along the path; decoding sums those differences again. The writer
 * and reader must agree on field order and widths, since the bytes carry no field tags. A checksum
 * closes the data and is compared before the header or samples are parsed.
 */
#include "progress/RunRecording.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/core/Fnv1a.h"

namespace tether {

namespace {

constexpr std::string_view kMagic{"TLGHOST\x01", 8};
constexpr double kPositionSteps = 100;                // steps per metre
constexpr double kRotationSteps = 10;                 // steps per degree
constexpr std::int64_t kHalfTurn = 1800;              // in rotation steps
constexpr std::int64_t kMaxPosition = 10'000'000;  // steps: 100 km, the range of scene positions
constexpr std::size_t kMaxSamples = 4'000'000;

std::int64_t QuantisePosition(float v) {
  // NaN and infinities become 0, because rounding them to an integer has no defined result.
  // Clamping comes before rounding, so an encoded position stays within the range the decoder
  // accepts.
  if (!std::isfinite(v)) return 0;
  const double limit = static_cast<double>(kMaxPosition);
  return std::llround(std::clamp(static_cast<double>(v) * kPositionSteps, -limit, limit));
}

// Wraps a rotation in steps into [-kHalfTurn, kHalfTurn).
std::int64_t WrapTurn(std::int64_t steps) {
  // The second modulo is needed because % keeps the sign of a negative operand: -1900 gives -100,
  // then 3500, then 1700. Exactly 1800 wraps to -1800.
  const std::int64_t turn = 2 * kHalfTurn;
  return ((steps + kHalfTurn) % turn + turn) % turn - kHalfTurn;
}

std::int64_t QuantiseRotation(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  // Rounding can reach a full turn, so wrapping comes last: 359.96 degrees rounds to 3600 steps
  // and wraps to 0.
  return WrapTurn(std::llround(std::fmod(static_cast<double>(degrees), 360.0) * kRotationSteps));
}

// Zigzag keeps small negative deltas small; the shift is done on unsigned values.
std::uint64_t Zigzag(std::int64_t v) {
  // Maps 0, -1, 1, -2 to 0, 1, 2, 3.
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v < 0 ? ~std::uint64_t{0} : 0);
}
std::int64_t Unzigzag(std::uint64_t u) { return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1); }

class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  void Raw(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
  void Fixed(std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02.
  void Varint(std::uint64_t v) {
    while (v >= 0x80) {
      bytes.push_back(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(v));
  }
};

// A failed read clears ok, moves to the end and returns 0, so later reads fail too and callers may
// check ok once after several reads.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : bytes(b) {}
  bool ok = true;
  std::size_t Left() const { return bytes.size() - at; }
  std::uint64_t Fixed(int width) {
    if (Left() < static_cast<std::size_t>(width)) return Fail();
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(bytes[at++]) << (8 * i);
    return v;
  }
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    // At most ten bytes are read; a tenth byte that still has its top bit set fails.
    for (int shift = 0; shift < 64; shift += 7) {
      if (Left() == 0) return Fail();
      const std::uint8_t b = bytes[at++];
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    return Fail();
  }
  float Float() { return std::bit_cast<float>(static_cast<std::uint32_t>(Fixed(4))); }

 private:
  std::uint64_t Fail() {
    ok = false;
    at = bytes.size();
    return 0;
  }
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

float Angle(std::int64_t steps) { return static_cast<float>(static_cast<double>(steps) / kRotationSteps); }

}  // namespace

RunSample RunRecording::At(double seconds) const {
  if (samples.empty()) return {};
  // The negated comparisons also send NaN to the first sample.
  if (!(seconds > 0) || !(sampleSeconds > 0)) return samples.front();
  const double slot = seconds / sampleSeconds;
  // Leaves i + 1 a valid index below. With samples 0.05 s apart, 0.12 s gives slot 2.4: 0.4 of the
  // way from sample 2 to sample 3.
  if (slot >= static_cast<double>(samples.size() - 1)) return samples.back();
  const auto i = static_cast<std::size_t>(slot);
  const float t = static_cast<float>(slot - static_cast<double>(i));
  return Interpolate(samples[i], samples[i + 1], t);
}

RunSample Interpolate(const RunSample& a, const RunSample& b, float t) {
  // From 170 to -170 degrees the difference of -340 becomes 20. The result is not wrapped again,
  // so it may pass 180.
  const float turn = std::remainder(b.rotation - a.rotation, 360.0f);
  return {Vec2{Lerp(a.position.x, b.position.x, t), Lerp(a.position.y, b.position.y, t)}, a.rotation + turn * t,
          a.flipX};
}

double RunRecording::Duration() const {
  // Counts the gaps, not the samples: five samples 0.05 s apart last 0.2 s.
  return samples.empty() ? 0.0 : static_cast<double>(samples.size() - 1) * sampleSeconds;
}

bool ReplacesBestRun(const std::optional<RunRecording>& stored, std::uint64_t levelHash, float finishSeconds) {
  // Refused even when nothing is stored; the decoder rejects such times as well.
  if (!std::isfinite(finishSeconds) || finishSeconds < 0) return false;
  if (!stored || stored->levelHash != levelHash) return true;
  return finishSeconds < stored->finishSeconds;
}

std::uint64_t HashBytes(std::span<const std::uint8_t> bytes) {
  return Fnv1a(kFnv1aStart, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> EncodeRunRecording(const RunRecording& r) {
  Writer w;
  w.Raw(kMagic);
  w.Fixed(r.levelHash, 8);
  w.Fixed(std::bit_cast<std::uint32_t>(r.sampleSeconds), 4);
  w.Fixed(std::bit_cast<std::uint32_t>(r.finishSeconds), 4);
  w.Fixed(r.samples.size(), 4);
  std::int64_t x = 0, y = 0, rot = 0;
  for (const RunSample& s : r.samples) {
    const std::int64_t qx = QuantisePosition(s.position.x), qy = QuantisePosition(s.position.y);
    const std::int64_t qr = QuantiseRotation(s.rotation);
    w.Varint(Zigzag(qx - x));
    w.Varint(Zigzag(qy - y));
    // The facing takes bit 0 and the zigzagged turn the bits above it: a turn of -5 steps while
    // flipped is 9, then 19. Wrapping the difference makes a step from 1790 to -1790 cost 20, not
    // -3580.
    w.Varint(Zigzag(WrapTurn(qr - rot)) << 1 | (s.flipX ? 1 : 0));
    x = qx;
    y = qy;
    rot = qr;
  }
  // The sum covers all bytes written so far, the magic included, and is taken before its own four
  // bytes are appended.
  w.Fixed(HashBytes(w.bytes) & 0xffffffffULL, 4);
  return std::move(w.bytes);
}

std::optional<RunRecording> DecodeRunRecording(std::span<const std::uint8_t> bytes) {
  // The 24 bytes are the 20 of the fixed header fields and the 4 of the checksum.
  if (bytes.size() < kMagic.size() + 24) return std::nullopt;
  if (std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
  const std::span<const std::uint8_t> body = bytes.first(bytes.size() - 4);
  Reader check(bytes.last(4));
  if ((HashBytes(body) & 0xffffffffULL) != check.Fixed(4)) return std::nullopt;

  Reader in(body.subspan(kMagic.size()));
  RunRecording r;
  r.levelHash = in.Fixed(8);
  r.sampleSeconds = in.Float();
  r.finishSeconds = in.Float();
  const std::uint64_t count = in.Fixed(4);
  if (!in.ok || !std::isfinite(r.sampleSeconds) || r.sampleSeconds < 1e-3f || r.sampleSeconds > 10.0f ||
      !std::isfinite(r.finishSeconds) || r.finishSeconds < 0 || r.finishSeconds > 1e6f) {
    return std::nullopt;
  }
  // A sample takes three bytes at least: a count past that is a damaged header.
  if (count > kMaxSamples || count > in.Left() / 3) return std::nullopt;
  r.samples.reserve(count);
  std::int64_t x = 0, y = 0, rot = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t dx = in.Varint(), dy = in.Varint(), turn = in.Varint();
    if (!in.ok) return std::nullopt;
    const std::int64_t ddx = Unzigzag(dx), ddy = Unzigzag(dy), dr = Unzigzag(turn >> 1);
    const auto outside = [](std::int64_t v, std::int64_t limit) { return v < -limit || v > limit; };
    // Two positions in range differ by at most twice the limit. Checking before adding keeps the
    // sums below from overflowing on extreme values.
    if (outside(ddx, 2 * kMaxPosition) || outside(ddy, 2 * kMaxPosition) || outside(dr, kHalfTurn)) {
      return std::nullopt;
    }
    x += ddx;
    y += ddy;
    rot = WrapTurn(rot + dr);
    if (outside(x, kMaxPosition) || outside(y, kMaxPosition)) return std::nullopt;
    r.samples.push_back({Vec2{static_cast<float>(static_cast<double>(x) / kPositionSteps),
                              static_cast<float>(static_cast<double>(y) / kPositionSteps)},
                         Angle(rot), (turn & 1) != 0});
  }
  // Bytes left over after the last sample make the whole recording invalid.
  if (in.Left() != 0) return std::nullopt;
  return r;
}

}  // namespace tether
