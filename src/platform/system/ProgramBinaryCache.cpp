/*
 * Stores each binary in a file of its own: a fixed header, then the key, then the bytes, under a
 * name hashed from the key. Keep writes that layout and Find accepts a file only if its header,
 * key, length and checksum agree, so the two must change together. Without a folder, Find, Keep
 * and Forget leave the disk alone.
 */
#include "platform/system/ProgramBinaryCache.h"

#include <cstdio>
#include <cstring>

#include "platform/core/Fnv1a.h"
#include "platform/system/AtomicFile.h"

namespace tether {

namespace {

constexpr char kMagic[8] = {'T', 'L', 'P', 'R', 'O', 'G', '0', '1'};
constexpr std::size_t kMaxKey = 1u << 20;

// Copied to and from the file as raw memory, so field order, sizes and the machine's byte order
// are the file format.
struct Header {
  char magic[8];
  std::uint32_t format, keyLength;
  std::uint64_t byteCount, checksum;
};

// What a file's checksum covers: the format, the key and the bytes.
std::uint64_t Checksum(std::string_view key, const ProgramBinaryCache::Binary& binary) {
  const std::uint64_t h = Fnv1a(Fnv1a(kFnv1aStart, &binary.format, sizeof binary.format), key.data(), key.size());
  return Fnv1a(h, binary.bytes.data(), binary.bytes.size());
}

}  // namespace

std::filesystem::path ProgramBinaryCache::FileOf(std::string_view key) const {
  char name[32];
  // 16 hex digits, the extension and the terminator take 25 of the 32 chars.
  std::snprintf(name, sizeof name, "%016llx.program",
                static_cast<unsigned long long>(Fnv1a(kFnv1aStart, key.data(), key.size())));
  return folder_ / name;
}

std::optional<ProgramBinaryCache::Binary> ProgramBinaryCache::Find(std::string_view key) const {
  if (!enabled() || key.empty() || key.size() > kMaxKey) return std::nullopt;
  const auto file = ReadWholeFile(FileOf(key), sizeof(Header) + key.size() + kMaxBytes);
  // Keeps the copies and compares below inside the buffer, and the byteCount subtraction from
  // wrapping. With a 32-byte header and a 100-byte key, a 1132-byte file must declare 1000 bytes.
  if (!file || file->size() < sizeof(Header) + key.size()) return std::nullopt;
  Header h{};
  std::memcpy(&h, file->data(), sizeof h);
  const std::uint8_t* keyAt = file->data() + sizeof h;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.keyLength != key.size() ||
      h.byteCount != file->size() - sizeof h - key.size() || h.byteCount == 0 ||
      std::memcmp(keyAt, key.data(), key.size()) != 0) {
    return std::nullopt;  // another key under the same name, or not a file of ours
  }
  Binary binary;
  binary.format = h.format;
  binary.bytes.assign(keyAt + key.size(), file->data() + file->size());
  if (Checksum(key, binary) != h.checksum) return std::nullopt;
  return binary;
}

bool ProgramBinaryCache::Keep(std::string_view key, const Binary& binary) const {
  if (!enabled() || key.empty() || key.size() > kMaxKey || binary.bytes.empty() || binary.bytes.size() > kMaxBytes) {
    return false;
  }
  std::error_code ec;
  // An error here is dropped; the result comes from ReplaceFile alone.
  std::filesystem::create_directories(folder_, ec);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = binary.format;
  // The kMaxKey limit above makes this narrowing lossless.
  h.keyLength = static_cast<std::uint32_t>(key.size());
  h.byteCount = binary.bytes.size();
  h.checksum = Checksum(key, binary);
  // A cache needs no flush to the disk: a file torn by a power cut fails its checksum.
  return ReplaceFile(FileOf(key), {BytesOf(&h), BytesOf(key.data(), key.size()),
                                   BytesOf(binary.bytes.data(), binary.bytes.size())});
}

void ProgramBinaryCache::Forget(std::string_view key) const {
  if (!enabled()) return;
  std::error_code ec;
  // The error_code overload reports failure without throwing, and a file already gone is no error.
  std::filesystem::remove(FileOf(key), ec);
}

}  // namespace tether
