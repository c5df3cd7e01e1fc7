#pragma once
// The spider thread: shot from a base body toward a point, its tip flies straight until it
// touches something. On a "RedPoint" the thread pulls the base and the touched body toward
// each other, the tip riding on the touched body; a stay time after the contact it vanishes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/physics/PhysicsWorld.h"

namespace tether {

template <class C>
struct Registration;

class LineRenderer;
class Rigidbody2D;

class SpiderRope final : public Component {
 public:
  Color mat{0.11f, 0.08f, 0.19f, 1};  ///< the thread's look: its colour
  Ref<Rigidbody2D> origin;            ///< the base body the thread is shot from
  float line_width = 0.1f;            ///< world units, both ends
  float speed = 75;                   ///< tip flight, world units/s
  float pull_force = 50;              ///< scale of the force on `origin`
  float target_pull = 30;             ///< scale of the force on the touched body
  float stayTime = 1;                 ///< seconds from a contact until the thread vanishes
  /// The tip vanishes beyond this distance from the base, world units.
  static constexpr float kMaxReach = 50;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider2D& other) override;

  /// Fires the thread from `origin` toward the world point `targetPos`.
  void setStart(Vec2 targetPos);
  /// Ends the thread `delay` scaled seconds from now.
  Sequence reset(float delay);

  bool active() const { return update; }
  bool pulling() const { return pull; }
  Vec3 flightVelocity() const { return velocity; }

 private:
  friend struct Registration<SpiderRope>;
  void Hide();
  /// Moves the tip by `move` unless it touches something on the way; then it stops there,
  /// touching it, and this returns true.
  bool SweepTo(Vec2 move);
  bool Touchable(const Collider2D& other) const;
  void Touch(Collider2D& other);

  Ref<LineRenderer> line;
  Vec3 velocity;
  SequenceId timer;
  bool pull = false;
  bool update = false;
  Ref<Rigidbody2D> target;
  Ref<Collider2D> swept;           ///< what the tip last touched in this shot
  std::vector<RaycastHit2D> hits;  ///< the sweep's, kept between frames
  Vec2 offset;
  float mass = 0;
};

}  // namespace tether
