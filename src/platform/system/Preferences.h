#pragma once

#include <filesystem>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tether {

// The persistent store of integer preferences, kept as "prefs.json" in the data directory.
//
// Every change is written through at once (off the caller's thread) and crash-safely; entries that are not 32-bit integers are
// dropped on reading. A missing file reads as an empty store. A file that was read but is not a JSON
// object is moved aside ("prefs.json.bad", ".bad.1", ...) before anything replaces it, and the store
// starts empty. A file that cannot be opened at all (no permission) is left alone: the store starts
// empty and keeps its changes in memory only, so the file is never replaced by a nearly empty one.
class Preferences {
 public:
  static constexpr const char* kFileName = "prefs.json";

  explicit Preferences(std::filesystem::path dir);

  int GetInt(std::string_view key, int fallback = 0) const;
  // Keeps the value in memory even when the file cannot be written; the next successful write stores it.
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteAll();
  const std::map<std::string, int>& All() const { return values; }

  /// The entries of a preferences file; nullopt when the bytes are not a JSON object.
  static std::optional<std::map<std::string, int>> Parse(std::span<const std::uint8_t> bytes);
  /// The file's text for these entries.
  static std::string Serialize(const std::map<std::string, int>& values);

 private:
  void ReadFile();
  void ParseFile();
  // Hands the file's new text to the shared writer (DurableWriter): a change never waits for the disk.
  void WriteFile() const;

  std::filesystem::path dir;
  std::map<std::string, int> values;
  bool leaveFileAlone = false;  // the file could not be opened: never replace it
};

}  // namespace tether
