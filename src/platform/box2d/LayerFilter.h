#pragma once
// Which layers collide: a 32 x 32 matrix over GameObject::layer (Box2D's own category bits
// have only 16). Every pair collides until told otherwise.
#include <array>
#include <cstdint>

#include <box2d/box2d.h>

namespace tether {

class LayerFilter final : public b2ContactFilter {
 public:
  static constexpr int kLayers = 32;

  LayerFilter() { masks_.fill(~std::uint32_t{0}); }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  /// The layer of a fixture's collider's object (0 when unknown).
  static int LayerOf(const b2Fixture* fixture);
  static bool InMask(int layer, int layerMask) { return layer >= 0 && layer < kLayers && ((layerMask >> layer) & 1); }

 private:
  std::array<std::uint32_t, kLayers> masks_{};
};

}  // namespace tether
