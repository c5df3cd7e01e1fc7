#pragma once
// The hinge hook: while the pointer is held, the nearest hinge's hinge joint holds the hooked
// object's body and a line joins them; a release lets every hinge go. Hinges here carry a
// hinge joint (a rigid arm) where the grappling hook's hinges carry a spring.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class Animator;
class GameObject;
class HingeJoint2D;
class LineRenderer;

class Hook final : public Component {
 public:
  Ref<LineRenderer> lr;  ///< the drawn line: 2 points while held, 0 after a release
  Ref<Animator> an;      ///< receives "idle" on every press

  void Update() override;

  /// The nearest object tagged "hinge" that carries a hinge joint (on itself or below), in
  /// three dimensions, the first found on ties; nullptr for none.
  GameObject* FindNearest() const;
  /// The joint a hinge holds with: its first hinge joint, on itself or a descendant.
  static HingeJoint2D* JointOf(const GameObject& hinge);

  bool grabbing() const { return _grabbing; }

 private:
  friend struct Registration<Hook>;
  bool _grabbing = false;
};

}  // namespace tether
