#pragma once
// A disc collider centred on its offset; a non-uniform scale takes the larger axis.

#include "platform/physics/Collider2D.h"

namespace tether {

class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }  ///< local units
  void SetRadius(float radius) { radius_ = radius; ShapeChanged(); }

  ShapeKind shapeKind() const override { return ShapeKind::Circle; }

 private:
  friend struct Registration<CircleCollider2D>;
  float radius_ = 0.5f;
};

}  // namespace tether
