/*
 * Runs a countdown by frame time and activates one star object each time it expires, with
 * currentEa as both the count shown and the next index. Start and the down key both go through
 * Reset, which puts the sequence back to its beginning. Once isEnd is set the countdown rests, but
 * the key is still read.
 */
#include "camera/starFxController.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

Instance<starFxController> starFxController::myStarFxController;

void starFxController::Awake() { myStarFxController = this; }

void starFxController::Start() { Reset(); }

void starFxController::Reset() {
  // Every star, however many the scene gives: none may stay shown after a restart.
  for (const Ref<GameObject>& star : starFX) {
    if (star) star->SetActive(false);
  }
  currentEa = 0;
  isEnd = false;
  currentDelay = delay;
}

void starFxController::Update() {
  if (!isEnd) {
    currentDelay -= world().clock().deltaTime();
    if (currentDelay <= 0) {
      // The end is noticed one interval after the last star: with ea 3 and delay 0.5, stars appear
      // at about 0.5, 1.0 and 1.5 seconds and isEnd follows at about 2.0.
      if (currentEa == ea) {
        isEnd = true;
        currentEa = 0;
        currentDelay = delay;
      } else {
        // A full delay is set, dropping any overshoot, so a long frame reveals one star at most.
        currentDelay = delay;
        // A count beyond the stars the scene has reveals nothing more.
        if (currentEa >= 0 && currentEa < static_cast<int>(starFX.size()) && starFX[static_cast<std::size_t>(currentEa)]) {
          starFX[static_cast<std::size_t>(currentEa)]->SetActive(true);
        }
        ++currentEa;
      }
    }
  }
  if (world().input().GetKeyDown("Down")) Reset();
}

TETHER_REGISTER(starFxController, "starFxController",
    .Field("starFX", &starFxController::starFX)
    .Doc("the star objects, in reveal order")
    .Field("ea", &starFxController::ea)
    .Doc("stars to reveal")
    .Field("currentEa", &starFxController::currentEa)
    .Field("delay", &starFxController::delay)
    .Doc("seconds between reveals")
    .Field("currentDelay", &starFxController::currentDelay)
    .Field("isEnd", &starFxController::isEnd)
    .Operation("Reset", &starFxController::Reset));

}  // namespace tether
