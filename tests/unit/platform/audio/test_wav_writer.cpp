// WAV files written for listening and for tests: a standard 16-bit mono PCM layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/audio/WavWriter.h"

namespace tether {
namespace {

// WAV stores the low byte first: 22050 is 22 56 00 00 in hex. The top byte is widened before the
// shift because a value of 128 or more would overflow an int. The caller must make sure that four
// bytes are there.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// The cast brings the sign back: the bytes 01 80 make 0x8001, which is -32767.
std::int16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

TEST(WavWriter, EncodesAMonoPcmFileWithClampedSamples) {
  AudioClip clip;
  clip.sampleRate = 22050;
  clip.samples = {0.0f, 0.5f, -1.0f, 1.5f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
  const std::vector<std::uint8_t> b = WavWriter::Encode(clip);
  // A header of 44 bytes and six samples of two bytes. It is an ASSERT because the reads below do
  // not check their bounds.
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own first 8 bytes, so it is 48 here.
  EXPECT_EQ(Read32(b, 4), b.size() - 8);
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Read16(b, 20), 1) << "PCM";
  EXPECT_EQ(Read16(b, 22), 1) << "mono";
  EXPECT_EQ(Read32(b, 24), 22050u);
  EXPECT_EQ(Read32(b, 28), 44100u) << "bytes per second";
  EXPECT_EQ(Read16(b, 34), 16);
  EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
  EXPECT_EQ(Read32(b, 40), 12u);
  // The scale is 32767 both ways: 0.5 gives 16383.5, rounded to 16384, and -1 gives -32767. 1.5
  // and -3 are clamped, and NaN becomes silence.
  const std::int16_t expected[] = {0, 16384, -32767, 32767, -32767, 0};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(Read16(b, 44 + 2 * i), expected[i]) << "sample " << i;

  // The sound bank keeps clips as 16 bits: the same clip compacted writes the same file.
  AudioClip compact = clip;
  compact.Compact();
  EXPECT_TRUE(compact.samples.empty()) << "the floats are freed";
  EXPECT_EQ(compact.frames(), 6u);
  EXPECT_FLOAT_EQ(compact.Length(), clip.Length());
  EXPECT_EQ(WavWriter::Encode(compact), b);
}

TEST(WavWriter, UnwritablePathIsAnErrorNamingIt) {
  AudioClip clip;
  clip.samples = {0.0f};
  try {
    WavWriter::Write(clip, "/nonexistent-dir/out.wav");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/out.wav"), std::string::npos);
  }
}

}  // namespace
}  // namespace tether
