#pragma once
// Handles to scene objects and components that know when their target is gone.
//
// Ref<T>       a scene reference: empty, live, or "missing" once the target was destroyed.
//              It never keeps memory alive and never dangles.
// Instance<T>  a class-wide `instance`: it keeps its target's memory, so plain fields stay
//              readable after the object is destroyed or its scene unloaded; Exists() tells
//              whether the object is still in the world.
#include <memory>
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

/// Clears every class-wide instance; worlds call it when they are torn down so that tests
/// start from "never set".
class InstanceRegistry {
 public:
  static void Add(void (*reset)());
  static void ResetAll();
};

template <class T>
class Instance {
 public:
  Instance() { InstanceRegistry::Add(&ResetAll); }

  void Set(T* target) {
    holder() = target ? std::static_pointer_cast<T>(static_cast<Object*>(target)->shared_from_this())
                      : nullptr;
  }
  Instance& operator=(T* target) { Set(target); return *this; }

  /// The object still exists in its world. Calls through an absent instance are skipped with this.
  bool Exists() const { return holder() && !static_cast<const Object*>(holder().get())->IsDestroyed(); }
  explicit operator bool() const { return Exists(); }

  /// The last target, alive or not (nullptr only when never set): its fields stay readable.
  T* Last() const { return holder().get(); }
  T* operator->() const { return holder().get(); }
  /// The target only while it exists.
  T* Get() const { return Exists() ? holder().get() : nullptr; }
  bool Is(const T* o) const { return Exists() && holder().get() == o; }

 private:
  static std::shared_ptr<T>& holder() {
    static std::shared_ptr<T> value;
    return value;
  }
  static void ResetAll() { holder().reset(); }
};

}  // namespace tether
