#pragma once
// The camera's chain of full-screen passes. The picture is drawn into a render texture, each
// material's shader reads it (`_MainTex`) and writes the next one; the last pass writes the
// screen. An empty chain draws straight to the screen.
//
//   auto material = Material::Load(world().assets(), "ripple");
//   camera->postProcess.Add(material);
//   material->SetVector("_Drop1", {x, y, t, 0});   // every frame
#include <memory>
#include <vector>

#include "platform/render/Material.h"

namespace tether {

class PostProcess {
 public:
  /// Appends a pass; adding the same material twice keeps one.
  void Add(std::shared_ptr<Material> material);
  void Remove(const Material* material);
  void Clear() { passes_.clear(); }
  bool empty() const { return passes_.empty(); }
  const std::vector<std::shared_ptr<Material>>& passes() const { return passes_; }

 private:
  std::vector<std::shared_ptr<Material>> passes_;
};

}  // namespace tether
