/*
 * Publishes one component's settings to the whole program: Awake stores the component in a static
 * handle, and the static readers fetch it from there on each call. While the handle is empty they
 * answer 0 or false, so callers need no check of their own. The registration lets scene data set
 * the same fields.
 */
#include "platform/scene/LevelFacts.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

Instance<LevelFacts> LevelFacts::instance;

void LevelFacts::Awake() { instance = this; }

int LevelFacts::Number() {
  const LevelFacts* f = instance.Get();
  return f ? f->level : 0;
}

bool LevelFacts::Tutorial() {
  const LevelFacts* f = instance.Get();
  return f && f->tutorial;
}

bool LevelFacts::HingesBreak() {
  const LevelFacts* f = instance.Get();
  return f && f->hingesBreak;
}

TETHER_REGISTER(LevelFacts, "LevelFacts",
    .About("What a level scene says about itself, for every component to read; the level base "
           "carries it and each level sets it. A scene without one is no level.")
    .Field("level", &LevelFacts::level)
    .Doc("the 1-based number of the level the scene is; 0: none")
    .Field("tutorial", &LevelFacts::tutorial)
    .Doc("the teaching icons (double tap) show and hide")
    .Field("hingesBreak", &LevelFacts::hingesBreak)
    .Doc("a hinge held too long cracks and breaks"));

}  // namespace tether
