/*
 * Box2D asks this filter about a pair of fixtures, and the answer comes from the layers of their
 * objects alone, looked up in one bit mask per layer.
 */
#include "platform/box2d/LayerFilter.h"

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/box2d/PhysicsRecords.h"

namespace tether {

int LayerFilter::LayerOf(const b2Fixture* fixture) {
  const ColliderRecord* rec = RecordOf(fixture);
  const GameObject* o = rec && rec->collider ? rec->collider->gameObject() : nullptr;
  return o ? o->layer : 0;
}

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return LayersCollide(LayerOf(a), LayerOf(b));
}

bool LayerFilter::LayersCollide(int a, int b) const {
  // Layers outside the matrix collide with everything, and the shift below stays in range.
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return true;
  return (masks_[a] >> b) & 1;
}

void LayerFilter::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return;
  const std::uint32_t bitA = std::uint32_t{1} << a, bitB = std::uint32_t{1} << b;
  // Both rows change together, because LayersCollide reads only the row of its first argument and
  // Box2D may pass a pair in either order.
  if (collide) {
    masks_[a] |= bitB;
    masks_[b] |= bitA;
  } else {
    masks_[a] &= ~bitB;
    masks_[b] &= ~bitA;
  }
}

}  // namespace tether
