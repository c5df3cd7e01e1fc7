/*
 * Reads a clip's samples from its file on demand. Open checks that the whole range is there, the
 * stream owns the descriptor until destroyed, and Read fills the buffer completely even when the
 * file falls short.
 */
#include "platform/audio/ClipStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/core/FileRead.h"

namespace tether {

std::shared_ptr<const ClipStream> ClipStream::Open(const std::filesystem::path& path, std::uint64_t offset,
                                                   std::size_t frames) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) < offset + frames * sizeof(std::int16_t)) {
    ::close(fd);
    return nullptr;
  }
#ifdef POSIX_FADV_WILLNEED
  // The first buffers are read on a frame: have the kernel bring the file in beforehand.
  ::posix_fadvise(fd, static_cast<off_t>(offset), static_cast<off_t>(frames * sizeof(std::int16_t)),
                  POSIX_FADV_WILLNEED);
#endif
  // From here the destructor closes fd.
  return std::shared_ptr<const ClipStream>(new ClipStream(fd, offset, frames));
}

ClipStream::~ClipStream() { ::close(fd_); }

bool ClipStream::Read(std::size_t first, std::size_t count, std::int16_t* out) const {
  if (first >= frames_) {
    std::fill_n(out, count, std::int16_t{0});
    return true;
  }
  // first is below frames_ here, so the subtraction cannot wrap.
  const std::size_t wanted = std::min(count, frames_ - first);
  const std::size_t got = ReadAt(fd_, out, wanted * sizeof(std::int16_t), offset_ + first * sizeof(std::int16_t));
  // A half-read sample is dropped: 7 bytes give 3 samples. The rest becomes silence and the result
  // is false.
  const std::size_t whole = got / sizeof(std::int16_t);
  std::fill(out + whole, out + count, std::int16_t{0});
  return whole == wanted;
}

}  // namespace tether
