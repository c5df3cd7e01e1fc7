/*
 * Enters each new renderer in a process-wide registry and in the waiting list, where it stays
 * until its world's index takes it. A renderer stores its own slot in these lists, so the
 * destructor removes it without a search, by the route its place calls for.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RendererIndex.h"

namespace tether {

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
std::uint64_t gNextSerial = 0;

// Swap-remove keeps destruction O(1) with thousands of sprites.
template <class Slot>
void SwapRemove(std::vector<Renderer*>& list, std::size_t at, Slot slotOf) {
  list[at] = list.back();
  // The last element takes the freed slot and must learn it; if it is the one leaving, this
  // changes nothing.
  slotOf(*list[at]) = at;
  list.pop_back();
}
}  // namespace

Renderer::Renderer() : serial_(gNextSerial++), slot_(Registry().size()) {
  Registry().push_back(this);
  placeSlot_ = RendererIndex::Waiting().size();
  RendererIndex::Waiting().push_back(this);
  ListenToChanges();
}

Renderer::~Renderer() {
  switch (place_) {
    case Place::Waiting:
      SwapRemove(RendererIndex::Waiting(), placeSlot_, [](Renderer& r) -> std::size_t& { return r.placeSlot_; });
      break;
    case Place::Moving:
    case Place::Settled:
      index_->Remove(*this);
      break;
    case Place::Orphan:
      break;
  }
  SwapRemove(Registry(), slot_, [](Renderer& r) -> std::size_t& { return r.slot_; });
}

void Renderer::OnObjectChanged() {
  if (index_) index_->Changed(*this);
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

}  // namespace tether
