/*
 * Holds an ordered list of shared materials without nulls or duplicates, compared by pointer, so
 * equal but separate materials both stay.
 */
#include "platform/render/PostProcess.h"

#include <algorithm>

namespace tether {

void PostProcess::Add(std::shared_ptr<Material> material) {
  if (!material) return;
  if (std::find(passes_.begin(), passes_.end(), material) == passes_.end()) passes_.push_back(std::move(material));
}

void PostProcess::Remove(const Material* material) {
  std::erase_if(passes_, [material](const auto& m) { return m.get() == material; });
}

}  // namespace tether
