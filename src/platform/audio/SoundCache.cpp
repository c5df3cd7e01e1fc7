#include "platform/audio/SoundCache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "platform/core/BuildId.h"
#include "platform/system/AtomicFile.h"

namespace tether {

namespace {

constexpr std::array<char, 8> kMagic = {'T', 'L', 'S', 'O', 'U', 'N', 'D', '1'};
constexpr std::uint32_t kByteOrder = 0x01020304u;  // read back otherwise on a machine of the other order

// The fixed part of a cache file; then the program id, the recipe's bytes, zeros up to a
// multiple of 16, and the samples.
struct Header {
  std::array<char, 8> magic = kMagic;
  std::uint32_t byteOrder = kByteOrder;
  std::uint32_t sampleRate = 0;
  std::uint64_t frames = 0;
  std::uint32_t programBytes = 0;
  std::uint32_t recipeBytes = 0;
};
static_assert(sizeof(Header) == 32);

std::uint64_t SamplesOffset(const Header& h) {
  const std::uint64_t end = sizeof(Header) + std::uint64_t{h.programBytes} + h.recipeBytes;
  return (end + 15) / 16 * 16;
}

template <typename T>
bool ReadExactly(std::ifstream& in, T* data, std::size_t count) {
  in.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(count * sizeof(T)));
  return static_cast<bool>(in);
}

// An object in the program's data: what BuildId reads the program's build-id by.
const char kSynthMark = 0;

}  // namespace

SoundCache::SoundCache(std::filesystem::path dir, std::string program)
    : dir_(std::move(dir)), program_(std::move(program)) {}

const std::string& SoundCache::ProgramBuildId() {
  // The synthesiser is in the program; its maths library can change a sample too.
  static const std::string id = [] {
    const std::string program = BuildId::Of(&kSynthMark);
    return program.empty() ? program : program + " maths " + BuildId::OfLibrary("libm.so");
  }();
  return id;
}

std::filesystem::path SoundCache::PathOf(std::string_view name) const { return dir_ / (std::string(name) + ".pcm"); }

std::optional<AudioClip> SoundCache::Load(std::string_view name, const std::vector<std::uint8_t>& recipe) const {
  if (!enabled()) return std::nullopt;
  const std::filesystem::path path = PathOf(name);
  std::ifstream in(path, std::ios::binary);
  Header h;
  if (!in || !ReadExactly(in, &h, 1)) return std::nullopt;
  if (h.magic != kMagic || h.byteOrder != kByteOrder || h.programBytes != program_.size() ||
      h.recipeBytes != recipe.size() || h.frames == 0 || h.sampleRate < 8000 || h.sampleRate > 96000) {
    return std::nullopt;
  }
  std::string program(h.programBytes, '\0');
  std::vector<std::uint8_t> made(h.recipeBytes);
  if (!ReadExactly(in, program.data(), program.size()) || program != program_ ||
      !ReadExactly(in, made.data(), made.size()) || made != recipe) {
    return std::nullopt;
  }
  std::error_code ec;
  const std::uint64_t offset = SamplesOffset(h);
  if (std::filesystem::file_size(path, ec) != offset + h.frames * sizeof(std::int16_t) || ec) return std::nullopt;

  AudioClip clip;
  clip.name = std::string(name);
  clip.sampleRate = static_cast<int>(h.sampleRate);
  if (static_cast<double>(h.frames) >= kStreamSeconds * h.sampleRate) {
    clip.stream = ClipStream::Open(path, offset, static_cast<std::size_t>(h.frames));
    if (!clip.stream) return std::nullopt;
    return clip;
  }
  clip.pcm.resize(static_cast<std::size_t>(h.frames));
  in.seekg(static_cast<std::streamoff>(offset));
  if (!ReadExactly(in, clip.pcm.data(), clip.pcm.size())) return std::nullopt;
  return clip;
}

bool SoundCache::Store(const AudioClip& clip, const std::vector<std::uint8_t>& recipe) const {
  if (!enabled() || clip.pcm.empty() || clip.stream) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  Header h;
  h.sampleRate = static_cast<std::uint32_t>(clip.sampleRate);
  h.frames = clip.pcm.size();
  h.programBytes = static_cast<std::uint32_t>(program_.size());
  h.recipeBytes = static_cast<std::uint32_t>(recipe.size());
  const std::uint64_t padding = SamplesOffset(h) - (sizeof(Header) + program_.size() + recipe.size());
  const char zeros[16] = {};

  // A reader (another run) sees the old file or the new one, never a part.
  return ReplaceFile(PathOf(clip.name), {BytesOf(&h), BytesOf(program_.data(), program_.size()),
                                         BytesOf(recipe.data(), recipe.size()), BytesOf(zeros, padding),
                                         BytesOf(clip.pcm.data(), clip.pcm.size())});
}

}  // namespace tether
