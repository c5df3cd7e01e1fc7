#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "progress/GameData.h"

namespace tether {

// The save file "GameData.dat" in the persistent data directory, read and replaced whole.
class GameDataFile {
 public:
  static constexpr const char* kFileName = "GameData.dat";
  // Where an unreadable save file is kept instead of being overwritten by a fresh record.
  static constexpr const char* kUnreadableFileName = "GameData.dat.bad";

  explicit GameDataFile(std::filesystem::path directory);

  /// What reading the file found.
  enum class Status {
    Loaded,       // a record (perhaps lacking members, see `missingMembers`)
    Missing,      // no file: a first start
    Unreadable,   // read and found bad, or not a regular file: it may be moved aside and replaced
    CannotOpen,   // there but not readable (no permission, I/O error): it must be left alone
  };
  struct ReadResult {
    Status status = Status::Missing;
    std::optional<GameData> data;
    std::vector<std::string> missingMembers;  // members the stored record lacks
    std::string problem;                      // why it is not Loaded, for the log
  };
  // Reads what the file holds, or is about to hold when a background save is still pending.
  ReadResult Read() const;

  const std::filesystem::path& Path() const { return path; }
  // The stored record; nullopt when the file is missing, unreadable or not a `GameData` stream. Never throws.
  std::optional<GameData> Load() const;
  // Replaces the file with `data` so that a crash mid-save leaves the old or the new record, and waits
  // until it is on disk. Never throws.
  bool Save(const GameData& data) const;
  // As Save, but the writing (and its flushes to disk) happens on the shared writer's thread: play goes
  // on at once, reads through this class already see `data`, and a failure is logged as "cannot save
  // progress to <path>". Never throws.
  void SaveInBackground(const GameData& data) const;
  bool Exists() const;
  // Moves a present but unreadable file aside ("GameData.dat.bad", then ".bad.1", ...; an older copy is
  // never replaced) so that the player's progress can still be recovered by hand after a fresh record
  // is written. A readable file is left alone. Returns where the file went, or nullopt when nothing moved.
  std::optional<std::filesystem::path> PreserveUnreadable() const;
  // Copies the file aside in the same way, leaving it in place (a record that lacks members).
  std::optional<std::filesystem::path> KeepCopy() const;

 private:
  std::filesystem::path directory;
  std::filesystem::path path;
};

}  // namespace tether
