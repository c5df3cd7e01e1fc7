// The best-run recording as stored: what survives the round trip, what is refused, how the path
// is read between samples, and which finish replaces a kept run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "progress/RunRecording.h"

namespace tether {
namespace {

// Each sample is a position, a rotation in degrees and the flipX flag. The values are picked to
// strain a compact encoding, so changing one may drop an edge case from the tests that share this
// recording.
RunRecording Sample() {
  RunRecording r;
  r.levelHash = 0x0123456789abcdefULL;
  r.sampleSeconds = 0.05f;
  r.finishSeconds = 12.5f;
  // Small steps, a large jump (a teleport), negative places, a turn across ±180° and both facings.
  r.samples = {{{-6.0f, -3.4f}, 0, false},      {{-5.7f, -3.39f}, 12.3f, false}, {{-5.4f, -3.2f}, 179.5f, true},
               {{-5.1f, -3.0f}, -179.5f, true}, {{480.25f, 2.0f}, -90, false},   {{-9999.99f, 9999.99f}, 359.9f, true},
               {{1e9f, -1e9f}, 0, false}};  // the last one past the range of scene positions
  return r;
}

TEST(RunRecording, RoundTripKeepsTheSamplesToTheCentimetreAndTheTenthOfADegree) {
  const RunRecording in = Sample();
  const auto out = DecodeRunRecording(EncodeRunRecording(in));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->levelHash, in.levelHash);
  EXPECT_EQ(out->sampleSeconds, in.sampleSeconds);
  EXPECT_EQ(out->finishSeconds, in.finishSeconds);
  ASSERT_EQ(out->samples.size(), in.samples.size());
  // The last sample, at 1e9 and -1e9, comes back as ±100000, so places out of range are clamped
  // and do not wrap or fail the encoding.
  EXPECT_FLOAT_EQ(out->samples.back().position.x, 1e5f) << "held at the edge of the range";
  EXPECT_FLOAT_EQ(out->samples.back().position.y, -1e5f);
  // Leaves out the last sample, whose clamped position is checked above and would fail the
  // closeness test.
  for (std::size_t i = 0; i + 1 < in.samples.size(); ++i) {
    SCOPED_TRACE(i);
    // Rounding to whole centimetres is off by at most 0.005; the rest of the tolerance covers
    // float error at places near 10000.
    EXPECT_NEAR(out->samples[i].position.x, in.samples[i].position.x, 0.006);
    EXPECT_NEAR(out->samples[i].position.y, in.samples[i].position.y, 0.006);
    // Compares angles modulo a full turn, so 359.9 may come back as -0.1 and still match.
    EXPECT_NEAR(std::remainder(out->samples[i].rotation - in.samples[i].rotation, 360.0f), 0, 0.051);
    EXPECT_EQ(out->samples[i].flipX, in.samples[i].flipX);
  }
}

TEST(RunRecording, AMinuteOfRunningIsAFewKilobytes) {
  RunRecording r;
  // The limit of 4000 bytes for 1200 samples leaves about 3.3 bytes a sample, while two plain
  // floats for the position alone would take 8. The encoding therefore has to profit from the
  // small steps between neighbours.
  for (int i = 0; i < 1200; ++i) r.samples.push_back({{i * 0.4f, std::sin(i * 0.1f) * 3}, 0, i % 300 > 150});
  EXPECT_LT(EncodeRunRecording(r).size(), 4000u);
}

TEST(RunRecording, RefusesAnythingButAWholeRecording) {
  const std::vector<std::uint8_t> good = EncodeRunRecording(Sample());
  // The untouched bytes must decode first, or the refusals below would prove nothing.
  ASSERT_TRUE(DecodeRunRecording(good));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Returns a copy with one byte altered. The mask x must not be 0, since XOR with 0 would leave a
  // valid recording.
  auto changed = [&](std::size_t at, std::uint8_t x) {
    auto b = good;
    b[at] ^= x;
    return b;
  };
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 5);
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  const Case cases[] = {
      {"empty", {}},
      {"cut short", cut},
      {"a byte more", longer},
      {"another magic", changed(0, 0x20)},
      {"a damaged hash", changed(9, 0x01)},
      {"a damaged sample", changed(good.size() - 8, 0x40)},
      {"a damaged checksum", changed(good.size() - 1, 0x80)},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeRunRecording(c.bytes)) << c.what;
}

TEST(RunRecording, AtInterpolatesBetweenSamplesAndHoldsTheEnds) {
  RunRecording r;
  r.sampleSeconds = 0.5f;
  r.samples = {{{0, 0}, 170, false}, {{2, 4}, -170, true}, {{4, 4}, -170, true}};
  EXPECT_EQ(r.At(-1), r.samples[0]);
  EXPECT_EQ(r.At(9), r.samples[2]);
  // With samples 0.5 s apart, 0.25 s lies half way between the first two. The turn from 170 to
  // -170 is 20 degrees the short way, so the middle is 180, where a plain average would give 0.
  const RunSample mid = r.At(0.25);
  EXPECT_FLOAT_EQ(mid.position.x, 1);
  EXPECT_FLOAT_EQ(mid.position.y, 2);
  EXPECT_NEAR(std::remainder(mid.rotation, 360.0f), 180, 1e-3) << "the short way round, not through 0";
  // The facing is not blended: half way along it is still that of the earlier sample, though the
  // next one is flipped.
  EXPECT_FALSE(mid.flipX);
  // Three samples span two intervals, so 2 × 0.5 s.
  EXPECT_DOUBLE_EQ(r.Duration(), 1.0);
  // A recording without samples answers with a default sample, so callers need not check for an
  // empty one first.
  EXPECT_EQ(RunRecording{}.At(1), RunSample{});
}

// A kept time counts only for the same level hash: against hash 8 the slower 25 s replaces the
// kept 20 s. An equal time keeps the old run, and a NaN finish is refused even when nothing is
// stored.
TEST(RunRecording, OnlyAFasterFinishReplacesTheKeptRun) {
  RunRecording kept;
  kept.levelHash = 7;
  kept.finishSeconds = 20;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::optional<RunRecording> stored;
    std::uint64_t hash;
    float finish;
    bool replaces;
  };
  const Case cases[] = {
      {"nothing kept", std::nullopt, 7, 99, true},
      {"faster", kept, 7, 19.99f, true},
      {"as fast", kept, 7, 20, false},
      {"slower", kept, 7, 25, false},
      {"kept on another level file", kept, 8, 25, true},
      {"no time", std::nullopt, 7, nan, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplacesBestRun(c.stored, c.hash, c.finish), c.replaces) << c.what;
}

}  // namespace
}  // namespace tether
