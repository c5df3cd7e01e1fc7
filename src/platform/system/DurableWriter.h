#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/FileRead.h"

namespace tether {

// Writes small files crash-safely (WriteFileAtomically) on a thread of its own, so that a frame that
// saves never waits for the disk's flushes. The frame hands over the encoded bytes and goes on.
//
// - The newest bytes handed over for a path always win: a pending older state for the same path is
//   dropped, and writes to one path land in the order they were handed over.
// - Reads through ReadLatest see what a file is about to hold, so a save and a read in the same
//   frame (or the next scene load) agree with each other.
// - Flush() waits until everything handed over is on disk; the world calls it when the app loses the
//   focus or goes to the background, and the app before it exits, so nothing handed over is lost.
// - A write that fails is logged as an error with the message given at hand-over, from the thread
//   that calls ReportFailures() or Flush() (the main thread), never from the writer thread.
class DurableWriter {
 public:
  /// The writer every part of the game shares.
  static DurableWriter& Shared();

  /// Replaces a file with bytes, true when they are on disk.
  using WriteFunction = std::function<bool(const std::filesystem::path&, std::span<const std::uint8_t>)>;
  /// Makes the directory when missing, then WriteFileAtomically.
  static bool WriteDurably(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

  explicit DurableWriter(WriteFunction write = WriteDurably) : write_(std::move(write)) {}
  /// Writes whatever is still pending, then stops the thread.
  ~DurableWriter();
  DurableWriter(const DurableWriter&) = delete;
  DurableWriter& operator=(const DurableWriter&) = delete;

  /// Queues `bytes` to replace `path` (its directory is made when missing). Never blocks on the disk.
  void Submit(const std::filesystem::path& path, std::vector<std::uint8_t> bytes, std::string failureMessage);
  /// The newest bytes handed over for `path` that may not be on disk yet.
  std::optional<std::vector<std::uint8_t>> Pending(const std::filesystem::path& path) const;
  /// As ReadRegularFile, but a pending write of `path` is read instead of the disk.
  FileRead ReadLatest(const std::filesystem::path& path, std::size_t maxBytes) const;

  /// Replaces `path` with `bytes` now, on the calling thread, once every write handed over earlier
  /// is done (so that none of them lands after this one); true when they are on disk.
  bool WriteNow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  /// Waits until every write handed over so far is done, then reports the failures.
  void Flush();
  /// Flush(), then joins the thread; the next Submit starts it again.
  void Shutdown();
  /// Logs the failures of writes that ended since the last report. Cheap when there are none.
  void ReportFailures();

  /// Writes that ended (done or failed), for tests.
  std::uint64_t writesEnded() const;

 private:
  struct Job {
    std::string key;
    std::filesystem::path path;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::string failureMessage;
  };
  static std::string KeyOf(const std::filesystem::path& path);
  void Work();
  const Job* FindLocked(const std::string& key) const;

  const WriteFunction write_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // work arrived, or stop
  std::condition_variable idle_;  // a write ended
  std::vector<Job> queue_;        // oldest first; at most one job per path
  std::optional<Job> inFlight_;
  std::vector<std::string> failures_;
  std::uint64_t writesEnded_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace tether
