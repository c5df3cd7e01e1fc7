/*
 * On each press, converts the pointer from screen to world through the main camera and passes the
 * point to the rope; without a rope or camera the press does nothing.
 */
#include "grapple/RopeSetter.h"

#include "grapple/SpiderRope.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

void RopeSetter::Update() {
  const Input& in = world().input();
  if (!in.GetMouseButtonDown(0) || !rope) return;
  const Camera* cam = Camera::MainOf(world());
  if (!cam) return;
  const Vec3 at = cam->ScreenToWorldPoint(Vec3(in.mousePosition()));
  rope->setStart({at.x, at.y});
}

TETHER_REGISTER(RopeSetter, "RopeSetter",
    .Field("rope", &RopeSetter::rope)
    .Doc("the SpiderRope it fires"));

}  // namespace tether
