#include "ui/ShopSystem.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

Instance<ShopSystem> ShopSystem::instance;

void ShopSystem::Awake() {
  if (instance.Exists()) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void ShopSystem::FirstLock() { ++firstLockCalls; }

void ShopSystem::Finish() { ++finishCalls; }

TETHER_REGISTER(ShopSystem, "ShopSystem",
                .State("firstLockCalls", &ShopSystem::firstLockCalls)
                .State("finishCalls", &ShopSystem::finishCalls)
                .Operation("FirstLock", &ShopSystem::FirstLock)
                .Operation("Finish", &ShopSystem::Finish));

}  // namespace tether
