#pragma once
// An object's tag. It reads like a string (`o->tag == "Player"`, `o->tag = "hinge"`), and an
// assignment tells the object's world, which keeps its objects bucketed by tag so that a lookup
// by tag never scans the whole world.
#include <iosfwd>
#include <string>
#include <string_view>

namespace tether {

class GameObject;

class Tag {
 public:
  static constexpr std::string_view kUntagged = "Untagged";

  explicit Tag(GameObject& owner) : owner_(&owner) {}
  Tag(const Tag&) = delete;
  Tag& operator=(const Tag& other) { return *this = other.str(); }
  Tag& operator=(std::string_view value);
  Tag& operator=(const std::string& value) { return *this = std::string_view(value); }
  Tag& operator=(const char* value) { return *this = std::string_view(value); }

  const std::string& str() const { return value_; }
  operator const std::string&() const { return value_; }
  operator std::string_view() const { return value_; }

  friend bool operator==(const Tag& a, std::string_view b) { return a.value_ == b; }
  friend bool operator==(const Tag& a, const Tag& b) { return a.value_ == b.value_; }
  friend std::ostream& operator<<(std::ostream& out, const Tag& tag);

 private:
  GameObject* owner_;
  std::string value_{kUntagged};
};

}  // namespace tether
