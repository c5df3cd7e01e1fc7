/*
 * Wraps one JSON object so that reading a field also checks it and records its name. The typed
 * getters reach the value through Optional, the one place that marks a key as read, and report
 * problems through Fail, which throws with the full path. RejectUnknown compares the object's keys
 * with that record, so it belongs after the last getter call.
 */
#include "platform/audio/RecipeFields.h"

#include <cmath>
#include <stdexcept>

namespace tether {

// Keeps a reference to the object, not a copy, so the JSON must outlive this reader.
RecipeFields::RecipeFields(const nlohmann::json& object, std::string path)
    : object_(object), path_(std::move(path)) {
  if (!object_.is_object()) {
    throw std::runtime_error((path_.empty() ? std::string("recipe") : path_) +
                             ": expected an object, got " + object_.type_name());
  }
}

// At the top level "bpm" stays "bpm"; under "tracks[0].echo" the key "beats" becomes
// "tracks[0].echo.beats".
std::string RecipeFields::PathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void RecipeFields::Fail(std::string_view key, const std::string& problem) const {
  throw std::runtime_error(PathOf(key) + ": " + problem);
}

// Does not mark the field as read, so a key that is only tested here is still refused by
// RejectUnknown.
bool RecipeFields::Has(std::string_view key) const { return object_.contains(key); }

const nlohmann::json* RecipeFields::Optional(std::string_view key) {
  auto it = object_.find(key);
  if (it == object_.end()) return nullptr;
  read_.emplace(key);
  return &*it;
}

const nlohmann::json& RecipeFields::Required(std::string_view key) {
  const nlohmann::json* value = Optional(key);
  if (value == nullptr) Fail(key, "missing required field");
  return *value;
}

namespace {

std::string Range(double min, double max) {
  std::string range = "[";  // built step by step: GCC 12 at -O3 warns about one long concatenation
  range += nlohmann::json(min).dump();
  range += ", ";
  range += nlohmann::json(max).dump();
  range += "]";
  return range;
}

}  // namespace

double RecipeFields::RequiredNumber(std::string_view key, double min, double max) {
  const nlohmann::json& value = Required(key);
  if (!value.is_number()) Fail(key, std::string("expected a number, got ") + value.type_name());
  double v = value.get<double>();
  // The finite test is needed because NaN compares false with both limits and would otherwise
  // pass.
  if (!std::isfinite(v) || v < min || v > max) {
    Fail(key, "value " + value.dump() + " is outside " + Range(min, max));
  }
  return v;
}

// The fallback is for an absent field only and is not checked against the range. A field that is
// present but null is an error.
double RecipeFields::Number(std::string_view key, double fallback, double min, double max) {
  return Has(key) ? RequiredNumber(key, min, max) : fallback;
}

int RecipeFields::RequiredInteger(std::string_view key, int min, int max) {
  const nlohmann::json& value = Required(key);
  // Goes by how the number is stored, so 4.0 is refused where 4 is accepted.
  if (!value.is_number_integer()) {
    Fail(key, std::string("expected a whole number, got ") + value.dump());
  }
  long long v = value.get<long long>();
  // Compared as long long before narrowing, so that 4294967300 is refused rather than cut down to
  // 4.
  if (v < min || v > max) Fail(key, "value " + value.dump() + " is outside " + Range(min, max));
  return static_cast<int>(v);
}

int RecipeFields::Integer(std::string_view key, int fallback, int min, int max) {
  return Has(key) ? RequiredInteger(key, min, max) : fallback;
}

bool RecipeFields::Bool(std::string_view key, bool fallback) {
  const nlohmann::json* value = Optional(key);
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) Fail(key, std::string("expected true or false, got ") + value->dump());
  return value->get<bool>();
}

std::string RecipeFields::RequiredString(std::string_view key) {
  const nlohmann::json& value = Required(key);
  if (!value.is_string()) Fail(key, std::string("expected a string, got ") + value.type_name());
  return value.get<std::string>();
}

std::string RecipeFields::String(std::string_view key, std::string fallback) {
  return Has(key) ? RequiredString(key) : std::move(fallback);
}

void RecipeFields::RejectUnknown() const {
  for (const auto& [key, value] : object_.items()) {
    // Only a text "comment" is exempt; a number or object under that name is refused like any
    // other unread field.
    if (key == "comment" && value.is_string()) continue;  // notes for people editing the data
    if (read_.find(key) == read_.end()) Fail(key, "unknown field");
  }
}

}  // namespace tether
