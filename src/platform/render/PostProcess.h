#pragma once
// The camera's chain of full-screen passes. The picture is drawn into a render texture, each
// material's shader reads it (`_MainTex`) and writes the next one; the last pass writes the
// screen. An empty chain draws straight to the screen, and so does a chain whose passes all
// rest (each would leave the picture as it is this frame: a ripple with no ring in view).
//
//   auto material = Material::Load(world().assets(), "ripple");
//   camera->postProcess.Add(material);
//   material->SetVector("_Drop1", {x, y, t, 0});   // every frame
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Material.h"

namespace tether {

class PostProcess {
 public:
  /// Appends a pass; adding the same material twice keeps one.
  void Add(std::shared_ptr<Material> material);
  void Remove(const Material* material);
  void Clear() {
    passes_.clear();
    resting_.clear();
  }
  bool empty() const { return passes_.empty(); }
  const std::vector<std::shared_ptr<Material>>& passes() const { return passes_; }

  /// A resting pass is skipped by the frame (a backend may get its shader ready meanwhile);
  /// its owner says so while the pass, as its uniforms stand, would draw the picture unchanged.
  /// Passes added are not resting.
  void SetResting(const Material* material, bool resting);
  /// Whether pass `i` of passes() rests.
  bool resting(std::size_t i) const { return resting_[i] != 0; }

 private:
  std::vector<std::shared_ptr<Material>> passes_;
  std::vector<std::uint8_t> resting_;  // beside passes_, place for place
};

}  // namespace tether
