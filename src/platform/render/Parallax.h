#pragma once
// A background layer that follows the main camera by a fraction of its travel: 0 stays in the
// world, 1 travels with the camera, and values between make distant scenery drift slowly.
// Layers in step with the others of their shares move without the world's change journal (the
// renderer index moves their renderers as a whole; see RendererIndex).
#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

class RendererIndex;

class Parallax : public Component {
 public:
  float factor = 0.5f;   ///< share of the camera's travel, x and y
  float yFactor = -1;    ///< share in y when 0 or more; below 0 the x share is used

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  /// The shares of the camera's travel in x and y.
  Vec2 shares() const { return {factor, yFactor >= 0 ? yFactor : factor}; }

  /// Where a layer placed at `start` stands when the camera has moved from `cameraStart` to `camera`.
  static Vec3 LayerPosition(Vec3 start, Vec2 cameraStart, Vec2 camera, float factorX, float factorY);

 private:
  friend class RendererIndex;
  // Stops moving with its drift: the renderers below it are looked at again.
  void LeaveDrift();

  Vec3 start_;
  Vec2 cameraStart_;
  bool hasCamera_ = false;
  // The drift it moves with (RendererIndex::StepLayer), and the sample of its last move in it.
  const RendererIndex* driftIndex_ = nullptr;
  std::size_t drift_ = 0;
  std::uint64_t driftStamp_ = 0;
};

}  // namespace tether
