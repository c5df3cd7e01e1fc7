#pragma once
// Handles to scene objects and components that know when their target is gone.
//
// Ref<T>       a scene reference: empty, live, or "missing" once the target was destroyed.
//              It never keeps memory alive and never dangles.
// Instance<T>  a class-wide `instance`, held by the world: it keeps its target's memory, so
//              Last() still reads plain fields after the object is destroyed or its scene
//              unloaded; Exists() tells whether the object is still in the world, and `->`
//              on a missing one is an error in debug builds and tests.
#include <cstddef>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"

namespace tether {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* target) { Reset(target); }  // NOLINT: a raw pointer from the world converts implicitly

  void Reset(T* target = nullptr) {
    wasSet_ = target != nullptr;
    if (target) {
      ptr_ = std::static_pointer_cast<T>(static_cast<Object*>(target)->shared_from_this());
    } else {
      ptr_.reset();
    }
  }
  Ref& operator=(T* target) { Reset(target); return *this; }

  /// The live target, or nullptr when never set or missing.
  T* Get() const {
    T* raw = Peek();
    return raw && !static_cast<const Object*>(raw)->IsDestroyed() ? raw : nullptr;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }

  /// True when a target was set and has since been destroyed.
  bool IsMissing() const { return wasSet_ && Get() == nullptr; }

 private:
  T* Peek() const {
    auto locked = ptr_.lock();
    return locked.get();
  }
  std::weak_ptr<T> ptr_;
  bool wasSet_ = false;
};

namespace instance_detail {
/// A small number for each class that has a class-wide instance, handed out once per class
/// (before main, as the statics are built), so that a world keeps every slot in one array
/// sized at its start and a lookup never allocates.
std::size_t Declare(const std::type_info& type);
/// How many classes have declared an instance so far.
std::size_t Declared();
/// Slot `index` of the current world; an empty one when no world runs. Instances live in their
/// world and are cleared with it.
std::shared_ptr<Object>& Slot(std::size_t index);
/// `->` on an instance whose target is gone or was never set: an error in checked runs (debug
/// builds and tests, see InstanceChecks), else logged once.
void Missing(const std::type_info& type, bool everSet);
}  // namespace instance_detail

/// Whether `->` on a missing class-wide instance throws (on in debug builds; tests switch it on).
class InstanceChecks {
 public:
  static void Enable(bool on);
  static bool Enabled();
};

/// A class-wide `instance`. `->` and Get() reach the live target; Last() reads the last one
/// even after it was destroyed, for the places that read the fields of an object that is gone.
template <class T>
class Instance {
 public:
  Instance() : slot_(instance_detail::Declare(typeid(T))) {}

  void Set(T* target) {
    instance_detail::Slot(slot_) = target ? static_cast<Object*>(target)->shared_from_this() : nullptr;
  }
  Instance& operator=(T* target) { Set(target); return *this; }

  /// The object still exists in its world. Calls through an absent instance are skipped with this.
  bool Exists() const {
    const Object* o = instance_detail::Slot(slot_).get();
    return o && !o->IsDestroyed();
  }
  explicit operator bool() const { return Exists(); }

  /// The last target, alive or not (nullptr only when never set): its fields stay readable.
  T* Last() const { return static_cast<T*>(instance_detail::Slot(slot_).get()); }
  /// The live target; a missing one is reported (see InstanceChecks).
  T* operator->() const {
    if (!Exists()) instance_detail::Missing(typeid(T), Last() != nullptr);
    return Last();
  }
  /// The target only while it exists.
  T* Get() const { return Exists() ? Last() : nullptr; }
  bool Is(const T* o) const { return Exists() && Last() == o; }

 private:
  std::size_t slot_;
};

}  // namespace tether
