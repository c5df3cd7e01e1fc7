#pragma once
// A rectangle collider centred on its offset.

#include "platform/physics/Collider2D.h"

namespace tether {

class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size() const { return size_; }  ///< local units, before the object's scale
  void SetSize(Vec2 size) { size_ = size; ShapeChanged(); }

  ShapeKind shapeKind() const override { return ShapeKind::Box; }

 private:
  friend struct Registration<BoxCollider2D>;
  Vec2 size_{1, 1};
};

}  // namespace tether
