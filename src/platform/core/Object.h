#pragma once
// Base of everything a scene owns (objects and components): it can be destroyed while
// references to it live on, and those references can tell that it is gone.
#include <memory>

namespace tether {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  /// True once the object has been removed from its world (end of the frame of its destroy).
  bool IsDestroyed() const { return destroyed_; }

 private:
  friend class World;
  friend class GameObject;
  bool destroyed_ = false;
};

}  // namespace tether
