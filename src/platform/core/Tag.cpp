/*
 * Passes a changed tag on to the object's world.
 */
#include "platform/core/Tag.h"

#include <ostream>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tether {

Tag& Tag::operator=(std::string_view value) {
  if (value_ == value) return *this;
  std::string previous = std::move(value_);
  value_ = std::string(value);
  // Called after the store: the world files the object under its new tag and uses `previous` to
  // find the old bucket.
  owner_->world().OnTagChanged(*owner_, previous);
  return *this;
}

std::ostream& operator<<(std::ostream& out, const Tag& tag) { return out << tag.str(); }

}  // namespace tether
