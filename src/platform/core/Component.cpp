/*
 * Ties a component to its owner's world: a change of the enabled flag is passed on there, and a
 * started sequence is one shared state listed by both the component and the world. Stopping sets a
 * flag on that state instead of taking it out of the world's list.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tether {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::vector<std::shared_ptr<Component>>& Component::SiblingComponents() const {
  static const std::vector<std::shared_ptr<Component>> none;
  return owner_ ? owner_->components() : none;
}
World& Component::world() const { return owner_ ? owner_->world() : World::Current(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && !IsDestroyed() && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || IsDestroyed()) return;
  // Under an inactive object, enabling just records the flag; the world is not told here.
  if (enabled && owner_->activeInHierarchy()) {
    owner_->world().ActivateComponent(*this);
  } else if (!enabled) {
    owner_->world().DeactivateComponent(*this);
  }
}

SequenceId Component::StartSequence(Sequence sequence) {
  if (!sequence.Valid()) return {};
  // Like the engines this game was made for: an inactive object cannot start sequences.
  if (!owner_ || IsDestroyed() || !owner_->activeInHierarchy()) return {};
  auto state = std::make_shared<SequenceState>();
  state->root = sequence.Release();
  state->owner = shared_from_this();
  // Finished entries are dropped at each start, so the list does not keep growing.
  std::erase_if(sequences_, [](const auto& s) { return s->stopped || s->Done(); });
  sequences_.push_back(state);
  owner_->world().sequences_.push_back(state);
  ++owner_->world().sequencesStarted_;
  // Runs last, when both lists hold the state, so a StopAllSequences call from inside the first
  // step reaches this sequence too.
  BeginSequence(*state);
  return state;
}

void Component::StopSequence(const SequenceId& id) {
  if (auto state = id.lock()) state->stopped = true;
}

void Component::StopAllSequences() {
  for (auto& s : sequences_) s->stopped = true;
  sequences_.clear();
}

}  // namespace tether
