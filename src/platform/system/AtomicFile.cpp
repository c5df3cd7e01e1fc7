#include "platform/system/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <string>

namespace tether {

namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return false;
    written += static_cast<std::size_t>(result);
  }
  return true;
}

bool SyncDirectory(const std::filesystem::path& directory) {
  FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.Get() >= 0 && ::fsync(fd.Get()) == 0;
}

// A name no other writer uses, so that two processes saving at once never share a temporary file.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  temporary += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
  return temporary;
}

// Removes temporaries left beside `path` by writers that were killed mid-save. A temporary names its
// writer's process id; one whose process still runs may be in use and is left alone.
void RemoveAbandonedTemporaries(const std::filesystem::path& path) {
  std::error_code error;
  const std::string prefix = path.filename().string() + ".tmp.";
  std::filesystem::path directory = path.parent_path().empty() ? "." : path.parent_path();
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::size_t pidEnd = name.find('.', prefix.size());
    std::string pidText = name.substr(prefix.size(), pidEnd - prefix.size());
    if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos || pidText.size() > 9)
      continue;
    pid_t pid = static_cast<pid_t>(std::stol(pidText));
    bool writerGone = ::kill(pid, 0) != 0 && errno == ESRCH;
    if (pid == ::getpid() || !writerGone) continue;
    std::error_code ignored;
    std::filesystem::remove(it->path(), ignored);
  }
}

// Writes the pieces to a fresh temporary and renames it over `path`; `durable` flushes the file and
// then its directory to disk.
bool WriteAndReplace(const std::filesystem::path& path, std::span<const std::span<const std::uint8_t>> pieces,
                     bool durable) {
  const std::filesystem::path temporary = TemporaryPathFor(path);
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.Get() < 0) return false;
  const bool written = std::all_of(pieces.begin(), pieces.end(), [&](auto piece) { return WriteAll(fd.Get(), piece); });
  if (!written || (durable && ::fsync(fd.Get()) != 0) || !fd.Close()) {
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  std::filesystem::path directory = path.parent_path();
  // The new contents are in place; a failed directory flush only weakens durability against power loss.
  bool synced = !durable || SyncDirectory(directory.empty() ? std::filesystem::path(".") : directory);
  RemoveAbandonedTemporaries(path);
  return synced;
}

// The first of "<name>.bad", "<name>.bad.1", ... that names nothing (not even a dangling link).
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& path) {
  constexpr int kMaxCopies = 1000;
  for (int n = 0; n < kMaxCopies; ++n) {
    std::filesystem::path candidate = path;
    candidate += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
    std::error_code error;
    const auto status = std::filesystem::symlink_status(candidate, error);
    if (status.type() == std::filesystem::file_type::not_found) return candidate;
    if (error && status.type() != std::filesystem::file_type::not_found) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
  try {
    auto target = FreeAsideName(path);
    if (!target || ::rename(path.c_str(), target->c_str()) != 0) return std::nullopt;
    return target;
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& path) {
  try {
    const FileRead read = ReadRegularFile(path, std::size_t{64} * 1024 * 1024);
    if (!read.bytes) return std::nullopt;
    auto target = FreeAsideName(path);
    if (!target || !WriteFileAtomically(*target, *read.bytes)) return std::nullopt;
    return target;
  } catch (...) {
    return std::nullopt;
  }
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  try {
    const std::span<const std::uint8_t> whole[] = {bytes};
    return WriteAndReplace(path, whole, true);
  } catch (...) {  // path conversions may allocate
    return false;
  }
}

bool ReplaceFile(const std::filesystem::path& path, std::initializer_list<std::span<const std::uint8_t>> pieces) {
  try {
    return WriteAndReplace(path, std::span(pieces.begin(), pieces.size()), false);
  } catch (...) {
    return false;
  }
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  return ReadRegularFile(path, maxBytes).bytes;
}

}  // namespace tether
