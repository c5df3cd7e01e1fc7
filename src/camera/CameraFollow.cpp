/*
 * Moves its own object a step toward the followed one each frame, leaving the decision to follow
 * and the arithmetic to cameraRules. The registration at the end ties the tunable fields to their
 * names and descriptions.
 */
#include "camera/CameraFollow.h"

#include "camera/CameraRules.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LevelFacts.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

void CameraFollow::Update() {
  if (!playerPos) return;
  const Vec3 target = playerPos->transform().position();
  // Tested afresh every frame on the character's x, not the camera's: a character that goes back
  // over the start line leaves the camera standing where it is.
  if (!cameraRules::ShouldFollow(LevelFacts::Number(), target.x)) return;
  // Frame-rate independent on purpose: the fraction is per frame, not per second.
  transform().SetPosition(cameraRules::FollowStep(transform().position(), target, speed, minX, maxX, minY, maxY));
}

TETHER_REGISTER(CameraFollow, "CameraFollow",
    .About("The follow draws the object's z toward 0, so a camera that needs depth sits under a holder.")
    .Field("playerPos", &CameraFollow::playerPos)
    .Doc("the followed object (the character)")
    .Field("speed", &CameraFollow::speed)
    .Doc("share of the distance closed per frame, 0..1")
    .Field("minX", &CameraFollow::minX)
    .Doc("allowed camera position, world units")
    .Field("maxX", &CameraFollow::maxX)
    .Doc("world units")
    .Field("minY", &CameraFollow::minY)
    .Doc("world units")
    .Field("maxY", &CameraFollow::maxY)
    .Doc("world units"));

}  // namespace tether
