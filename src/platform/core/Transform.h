#pragma once
// Position (world units, with z for depth), z rotation (degrees) and scale of a scene object,
// relative to its parent.
#include <cstdint>

#include "platform/core/Math.h"

namespace tether {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }  ///< degrees about z
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; Changed(); }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; Changed(); }
  void SetLocalScale(Vec3 s) { localScale_ = s; Changed(); }

  Vec3 position() const;     ///< world position
  float rotation() const;    ///< world z rotation, degrees
  Vec3 lossyScale() const;   ///< product of the scales up the parent chain
  void SetPosition(Vec3 world);
  void SetRotation(float worldDegrees);
  /// SetPosition for a move that the world's change journal does not list, since its readers
  /// follow it by other means (a parallax layer in step with the others of its shares, which
  /// the renderer index moves as a whole). The version grows and physics hears of it as of any
  /// move by code.
  void SetPositionUnjournaled(Vec3 world);
  void Translate(Vec3 delta) { SetPosition(position() + delta); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  /// Grows on every change of this transform; physics uses it to notice teleports.
  std::uint64_t version() const { return version_; }

 private:
  friend class PhysicsWorld;
  // Physics writes simulated poses back without counting them as user moves.
  void SetPoseFromPhysics(Vec3 world, float worldDegrees);
  // Counts a change and tells the object (its world's change journal).
  void Changed();

  GameObject& owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 0;
};

}  // namespace tether
