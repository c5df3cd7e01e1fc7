/*
 * Keeps the top rows of an RGBA8 picture in one file: a fixed header, the key, then the rows
 * packed without gaps. Write sums the rows and hands the pieces to ReplaceFile; Open accepts a
 * file only once Reopen has matched its header, size and key, and ReadRows then hands out bands.
 * The descriptor, the next expected row and the running checksum move together, so bands must
 * follow each other from row 0. The checksum is judged only at the last kept row, when earlier
 * bands are already with the caller.
 */
#include "platform/render/AtlasCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/FileRead.h"
#include "platform/system/AtomicFile.h"

namespace tether {

namespace {

constexpr char kMagic[8] = {'T', 'L', 'A', 'T', 'L', 'A', 'S', '1'};
constexpr std::size_t kMaxKey = 256;

// Stored as raw memory, so the field order and sizes are the file format: 8 + 4 × 4 + 8 = 32
// bytes, in the machine's byte order.
struct Header {
  char magic[8];
  std::uint32_t width, height, rows, keyLength;
  std::uint64_t checksum;
};

std::size_t RowBytes(const AtlasCache::Shape& s) { return static_cast<std::size_t>(s.width) * 4; }

// A cheap checksum of rows, one 64-bit word at a time (a row of any length: its tail bytewise).
std::uint64_t Sum(std::uint64_t h, const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  // The result depends on how the bytes are split into calls, so Write and ReadRows both sum row
  // by row. A row of width 3 is 12 bytes: one word, then 4 single bytes.
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * kPrime;
  }
  for (; i < size; ++i) h = (h ^ bytes[i]) * kPrime;
  return h;
}
constexpr std::uint64_t kSumStart = 0xcbf29ce484222325ull;

bool ReadAll(int fd, void* out, std::size_t size, off_t at) {
  return ReadAt(fd, out, size, static_cast<std::uint64_t>(at)) == size;
}

bool Sensible(const AtlasCache::Shape& s) {
  return s.width > 0 && s.height > 0 && s.rows > 0 && s.rows <= s.height && s.width <= 16384 && s.height <= 16384;
}

}  // namespace

AtlasCache::AtlasCache(std::filesystem::path file, std::string key, Shape shape) noexcept
    : file_(std::move(file)), key_(std::move(key)), shape_(shape) {}

AtlasCache::~AtlasCache() {
  if (fd_ >= 0) close(fd_);
}

std::unique_ptr<AtlasCache> AtlasCache::Open(const std::filesystem::path& file, std::string_view key, Shape shape) {
  if (key.empty() || key.size() > kMaxKey || !Sensible(shape)) return nullptr;
  std::unique_ptr<AtlasCache> cache(new AtlasCache(file, std::string(key), shape));
  if (!cache->Reopen()) return nullptr;
  return cache;
}

bool AtlasCache::Reopen() {
  if (fd_ >= 0) close(fd_);
  // O_NONBLOCK keeps the open from waiting on a FIFO at this path; S_ISREG below then turns it
  // away.
  fd_ = open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return false;
  struct stat st {};
  Header h{};
  std::string key(key_.size(), '\0');
  const std::size_t texels = RowBytes(shape_) * static_cast<std::size_t>(shape_.rows);
  // keyLength is matched before the key is read into a buffer of key_.size() bytes, and the exact
  // size rules out longer files as well as short ones. The texels are not checked yet.
  const bool ok = fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd_, &h, sizeof h, 0) &&
                  std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.keyLength == key_.size() &&
                  h.width == static_cast<std::uint32_t>(shape_.width) &&
                  h.height == static_cast<std::uint32_t>(shape_.height) &&
                  h.rows == static_cast<std::uint32_t>(shape_.rows) &&
                  static_cast<std::uint64_t>(st.st_size) == sizeof h + key_.size() + texels &&
                  ReadAll(fd_, key.data(), key.size(), sizeof h) && key == key_;
  if (!ok) {
    close(fd_);
    fd_ = -1;
    return false;
  }
  expected_ = h.checksum;
  sum_ = kSumStart;
  nextRow_ = 0;
  return true;
}

// Removes the file, unlike a mismatch in Reopen, which leaves it in place. The closed descriptor
// makes later bands fail until a read from row 0.
bool AtlasCache::Fail() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  std::error_code ec;
  std::filesystem::remove(file_, ec);
  return false;
}

bool AtlasCache::ReadRows(int first, int count, std::uint8_t* out) {
  if (count <= 0 || first < 0 || count > shape_.height - first) return false;
  // Right after Open the file is already checked, so the first band skips this. A restart midway
  // or after the last row validates the file anew and resets the sum.
  if (first == 0 && (nextRow_ != 0 || fd_ < 0) && !Reopen()) return false;
  if (first != nextRow_ || fd_ < 0) return false;
  const std::size_t row = RowBytes(shape_);
  // With 60 kept rows, a band of 20 from row 50 reads 10 and clears 10; one from row 80 gets -20,
  // clamped to 0, and is only cleared.
  const int kept = std::clamp(shape_.rows - first, 0, count);
  if (kept > 0) {
    const auto at = static_cast<off_t>(sizeof(Header) + key_.size() + row * static_cast<std::size_t>(first));
    if (!ReadAll(fd_, out, row * static_cast<std::size_t>(kept), at)) return Fail();
    for (int r = 0; r < kept; ++r) sum_ = Sum(sum_, out + row * static_cast<std::size_t>(r), row);
    if (first + kept == shape_.rows && sum_ != expected_) return Fail();
  }
  std::fill(out + row * static_cast<std::size_t>(kept), out + row * static_cast<std::size_t>(count), 0);
  nextRow_ = first + count;
  if (nextRow_ == shape_.height) {  // all of it is with the backend now
    close(fd_);
    fd_ = -1;
    nextRow_ = 0;
  }
  return true;
}

bool AtlasCache::Write(const std::filesystem::path& file, std::string_view key, Shape shape,
                       const std::uint8_t* texels) {
  if (key.empty() || key.size() > kMaxKey || !Sensible(shape) || !texels) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::size_t row = RowBytes(shape);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = static_cast<std::uint32_t>(shape.width);
  h.height = static_cast<std::uint32_t>(shape.height);
  h.rows = static_cast<std::uint32_t>(shape.rows);
  h.keyLength = static_cast<std::uint32_t>(key.size());
  h.checksum = kSumStart;
  for (int r = 0; r < shape.rows; ++r) h.checksum = Sum(h.checksum, texels + row * static_cast<std::size_t>(r), row);
  // Written whole, then put in place under its name: a start that reads it meanwhile finds
  // either the old file or this one. A cache needs no flush to the disk: a torn file fails
  // its checksum and is painted again.
  return ReplaceFile(file, {BytesOf(&h), BytesOf(key.data(), key.size()),
                            BytesOf(texels, row * static_cast<std::size_t>(shape.rows))});
}

}  // namespace tether
