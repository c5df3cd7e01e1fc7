#pragma once
// Behaviour attached to a scene object. The world calls the hooks in its frame order:
// Awake on creation, Start once before the first Update, FixedUpdate every physics step,
// Update every frame, LateUpdate after the frame's sequences, the trigger hooks after each
// physics step, OnDestroy when the object goes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace tether {

class Collider2D;
class ComponentType;
/// Component classes with private registered fields befriend their registration:
/// `friend struct Registration<MyComponent>;` (see TypeRegistry.h).
template <class C>
struct Registration;
class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  ~Component() override;

  /// The owning object; nullptr once that object has been destroyed and freed.
  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  World& world() const;
  const ComponentType* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  template <class T> T* GetComponent() const;

  /// Starts a sequence owned by this component; its first step runs now.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(const SequenceId& id);
  void StopAllSequences();

  // Hooks, all optional. The frame hooks' own bodies tell the world that the class has none
  // (it stops calling them), so an override never calls Component's.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
  virtual void Update() { idleHooks_ |= kIdleUpdate; }
  virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  virtual void OnTriggerStay(Collider2D& /*other*/) {}
  virtual void OnTriggerExit(Collider2D& /*other*/) {}
  /// The app lost (false) or regained (true) the player's attention: another window took the
  /// focus, the phone went to its home screen. Called before the frame's steps.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// For a component that listens (ListenToChanges): its object or an ancestor moved, was
  /// re-parented or marked changed since the world last delivered changes (World::DeliverChanges).
  virtual void OnObjectChanged() {}

 protected:
  /// This component keeps something derived from where its object is; it hears OnObjectChanged.
  void ListenToChanges() { listensToChanges_ = true; }

 private:
  friend class World;
  friend class GameObject;
  friend class ComponentType;
  friend class SceneBuilder;  // sets `enabled` from data before the object is live

  // Frame hooks this component's class does not override, learnt at their first call.
  static constexpr std::uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
  std::uint8_t idleHooks_ = 0;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool listensToChanges_ = false;
  std::uint64_t attachSerial_ = 0;  // attachment order within the world: the order of its list
  std::vector<std::shared_ptr<SequenceState>> sequences_;

  /// The components of the owning object (none once it is gone).
  const std::vector<std::shared_ptr<Component>>& SiblingComponents() const;
};

namespace component_detail {
/// Whether components of one class are T's, learnt from dynamic_cast once per class and thread.
/// Lookups by type run over every component of an object, many times a frame, and a failed
/// dynamic_cast compares type names along the class's bases; this compares one pointer. A fixed
/// table: nothing is allocated, and past 64 classes the rest are cast every time.
template <class T>
struct KindMemo {
  static constexpr std::size_t kSlots = 64;
  const std::type_info* classes[kSlots] = {};
  bool isT[kSlots] = {};
};

template <class T>
T* As(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    thread_local KindMemo<T> memo;
    const std::type_info* cls = &typeid(*c);
    std::size_t i = (reinterpret_cast<std::uintptr_t>(cls) >> 4) % KindMemo<T>::kSlots;
    for (std::size_t n = 0; n < KindMemo<T>::kSlots; ++n, i = (i + 1) % KindMemo<T>::kSlots) {
      if (memo.classes[i] == cls) return memo.isT[i] ? static_cast<T*>(c) : nullptr;
      if (!memo.classes[i]) {
        T* t = dynamic_cast<T*>(c);
        memo.classes[i] = cls;
        memo.isT[i] = t != nullptr;
        return t;
      }
    }
  }
  return dynamic_cast<T*>(c);
}
}  // namespace component_detail

/// The first component of `list` that is a T and not destroyed.
template <class T>
T* FirstLiveComponent(const std::vector<std::shared_ptr<Component>>& list) {
  for (const auto& c : list) {
    if (auto* t = component_detail::As<T>(c.get()); t && !c->IsDestroyed()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return FirstLiveComponent<T>(SiblingComponents());
}

}  // namespace tether
