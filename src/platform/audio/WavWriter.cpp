/*
 * The complete file is built in memory and then written in one go. Samples are pulled from the
 * clip in blocks through its Read call, so the encoder does not need them all in one array.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tether {

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine: 44100 (0xAC44) becomes
// 44 AC.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const AudioClip& clip) {
  const auto dataBytes = static_cast<std::uint32_t>(clip.frames() * 2);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out the tag and the size field themselves, so it is the 44 header bytes
  // minus 8, plus the data.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);        // size of the format chunk
  Put16(out, 1);         // PCM
  Put16(out, 1);         // mono
  Put32(out, rate);
  Put32(out, rate * 2);  // bytes per second
  Put16(out, 2);         // bytes per frame
  Put16(out, 16);        // bits per sample
  PutTag(out, "data");
  Put32(out, dataBytes);
  std::int16_t chunk[4096];
  for (std::size_t first = 0; first < clip.frames(); first += std::size(chunk)) {
    // The last block may be short: 10000 frames are read as 4096, 4096 and 1808.
    const std::size_t count = std::min(std::size(chunk), clip.frames() - first);
    if (!clip.Read(first, count, chunk)) throw std::runtime_error("cannot read the samples of " + clip.name);
    for (std::size_t i = 0; i < count; ++i) Put16(out, static_cast<std::uint16_t>(chunk[i]));
  }
  return out;
}

void WavWriter::Write(const AudioClip& clip, const std::filesystem::path& path) {
  // Encoding comes before the file is opened, so a clip that cannot be read leaves an existing
  // file untouched.
  const std::vector<std::uint8_t> bytes = Encode(clip);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write WAV file " + path.string());
}

}  // namespace tether
