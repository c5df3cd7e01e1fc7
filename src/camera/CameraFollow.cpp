#include "camera/CameraFollow.h"

#include "camera/CameraRules.h"
#include "platform/core/GameObject.h"
#include "platform/scene/LevelFacts.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

void CameraFollow::Update() {
  if (!playerPos) return;
  const Vec3 target = playerPos->transform().position();
  if (!cameraRules::ShouldFollow(LevelFacts::Number(), target.x)) return;
  // Frame-rate independent on purpose: the fraction is per frame, not per second.
  transform().SetPosition(cameraRules::FollowStep(transform().position(), target, speed, minX, maxX, minY, maxY));
}

// Scene keys:
//   playerPos             the followed object (the character)          (no default)
//   speed                 fraction of the distance per frame, 0..1      (default 0)
//   minX maxX minY maxY   allowed camera position, world units          (default 0)
// The follow draws the object's z toward 0, so a camera that needs depth sits under a holder.
TETHER_REGISTER(CameraFollow, "CameraFollow",
    .Field("playerPos", &CameraFollow::playerPos)
    .Field("speed", &CameraFollow::speed)
    .Field("minX", &CameraFollow::minX)
    .Field("maxX", &CameraFollow::maxX)
    .Field("minY", &CameraFollow::minY)
    .Field("maxY", &CameraFollow::maxY));

}  // namespace tether
