#include "camera/CameraShakeController.h"

#include "camera/CameraRules.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Random.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "ui/PlayerSettings.h"

namespace tether {

Instance<CameraShakeController> CameraShakeController::instance;

void CameraShakeController::Start() { instance = this; }

void CameraShakeController::Update() {
  if (world().input().GetKeyDown("K")) StartShake(0.5f, 1.0f);  // the test shake
}

void CameraShakeController::StartShake(float lengh, float power) {
  // The player's shake strength scales every shake; at 0 the camera keeps still.
  const float strength = PlayerSettings::ShakeScale(world());
  if (strength <= 0) return;
  const cameraRules::Shake s = cameraRules::StartShake(lengh, power * strength);
  shakeTime = s.shakeTime;
  shakePower = s.shakePower;
  shakeFadeTime = s.shakeFadeTime;
}

void CameraShakeController::LateUpdate() {
  if (shakeTime <= 0) return;
  const float dt = world().clock().deltaTime();
  // Draws of −1 or 0 only: the camera is knocked left and down, and the follow pulls it back.
  Random& random = world().random();
  const int drawX = random.Range(-1, 1);
  const int drawY = random.Range(-1, 1);
  transform().SetPosition(transform().position() + cameraRules::ShakeOffset(shakePower, drawX, drawY));
  const cameraRules::Shake next = cameraRules::AdvanceShake({shakeTime, shakePower, shakeFadeTime}, dt);
  shakeTime = next.shakeTime;
  shakePower = next.shakePower;
}

TETHER_REGISTER(CameraShakeController, "CameraShakeController",
    .About("Put it on the camera (or its holder) of every level.")
    .State("shakeTime", &CameraShakeController::shakeTime)
    .State("shakePower", &CameraShakeController::shakePower)
    .State("shakeFadeTime", &CameraShakeController::shakeFadeTime));

}  // namespace tether
