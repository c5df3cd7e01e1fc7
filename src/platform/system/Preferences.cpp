#include "platform/system/Preferences.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/system/AtomicFile.h"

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
  }
}

void Preferences::ParseFile() {
  auto bytes = ReadWholeFile(dir / kFileName, kMaxFileBytes);
  if (!bytes) return;
  // Parsing without exceptions: a damaged file gives a discarded value.
  nlohmann::json document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!document.is_object()) return;
  for (const auto& [key, value] : document.items()) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
      auto number = value.get<std::int64_t>();
      if (FitsInt(number)) values.emplace(key, static_cast<int>(number));
    } else if (value.is_number_unsigned()) {
      auto number = value.get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        values.emplace(key, static_cast<int>(number));
    }
  }
}

bool Preferences::WriteFile() const {
  try {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) document[key] = value;
    // Keys that are not valid UTF-8 are written with replacement characters rather than failing the write.
    std::string text = document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return WriteFileAtomically(dir / kFileName,
                               {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  } catch (...) {
    return false;
  }
}

}  // namespace tether
