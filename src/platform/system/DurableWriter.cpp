/*
 * Queues file writes under one mutex and performs them on a single background thread, which Submit
 * starts when none is running. A job moves from queue_ to inFlight_ and disappears once its write
 * ends, so Pending and ReadLatest can find its bytes the whole time. Failures collect in failures_
 * until Flush, Shutdown or ReportFailures logs them.
 */
#include "platform/system/DurableWriter.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/system/AtomicFile.h"

namespace tether {

DurableWriter& DurableWriter::Shared() {
  static DurableWriter writer;
  return writer;
}

bool DurableWriter::WriteDurably(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  // The error is not examined: if the directory could not be made, the write below fails and
  // returns false.
  if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), error);  // a first start
  return WriteFileAtomically(path, bytes);
}

DurableWriter::~DurableWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Work leaves its loop only on an empty queue, so this join waits for the remaining writes.
  if (thread_.joinable()) thread_.join();
  // The log may be gone by now (this runs at exit): what failed goes straight to stderr.
  for (const std::string& failure : failures_) std::fprintf(stderr, "[error] %s\n", failure.c_str());
}

// Purely textual, without touching the disk: "saves/./a" and "saves/a" share a key, but a relative
// and an absolute path to one file do not.
std::string DurableWriter::KeyOf(const std::filesystem::path& path) { return path.lexically_normal().string(); }

void DurableWriter::Submit(const std::filesystem::path& path, std::vector<std::uint8_t> bytes,
                           std::string failureMessage) {
  Job job{KeyOf(path), path, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)),
          std::move(failureMessage)};
  {
    std::lock_guard lock(mutex_);
    auto same = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == job.key; });
    if (same != queue_.end()) {
      *same = std::move(job);  // the older state was never written: it is not worth writing now
    } else {
      queue_.push_back(std::move(job));
    }
    // Undoes an earlier Shutdown; otherwise a new thread would end as soon as its queue ran empty.
    stop_ = false;
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
}

// The caller must hold mutex_ for as long as it uses the returned pointer, which points into
// queue_ or inFlight_.
const DurableWriter::Job* DurableWriter::FindLocked(const std::string& key) const {
  // A queued job is newer than the one being written.
  for (const Job& j : queue_)
    if (j.key == key) return &j;
  if (inFlight_ && inFlight_->key == key) return &*inFlight_;
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> DurableWriter::Pending(const std::filesystem::path& path) const {
  const std::string key = KeyOf(path);
  std::lock_guard lock(mutex_);
  if (const Job* job = FindLocked(key)) return *job->bytes;
  return std::nullopt;
}

FileRead DurableWriter::ReadLatest(const std::filesystem::path& path, std::size_t maxBytes) const {
  if (auto pending = Pending(path)) {
    FileRead read;
    // Applies the limit to pending bytes too, so the answer matches what the disk would give after
    // the write.
    if (pending->size() > maxBytes) {
      read.failure = ReadFailure::TooLarge;
    } else {
      read.bytes = std::move(pending);
    }
    return read;
  }
  return ReadRegularFile(path, maxBytes);
}

void DurableWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing is left to write
    inFlight_ = std::move(queue_.front());
    queue_.erase(queue_.begin());
    const Job& job = *inFlight_;
    // Unlocked during the write so that Submit and Pending need not wait for the disk. The job
    // reference stays valid because only this thread changes inFlight_.
    lock.unlock();
    const bool written = write_(job.path, *job.bytes);
    lock.lock();
    if (!written) failures_.push_back(job.failureMessage);
    inFlight_.reset();
    ++writesEnded_;
    idle_.notify_all();
  }
}

void DurableWriter::ReportFailures() {
  std::vector<std::string> failures;
  {
    std::lock_guard lock(mutex_);
    if (failures_.empty()) return;
    failures.swap(failures_);
  }
  for (const std::string& failure : failures) Log::Error(failure);
}

bool DurableWriter::WriteNow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  Flush();
  return write_(path, bytes);
}

void DurableWriter::Flush() {
  {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since a job leaves it before its write begins.
    idle_.wait(lock, [this] { return queue_.empty() && !inFlight_; });
  }
  ReportFailures();
}

void DurableWriter::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  ReportFailures();
}

std::uint64_t DurableWriter::writesEnded() const {
  std::lock_guard lock(mutex_);
  return writesEnded_;
}

}  // namespace tether
