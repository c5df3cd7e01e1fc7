#pragma once
// Checked access to one JSON object of a sound recipe: every error names the field by its path
// (for example "layers[2].envelope.decay"), and fields nobody asked for are refused as typos.
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tether {

class RecipeFields {
 public:
  /// `path` is where the object sits in the recipe ("" for the top level).
  RecipeFields(const nlohmann::json& object, std::string path);

  bool Has(std::string_view key) const;
  /// A number in [min, max]; `fallback` when the field is absent.
  double Number(std::string_view key, double fallback, double min, double max);
  double RequiredNumber(std::string_view key, double min, double max);
  int Integer(std::string_view key, int fallback, int min, int max);
  int RequiredInteger(std::string_view key, int min, int max);
  bool Bool(std::string_view key, bool fallback);
  std::string String(std::string_view key, std::string fallback);
  std::string RequiredString(std::string_view key);
  /// The raw value, or nullptr when absent; the caller checks its shape.
  const nlohmann::json* Optional(std::string_view key);
  const nlohmann::json& Required(std::string_view key);

  /// Path of a field of this object, for messages and nested readers.
  std::string PathOf(std::string_view key) const;
  /// Throws for the first field that no accessor above has read.
  void RejectUnknown() const;
  [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;

 private:
  const nlohmann::json& object_;
  std::string path_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace tether
