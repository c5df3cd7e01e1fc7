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
                .Field("level", &LevelFacts::level)
                    .Field("tutorial", &LevelFacts::tutorial)
                    .Field("hingesBreak", &LevelFacts::hingesBreak));

}  // namespace tether
