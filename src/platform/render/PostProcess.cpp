/*
 * Edits the chain's materials and their resting flags as parallel vectors, adding or erasing in
 * both at the same index.
 */
#include "platform/render/PostProcess.h"

#include <algorithm>

namespace tether {

void PostProcess::Add(std::shared_ptr<Material> material) {
  if (!material) return;
  // A repeated add keeps the pass's place and its resting flag.
  if (std::find(passes_.begin(), passes_.end(), material) != passes_.end()) return;
  passes_.push_back(std::move(material));
  resting_.push_back(0);
}

void PostProcess::Remove(const Material* material) {
  // Backwards, so an erase shifts only entries already checked.
  for (std::size_t i = passes_.size(); i-- > 0;) {
    if (passes_[i].get() != material) continue;
    passes_.erase(passes_.begin() + static_cast<std::ptrdiff_t>(i));
    resting_.erase(resting_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void PostProcess::SetResting(const Material* material, bool resting) {
  for (std::size_t i = 0; i < passes_.size(); ++i) {
    // A material outside the chain changes no flag.
    if (passes_[i].get() == material) resting_[i] = resting ? 1 : 0;
  }
}

}  // namespace tether
