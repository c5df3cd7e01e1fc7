/*
 * Reads and replaces the save file through one shared writer, with the codec turning records into
 * bytes and back. Read sorts each outcome into a status that decides what may happen to the file
 * next: Load keeps just the record, and PreserveUnreadable acts on Unreadable alone. A save may
 * still be queued in the writer, so reading and the existence check ask it as well as the disk.
 */
#include "progress/GameDataFile.h"

#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DurableWriter.h"
#include "progress/GameDataCodec.h"

namespace tether {

namespace {

// A save file is a few hundred bytes; anything far larger is not one and is not worth reading.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

}  // namespace

// The path is built from the member, as the parameter of the same name has been moved from by
// then. This relies on `directory` being declared before `path`.
GameDataFile::GameDataFile(std::filesystem::path directory)
    : directory(std::move(directory)), path(this->directory / kFileName) {}

GameDataFile::ReadResult GameDataFile::Read() const {
  ReadResult result;
  try {
    const FileRead read = DurableWriter::Shared().ReadLatest(path, kMaxFileBytes);
    switch (read.failure) {
      case ReadFailure::None: break;
      case ReadFailure::Missing: result.status = Status::Missing; return result;
      // A file over 1 MiB counts as bad content, like a failed decode. Permission and I/O errors
      // become CannotOpen instead, which keeps PreserveUnreadable from moving a save that may be
      // good.
      case ReadFailure::NotRegular:
      case ReadFailure::TooLarge:
        result.status = Status::Unreadable;
        result.problem = read.Describe();
        return result;
      case ReadFailure::NotPermitted:
      case ReadFailure::Error:
        result.status = Status::CannotOpen;
        result.problem = read.Describe();
        return result;
    }
    result.data = DecodeGameData(*read.bytes, &result.missingMembers);
    result.status = result.data ? Status::Loaded : Status::Unreadable;
    if (!result.data) result.problem = "not a saved record";
  } catch (...) {  // only allocation can fail here
    result = ReadResult{Status::CannotOpen, std::nullopt, {}, "out of memory"};
  }
  return result;
}

std::optional<GameData> GameDataFile::Load() const { return Read().data; }

bool GameDataFile::Save(const GameData& data) const {
  try {
    return DurableWriter::Shared().WriteNow(path, EncodeGameData(data));
  } catch (...) {
    return false;
  }
}

void GameDataFile::SaveInBackground(const GameData& data) const {
  try {
    DurableWriter::Shared().Submit(path, EncodeGameData(data), "cannot save progress to " + path.string());
  } catch (...) {  // only allocation can fail here
    Log::Error("cannot save progress to " + path.string() + " (out of memory)");
  }
}

// A queued save counts as present before it reaches the disk. The error_code overload makes a
// failed query read as absent instead of throwing.
bool GameDataFile::Exists() const {
  std::error_code error;
  return DurableWriter::Shared().Pending(path).has_value() || std::filesystem::exists(path, error);
}

std::optional<std::filesystem::path> GameDataFile::PreserveUnreadable() const {
  // Reads and decodes afresh, so the decision rests on the file's present state and not on an
  // earlier Load.
  if (Read().status != Status::Unreadable) return std::nullopt;
  return MoveAside(path);
}

std::optional<std::filesystem::path> GameDataFile::KeepCopy() const { return CopyAside(path); }

}  // namespace tether
