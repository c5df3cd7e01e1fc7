#pragma once
// Reading a data file whole, with the reason when it cannot be: every file the game reads (scenes,
// templates, the save file, preferences, input scripts) goes through here.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tether {

// Closes a POSIX file descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int Get() const { return fd; }
  // False when close() reports an error (a write that did not reach the file).
  bool Close();

 private:
  int fd;
};

// Why a file could not be read whole.
enum class ReadFailure {
  None,
  Missing,       // no such file (ENOENT, or a dangling link)
  NotPermitted,  // the file exists but may not be opened (EACCES, EPERM)
  NotRegular,    // a directory, FIFO, socket or device
  TooLarge,      // larger than the caller's limit
  Error,         // any other open or read error
};

struct FileRead {
  std::optional<std::vector<std::uint8_t>> bytes;  // present when the whole file was read
  ReadFailure failure = ReadFailure::None;
  int error = 0;  // errno of the failed call, 0 when none
  // "no such file", "permission denied", "not a regular file", ...
  std::string Describe() const;
};

// Reads a regular file of at most `maxBytes` bytes whole. The file is opened without blocking, so a
// FIFO (or a link to one) is refused rather than waited on, as is anything else that is not a regular
// file. Never throws.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes = 16 * 1024 * 1024);

// Reads up to `size` bytes at `offset` of an open file into `out` (interrupted reads are retried);
// the bytes read, fewer at the file's end or on an error.
std::size_t ReadAt(int fd, void* out, std::size_t size, std::uint64_t offset);

}  // namespace tether
