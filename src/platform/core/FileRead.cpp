/*
 * Reads a file whole through one descriptor: it opens the path, checks type and size on the open
 * file, then reads until the end. Failures become a ReadFailure with an errno and no bytes, and
 * the descriptor closes itself on each way out. ReadAt stands apart: it reads at an offset, leaves
 * the file position alone and reports a count.
 */
#include "platform/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tether {

std::size_t ReadAt(int fd, void* out, std::size_t size, std::uint64_t offset) {
  auto* to = static_cast<std::uint8_t*>(out);
  std::size_t got = 0;
  // A read may return less than asked, so the loop asks for the rest: for size 100 and a first
  // result of 60, the next call wants 40 bytes at offset + 60.
  while (got < size) {
    const ssize_t n = ::pread(fd, to + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

bool FileDescriptor::Close() {
  if (fd < 0) return true;
  const int result = ::close(fd);
  // Cleared even when close() fails, so the destructor cannot close a number that has since been
  // given to another file.
  fd = -1;
  return result == 0;
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileRead out;
  auto fail = [&out](ReadFailure why, int error) {
    out.failure = why;
    out.error = error;
    out.bytes.reset();
    return out;
  };
  try {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
      const int error = errno;
      if (error == ENOENT || error == ENOTDIR) return fail(ReadFailure::Missing, error);
      if (error == EACCES || error == EPERM) return fail(ReadFailure::NotPermitted, error);
      return fail(ReadFailure::Error, error);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return fail(ReadFailure::Error, errno);
    if (!S_ISREG(info.st_mode)) return fail(ReadFailure::NotRegular, 0);
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
      return fail(ReadFailure::TooLarge, 0);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // One byte past the limit is enough to tell too large from just fitting: with maxBytes 10 the
    // buffer stops at 11, and an 11th byte means failure. At SIZE_MAX the addition would wrap to
    // 0.
    const std::size_t tooMany = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    for (;;) {
      // A full buffer does not prove the end, a read of 0 does, so even an unchanged file needs
      // spare room for that last read.
      if (done == bytes.size()) {
        // The file may have grown since fstat: keep reading, within the limit.
        if (bytes.size() >= tooMany) return fail(ReadFailure::TooLarge, 0);
        bytes.resize(std::min(tooMany, bytes.size() + 4096));
      }
      ssize_t result = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
      if (result < 0 && errno == EINTR) continue;
      if (result < 0) return fail(ReadFailure::Error, errno);
      if (result == 0) break;
      done += static_cast<std::size_t>(result);
    }
    if (done > maxBytes) return fail(ReadFailure::TooLarge, 0);
    bytes.resize(done);
    out.bytes = std::move(bytes);
    return out;
  } catch (...) {  // allocation
    return fail(ReadFailure::Error, ENOMEM);
  }
}

std::string FileRead::Describe() const {
  switch (failure) {
    case ReadFailure::None:
      return "read";
    case ReadFailure::Missing:
      return "no such file";
    case ReadFailure::NotPermitted:
      return "permission denied";
    case ReadFailure::NotRegular:
      return "not a regular file (a directory, FIFO or device)";
    case ReadFailure::TooLarge:
      return "too large to be one of the game's files";
    case ReadFailure::Error:
      return error != 0 ? std::string(std::strerror(error)) : "cannot be read";
  }
  return "cannot be read";
}

}  // namespace tether
