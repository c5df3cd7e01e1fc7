/*
 * Holds integer preferences in a map that is filled once, at construction, from a JSON file. Reads
 * are answered from the map; each change serializes the whole map and submits it to the shared
 * DurableWriter. ParseFile decides whether the file may be replaced later: leaveFileAlone, once
 * set, turns every WriteFile into a no-op while the map keeps working.
 */
#include "platform/system/Preferences.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DurableWriter.h"

namespace tether {

namespace {

constexpr std::size_t kMaxFileBytes = 1024 * 1024;

bool FitsInt(std::int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

Preferences::Preferences(std::filesystem::path dir) : dir(std::move(dir)) { ReadFile(); }

int Preferences::GetInt(std::string_view key, int fallback) const {
  auto found = values.find(std::string(key));
  return found == values.end() ? fallback : found->second;
}

void Preferences::SetInt(std::string_view key, int value) {
  values[std::string(key)] = value;
  WriteFile();
}

bool Preferences::HasKey(std::string_view key) const { return values.find(std::string(key)) != values.end(); }

// The file is not removed: it is rewritten as an empty JSON object.
void Preferences::DeleteAll() {
  values.clear();
  WriteFile();
}

void Preferences::ReadFile() {
  values.clear();
  try {
    ParseFile();
  } catch (...) {  // only allocation can fail here; start empty rather than half-read
    values.clear();
    // The file may be intact, so without this the next SetInt would replace it with a single
    // entry.
    leaveFileAlone = true;
  }
}

void Preferences::ParseFile() {
  const std::filesystem::path path = dir / kFileName;
  // Reads through the writer so that a store opened just after another one saved sees that save,
  // even if it is still queued.
  const FileRead read = DurableWriter::Shared().ReadLatest(path, kMaxFileBytes);
  if (read.failure == ReadFailure::Missing) return;
  if (read.failure == ReadFailure::NotPermitted || read.failure == ReadFailure::Error) {
    leaveFileAlone = true;
    Log::Error("cannot read the preferences " + path.string() + " (" + read.Describe() +
               "): the file is left as it is and this run's changes are not stored");
    return;
  }
  auto parsed = read.bytes ? Parse(*read.bytes) : std::nullopt;
  // Reached for bad JSON and for the remaining read failures, such as a file over kMaxFileBytes.
  // Once it is moved aside the path is free, so later changes are stored normally.
  if (!parsed) {
    const auto kept = MoveAside(path);
    if (kept) {
      Log::Warning("the preferences " + path.string() + " cannot be used (" +
                   (read.bytes ? std::string("not a JSON object") : read.Describe()) + "); kept as " + kept->string());
    } else {
      leaveFileAlone = true;
      Log::Error("the preferences " + path.string() +
                 " cannot be used and cannot be moved aside: the file is left as it is and this run's changes are not stored");
    }
    return;
  }
  values = std::move(*parsed);
}

std::optional<std::map<std::string, int>> Preferences::Parse(std::span<const std::uint8_t> bytes) {
  // Parsing without exceptions: a damaged file gives a discarded value.
  nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!document.is_object()) return std::nullopt;
  std::map<std::string, int> values;
  for (const auto& [key, value] : document.items()) {
    // is_number_integer is also true for unsigned numbers, and the parser stores non-negative ones
    // as unsigned. So -5 takes this branch and 5 the next, while 1.5, strings and booleans match
    // neither and are dropped.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
      auto number = value.get<std::int64_t>();
      if (FitsInt(number)) values.emplace(key, static_cast<int>(number));
    } else if (value.is_number_unsigned()) {
      auto number = value.get<std::uint64_t>();
      // Compared before narrowing: 3000000000 exceeds 2147483647 and is dropped instead of turning
      // into some other int.
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        values.emplace(key, static_cast<int>(number));
    }
  }
  return values;
}

std::string Preferences::Serialize(const std::map<std::string, int>& values) {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values) document[key] = value;
  // Keys that are not valid UTF-8 are written with replacement characters rather than failing the write.
  return document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Preferences::WriteFile() const {
  if (leaveFileAlone) return;
  try {
    const std::string text = Serialize(values);
    const std::filesystem::path path = dir / kFileName;
    // Several changes in a row may queue only the last text, which loses nothing because each text
    // holds the full map.
    DurableWriter::Shared().Submit(path, std::vector<std::uint8_t>(text.begin(), text.end()),
                                   "cannot write the preferences " + path.string());
  } catch (...) {  // only allocation can fail here
  }
}

}  // namespace tether
