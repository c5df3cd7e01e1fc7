#pragma once
// A pendulum hammer that swings between two angles; its deadliness comes from a Spike or
// Chain that the scene puts on it.
#include "platform/core/Component.h"
#include "progress/Hazard.h"

namespace tether {

class Hammer final : public Component, public HazardPath {
 public:
  float minZ = -50;        ///< lower swing limit, degrees
  float maxZ = 50;         ///< upper swing limit, degrees
  float rotateSpeed = 5;   ///< degrees per second

  void Start() override;
  void Update() override;
  /// One frame of the swing.
  void Rotate();
  /// The head's reach: the whole swing between minZ and maxZ about the pivot.
  void Widen(Bounds2D& area) const override;

 private:
  friend struct Registration<Hammer>;
  float rotateAngle = 0;     // degrees; replaces the scene's own rotation from the first frame
  bool rotateRight = false;  // starts false: the first swing goes toward minZ
  bool canRotate = false;
};

}  // namespace tether
