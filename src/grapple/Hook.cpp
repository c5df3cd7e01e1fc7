/*
 * Turns pointer state into a hold on one hinge, in three steps each frame: a press asks for a
 * grab, holding carries it out and draws the line, a release frees the hinges. The request lives
 * in _grabbing, so a press with nothing to grab is tried again on later held frames. The hold
 * itself is kept in the hinge's joint, not here.
 */
#include "grapple/Hook.h"

#include <limits>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

HingeJoint2D* Hook::JointOf(const GameObject& hinge) { return hinge.GetComponentInChildren<HingeJoint2D>(); }

GameObject* Hook::FindNearest() const {
  GameObject* best = nullptr;
  float bestSqr = std::numeric_limits<float>::infinity();
  const Vec3 here = transform().position();
  world().ForEachWithTag("hinge", [&](GameObject& h) {
    // Skipping these here is what lets Update use the joint of the returned hinge without a null
    // check.
    if (!JointOf(h)) return;  // a spring hinge of the grappling hook: nothing to hold with
    const float d = (h.transform().position() - here).SqrMagnitude();
    if (d < bestSqr) {
      bestSqr = d;
      best = &h;
    }
  });
  return best;
}

void Hook::Update() {
  const Input& in = world().input();
  if (in.GetMouseButtonDown(0)) {
    _grabbing = true;
    if (an) an->SetTrigger("idle");
  }
  if (in.GetMouseButton(0)) {
    // The line needs its two points before SetPosition writes to index 0 or 1.
    if (lr) lr->SetPositionCount(2);
    GameObject* nearest = FindNearest();
    Rigidbody2D* body = gameObject()->GetComponentInChildren<Rigidbody2D>();
    // Without a hinge or a body to hang there is nothing to grab; the grab waits.
    if (_grabbing && nearest && body) {
      // Written once: the line's far end stays where the hinge was when it was grabbed.
      if (lr) lr->SetPosition(1, nearest->transform().position());
      JointOf(*nearest)->SetConnectedBody(body);
      _grabbing = false;
    }
    // The near end is rewritten on each held frame so that it follows the moving object.
    if (lr) lr->SetPosition(0, transform().position());
  }
  if (in.GetMouseButtonUp(0)) {
    const std::vector<GameObject*> hinges = world().FindGameObjectsWithTag("hinge");
    if (lr) lr->SetPositionCount(0);
    // The grabbed hinge is not remembered, so every tagged hinge is cleared; a joint holding some
    // other body lets go as well.
    for (GameObject* h : hinges) {
      if (HingeJoint2D* joint = JointOf(*h)) joint->SetConnectedBody(nullptr);
    }
  }
}

TETHER_REGISTER(Hook, "Hook",
    .About("A hinge is an object tagged \"hinge\" whose first HingeJoint2D (on itself or a descendant) "
           "holds the hooked body; set that joint's autoConfigureAnchor so that the body hangs where it "
           "was grabbed, on a rigid arm that turns about the hinge.")
    .Field("lr", &Hook::lr)
    .Doc("the line drawn to the hinge while held")
    .Field("an", &Hook::an)
    .Doc("receives \"idle\" on every press")
    .State("_grabbing", &Hook::_grabbing));

}  // namespace tether
