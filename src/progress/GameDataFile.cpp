#include "progress/GameDataFile.h"

#include <system_error>
#include <utility>

#include "platform/system/AtomicFile.h"
#include "progress/GameDataCodec.h"

namespace tether {

namespace {

// A save file is a few hundred bytes; anything far larger is not one and is not worth reading.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

}  // namespace

GameDataFile::GameDataFile(std::filesystem::path directory)
    : directory(std::move(directory)), path(this->directory / kFileName) {}

std::optional<GameData> GameDataFile::Load() const {
  try {
    auto bytes = ReadWholeFile(path, kMaxFileBytes);
    if (!bytes) return std::nullopt;
    return DecodeGameData(*bytes);
  } catch (...) {  // only allocation can fail here
    return std::nullopt;
  }
}

bool GameDataFile::Save(const GameData& data) const {
  try {
    std::error_code error;
    std::filesystem::create_directories(directory, error);  // a first start may find no directory yet
    return WriteFileAtomically(path, EncodeGameData(data));
  } catch (...) {
    return false;
  }
}

bool GameDataFile::Exists() const {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

void GameDataFile::PreserveUnreadable() const {
  try {
    if (!Exists() || Load()) return;
    std::error_code error;
    std::filesystem::rename(path, directory / kUnreadableFileName, error);
  } catch (...) {
  }
}

}  // namespace tether
