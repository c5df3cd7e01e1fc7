#pragma once
// The level facts of a test world, made on first use the way a level base carries them.
#include "platform/core/World.h"
#include "platform/scene/LevelFacts.h"

namespace tether::testing {

inline LevelFacts& Facts(World& world) {
  if (LevelFacts* live = LevelFacts::instance.Get()) return *live;
  auto* facts = world.Spawn("Level facts")->AddComponent<LevelFacts>();
  LevelFacts::instance = facts;
  return *facts;
}

}  // namespace tether::testing
