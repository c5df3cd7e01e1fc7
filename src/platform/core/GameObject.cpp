/*
 * Keeps the scene tree's links, active states and watcher counts in step, and tells the world what
 * changed. SetParent is where these meet: it moves the counts, relinks, restores the place and
 * then reports the change. Changed and moved objects go into lists held by the world, with a flag
 * on each object against listing it twice.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

GameObject::GameObject(World& world, std::string name_) : name(std::move(name_)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (IsDestroyed()) return;
  // Active in the hierarchy needs both this flag and an active parent, so switching on a child of
  // an inactive parent passes false.
  world_->SetHierarchyActive(*this, active && (!parent_ || parent_->activeInHierarchy_));
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
  // A parent from below this object would close a loop, and the walks up parent_ would never end.
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsDescendantOf(this))) return;
  const Vec3 worldPos = transform_.position();
  const float worldRot = transform_.rotation();
  // Own watchers plus those below move together: with 1 and 2, each old ancestor loses 3 and each
  // new one gains 3. The removal must come before parent_ changes, since it walks up that link.
  const std::uint32_t watched = transformWatchers_ + watchedBelow_;
  RemoveWatchedAbove(watched);
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  AddWatchedAbove(watched);
  if (keepWorldPosition) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
  }
  MarkChanged();
  NoteWatchedMove();
  world_->SetHierarchyActive(*this, activeSelf_ && (!parent_ || parent_->activeInHierarchy_));
}

void GameObject::MarkChanged() {
  if (inChangeJournal_ || !world_->journalOn_) return;
  inChangeJournal_ = true;
  world_->changeJournal_.push_back(this);
}

void GameObject::NoteWatchedMove() {
  if (transformWatchers_ > 0 && !inWatchedMoves_) {
    inWatchedMoves_ = true;
    world_->watchedMoves_.push_back(this);
  }
  // Even when listed already: a watcher may have joined below since.
  if (watchedBelow_ > 0) NoteMovedBelow();
}

void GameObject::NoteMovedBelow() {
  for (GameObject* child : children_) {
    // Branches without watchers are skipped; the others recurse through NoteWatchedMove, which
    // lists the child if it is watched itself.
    if (child->transformWatchers_ > 0 || child->watchedBelow_ > 0) child->NoteWatchedMove();
  }
}

void GameObject::AddWatchedAbove(std::uint32_t count) {
  if (count == 0) return;
  for (GameObject* p = parent_; p; p = p->parent_) p->watchedBelow_ += count;
}

void GameObject::RemoveWatchedAbove(std::uint32_t count) {
  if (count == 0) return;
  // The count is unsigned, so the subtraction is capped to stop at 0 rather than wrap.
  for (GameObject* p = parent_; p; p = p->parent_) p->watchedBelow_ -= std::min(count, p->watchedBelow_);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_) {
      if (c->name == part && !c->IsDestroyed()) { next = c; break; }
    }
    if (!next) return nullptr;
    at = next;
    // For "a/b" the first round finds a and leaves "b" to be sought below it. Without a slash the
    // path becomes empty and the loop ends; a path empty from the start returns this object.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_) {
    if (p == ancestor) return true;
  }
  return false;
}

Component* GameObject::AddComponent(const ComponentType& type) {
  auto c = type.Create();
  Component* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
  component->owner_ = this;
  if (!component->type_) {
    // Through a reference, typeid gives the object's real class rather than Component.
    const Component& c = *component;
    component->type_ = TypeRegistry::Get().FindByTypeId(typeid(c));
  }
  components_.push_back(component);
  world_->OnComponentAttached(*component);
}

}  // namespace tether
