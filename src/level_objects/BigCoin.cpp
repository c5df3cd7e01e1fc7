#include "level_objects/BigCoin.h"

#include "camera/CameraShakeController.h"
#include "level_objects/FireFlies.h"
#include "level_objects/MotionRules.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "progress/GameplayController.h"

namespace tether {

void BigCoin::Awake() {
  if (GameObject* wall = world().Find(kFireFliesObject)) fireFlies = wall->GetComponent<FireFlies>();
  // The fireflies reveal the coin just before their own slow motion, which therefore stays.
  world().clock().SetTimeScale(1);
}

void BigCoin::Update() {
  if (!fireFlies || !fireFlies->startBigCoinMovement) return;
  const Vec3 here = transform().position();
  if (pointA && pointB) {
    target = motion::ShuttleTarget(here, pointA->transform().position(), pointB->transform().position(), target);
  }
  transform().SetPosition(motion::MoveTowards(here, target, speed * world().clock().deltaTime()));
}

void BigCoin::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  if (GameplayController::instance) GameplayController::instance->coins += kValue;  // no counter pulse
  if (!explosion.empty()) world().Instantiate(explosion.name, transform().position());
  // Length 0.5 s, power 0.5, fading at 1 per second.
  if (CameraShakeController::instance) CameraShakeController::instance->StartShake(0.5f, 0.5f);
  world().Destroy(gameObject());
  // Destruction waits for the end of the frame, so the slow motion still takes effect; the
  // coin's sequences end with it, so nothing restores the time scale from here.
  StartSequence(SlowMotion());
}

Sequence BigCoin::SlowMotion() {
  world().clock().SetTimeScale(kSlowMotionScale);
  world().clock().SetFixedDeltaTime(motion::SlowMotionStepLength(world().clock().timeScale()));
  co_return;
}

TETHER_REGISTER(BigCoin, "BigCoin",
    .About("The object is tagged \"Big Coin\", hidden until the fireflies show it.")
    .Field("pointA", &BigCoin::pointA)
    .Doc("object at one end of the travel")
    .Field("pointB", &BigCoin::pointB)
    .Doc("object at the other end")
    .Field("speed", &BigCoin::speed)
    .Doc("world units/s")
    .Field("explosion", &BigCoin::explosion)
    .Doc("burst template spawned on the catch")
    .State("target", &BigCoin::target)
    .State("fireFlies", &BigCoin::fireFlies));

}  // namespace tether
