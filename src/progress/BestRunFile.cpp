/*
 * Keeps one recorded run per scene in a file named after that scene. Reading, saving and queued
 * saving go through the shared DurableWriter, with the recording encoded before it is handed over.
 * Failures reach the caller as a status, a false or an empty optional, except for the queued save,
 * which has no result to return.
 */
#include "progress/BestRunFile.h"

#include <algorithm>
#include <system_error>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DurableWriter.h"

namespace tether {

namespace {
// At the recording's rate a level of half an hour stays well below this.
constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

// Without dots or separators in the accepted set, a scene name cannot lead out of the directory it
// is joined to.
bool FileNameSafe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
}  // namespace

// "Level_3" gives BestRun-Level_3.dat, while an empty name, "a/b" or one of 65 characters gives no
// file object.
std::optional<BestRunFile> BestRunFile::For(const std::filesystem::path& directory, std::string_view sceneName) {
  if (sceneName.empty() || sceneName.size() > 64 || !std::all_of(sceneName.begin(), sceneName.end(), FileNameSafe)) {
    return std::nullopt;
  }
  return BestRunFile(directory / ("BestRun-" + std::string(sceneName) + ".dat"));
}

std::optional<std::uint64_t> BestRunFile::HashOfLevel(const std::filesystem::path& sceneFile) {
  try {
    const FileRead read = ReadRegularFile(sceneFile);
    if (!read.bytes) return std::nullopt;
    return HashBytes(*read.bytes);
  } catch (...) {
    return std::nullopt;
  }
}

BestRunFile::ReadResult BestRunFile::Read() const {
  ReadResult result;
  try {
    const FileRead read = DurableWriter::Shared().ReadLatest(path, kMaxFileBytes);
    // Only None goes on to the decoding, so the bytes are dereferenced after a successful read
    // alone. Contents that do not decode share the Unusable status with a file of the wrong kind
    // or size.
    switch (read.failure) {
      case ReadFailure::None:
        break;
      case ReadFailure::Missing:
        return result;
      case ReadFailure::NotRegular:
      case ReadFailure::TooLarge:
        return {Status::Unusable, std::nullopt, read.Describe()};
      case ReadFailure::NotPermitted:
      case ReadFailure::Error:
        return {Status::CannotOpen, std::nullopt, read.Describe()};
    }
    result.recording = DecodeRunRecording(*read.bytes);
    result.status = result.recording ? Status::Loaded : Status::Unusable;
    if (!result.recording) result.problem = "not a recorded run";
  } catch (...) {  // only allocation can fail here
    result = {Status::CannotOpen, std::nullopt, "out of memory"};
  }
  return result;
}

bool BestRunFile::Save(const RunRecording& recording) const {
  try {
    return DurableWriter::Shared().WriteNow(path, EncodeRunRecording(recording));
  } catch (...) {
    return false;
  }
}

void BestRunFile::SaveInBackground(const RunRecording& recording) const {
  try {
    // The failure text is handed over with the job because the caller gets no result to report
    // from.
    DurableWriter::Shared().Submit(path, EncodeRunRecording(recording), "cannot save the best run to " + path.string());
  } catch (...) {  // only allocation can fail here
    Log::Error("cannot save the best run to " + path.string() + " (out of memory)");
  }
}

bool BestRunFile::Remove() const {
  // Saves still queued are finished first; one written after the removal would bring the file
  // back.
  DurableWriter::Shared().Flush();
  std::error_code error;
  std::filesystem::remove(path, error);
  // Removing a file that does not exist sets no error, so that counts as success too.
  return !error && !std::filesystem::exists(path, error);
}

}  // namespace tether
