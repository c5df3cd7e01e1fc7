#pragma once
// Marks a deadly object. The rules that kill on contact (Spike, Chain, FSpike, Enemy) report
// their hits through the object's marker, so an object that carries two of them still costs
// one hit per touch; the autopilot looks for the same marker to see what to keep clear of.
// Every deadly template carries one.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace tether {

/// A mover that carries hazards below it (a hammer, a blade rig) says where its motion takes
/// them, so that a hazard's reach covers its whole path and not only where it is now.
class HazardPath {
 public:
  virtual ~HazardPath() = default;
  /// Widens `area`, a box of a hazard below this mover as it is now, to all of its path.
  virtual void Widen(Bounds2D& area) const = 0;

 protected:
  HazardPath() = default;
  HazardPath(const HazardPath&) = default;
  HazardPath& operator=(const HazardPath&) = default;
};

class Hazard final : public Component {
 public:
  /// Reports a touch of `other` to the level controller, which lets a shield, a mega dash or
  /// the ULT power absorb it. Further reports of the same touch (the same collider in the same
  /// physics step, seen by another rule of this object) are dropped. True when reported.
  bool Hit(const Collider2D& other);
  /// Reports through `self`'s marker, or straight to the level controller when it has none.
  static void Report(GameObject& self, const Collider2D& other);

  /// Where the hazard can hurt: the world bounds of each of its colliders, each widened by the
  /// movers above it to their whole path.
  std::vector<Bounds2D> Reach() const;

 private:
  const Collider2D* lastOther_ = nullptr;  // compared only, never read through
  std::uint64_t lastFrame_ = ~std::uint64_t{0};
  double lastStepTime_ = -1;
};

}  // namespace tether
