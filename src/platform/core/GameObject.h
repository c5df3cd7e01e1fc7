#pragma once
// A scene object: a name, a tag, a physics layer, an active flag, a transform, a place in
// the parent/child tree and the components that give it behaviour.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Tag.h"
#include "platform/core/Transform.h"

namespace tether {

class Component;
class ComponentType;
class World;

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  Tag tag{*this};
  int layer = 0;  ///< physics layer index (names in the project settings)

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  /// Creation order within the world: the order of World::ForEachObject.
  std::uint64_t serial() const { return serial_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  /// Re-parents, keeping the world position unless `keepWorldPosition` is false.
  void SetParent(GameObject* newParent, bool keepWorldPosition = true);
  /// A direct child by name, or a path of names separated by '/'. Inactive children count.
  GameObject* FindChild(std::string_view path) const;
  bool IsDescendantOf(const GameObject* ancestor) const;

  /// What this object or its descendants cover in the world may have changed without a call
  /// on their transforms (a sprite resized, a field written by an animation): the caches that
  /// follow places (the renderer index) look at them again. Transform changes and re-parenting
  /// call it themselves.
  void MarkChanged();

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  Component* AddComponent(const ComponentType& type);
  template <class T> T* AddComponent();
  template <class T> T* GetComponent() const;
  /// This object first, then its descendants depth first.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

 private:
  friend class World;
  friend class SceneBuilder;
  friend class Transform;
  void AttachComponent(std::shared_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  // Lists this object, if watched, and the watched objects below it among the world's watched
  // moves: its place changed by a transform call or re-parenting.
  void NoteWatchedMove();
  // Lists the watched objects below only: physics moved this one, which is not a move by code.
  void NoteMovedBelow();
  // Keeps watchedBelow_ of the objects above in step with `count` watchers joining or leaving.
  void AddWatchedAbove(std::uint32_t count);
  void RemoveWatchedAbove(std::uint32_t count);

  World* world_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the world adopts the object
  bool keptAcrossLoads_ = false;
  bool inChangeJournal_ = false;  // listed in the world's journal since its last delivery
  bool inWatchedMoves_ = false;   // listed in the world's watched moves since they were last taken
  std::uint32_t transformWatchers_ = 0;  // World::WatchMoves calls not yet undone
  std::uint32_t watchedBelow_ = 0;       // the watchers of all objects below this one
  std::uint64_t serial_ = 0;  // creation order within the world
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
};


template <class T>
T* GameObject::AddComponent() {
  auto c = std::make_shared<T>();
  T* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  return FirstLiveComponent<T>(components_);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (GameObject* child : children_) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (const auto& c : components_) {
    if (auto* t = component_detail::As<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  }
  for (GameObject* child : children_) {
    auto more = child->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace tether
