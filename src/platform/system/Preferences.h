#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tether {

// The persistent store of integer preferences, kept as "prefs.json" in the data directory.
//
// Every change is written through at once and crash-safely; a missing, corrupt or unreadable file reads
// as an empty store, and entries that are not 32-bit integers are dropped on reading.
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

 private:
  void ReadFile();
  void ParseFile();
  bool WriteFile() const;

  std::filesystem::path dir;
  std::map<std::string, int> values;
};

}  // namespace tether
