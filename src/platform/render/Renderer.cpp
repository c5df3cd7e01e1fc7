#include "platform/render/Renderer.h"

namespace tether {

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
std::uint64_t gNextSerial = 0;
}  // namespace

Renderer::Renderer() : serial_(gNextSerial++), slot_(Registry().size()) { Registry().push_back(this); }

Renderer::~Renderer() {
  // Swap-remove keeps destruction O(1) with thousands of sprites.
  auto& all = Registry();
  all[slot_] = all.back();
  all[slot_]->slot_ = slot_;
  all.pop_back();
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

}  // namespace tether
