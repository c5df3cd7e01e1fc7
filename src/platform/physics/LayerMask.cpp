/*
 * Translates between layer names and bit positions by searching the current project's layer list,
 * where a name's index is its layer number.
 */
#include "platform/physics/LayerMask.h"

#include "platform/scene/Assets.h"
#include "platform/core/World.h"

namespace tether {

namespace {
// The one place that knows where layer names live.
const std::vector<std::string>& LayerNames() { return World::Current().assets().project().layers; }
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // Names at indices 0 and 3 give 1 | 8 = 9; the test keeps -1 out of the shift.
    if (layer >= 0 && layer < 32) mask |= 1 << layer;
  }
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
  const auto& layers = LayerNames();
  for (std::size_t i = 0; i < layers.size() && i < 32; ++i) {
    // Unnamed slots never match, and of duplicate names the lowest index wins.
    if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  const auto& layers = LayerNames();
  return layer >= 0 && static_cast<std::size_t>(layer) < layers.size() ? layers[layer] : std::string();
}

}  // namespace tether
