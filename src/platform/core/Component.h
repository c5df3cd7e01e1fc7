#pragma once
// Behaviour attached to a scene object. The world calls the hooks in its frame order:
// Awake on creation, Start once before the first Update, FixedUpdate every physics step,
// Update every frame, LateUpdate after the frame's sequences, the trigger hooks after each
// physics step, OnDestroy when the object goes.
#include <memory>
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

  // Hooks, all optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  virtual void OnTriggerStay(Collider2D& /*other*/) {}
  virtual void OnTriggerExit(Collider2D& /*other*/) {}
  /// The app lost (false) or regained (true) the player's attention: another window took the
  /// focus, the phone went to its home screen. Called before the frame's steps.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  friend class ComponentType;
  friend class SceneBuilder;  // sets `enabled` from data before the object is live

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  std::vector<std::shared_ptr<SequenceState>> sequences_;

  /// The components of the owning object (none once it is gone).
  const std::vector<std::shared_ptr<Component>>& SiblingComponents() const;
};

/// The first component of `list` that is a T and not destroyed.
template <class T>
T* FirstLiveComponent(const std::vector<std::shared_ptr<Component>>& list) {
  for (const auto& c : list) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return FirstLiveComponent<T>(SiblingComponents());
}

}  // namespace tether
