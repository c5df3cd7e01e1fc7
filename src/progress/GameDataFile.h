#pragma once

#include <filesystem>
#include <optional>

#include "progress/GameData.h"

namespace tether {

// The save file "GameData.dat" in the persistent data directory, read and replaced whole.
class GameDataFile {
 public:
  static constexpr const char* kFileName = "GameData.dat";
  // Where an unreadable save file is kept instead of being overwritten by a fresh record.
  static constexpr const char* kUnreadableFileName = "GameData.dat.bad";

  explicit GameDataFile(std::filesystem::path directory);

  const std::filesystem::path& Path() const { return path; }
  // The stored record; nullopt when the file is missing, unreadable or not a `GameData` stream. Never throws.
  std::optional<GameData> Load() const;
  // Replaces the file with `data` so that a crash mid-save leaves the old or the new record. Never throws.
  bool Save(const GameData& data) const;
  bool Exists() const;
  // Moves a present but unreadable file aside (replacing an older copy) so that the player's progress can
  // still be recovered by hand after a fresh record is written. A readable file is left alone.
  void PreserveUnreadable() const;

 private:
  std::filesystem::path directory;
  std::filesystem::path path;
};

}  // namespace tether
