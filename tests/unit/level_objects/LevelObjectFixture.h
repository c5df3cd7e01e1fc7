#pragma once
// A bare level for the level-object tests: the level controller, the character (tagged
// "Player"), its shield, the hook and the camera shake, each reachable through its class-wide
// instance. Those collaborators are built but never made live, so only the calls that the
// level objects make on them run; the objects under test are spawned live by each test.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "camera/CameraShakeController.h"
#include "grapple/grapplinggun.h"
#include "platform/scene/Assets.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Player.h"
#include "progress/GameplayController.h"
#include "unit/platform/scene/LevelFactsSupport.h"

namespace tether::testing {

class LevelObjectFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  LevelObjectFixture() {
    Log::SetEcho(false);
    controller = Offstage<GameplayController>("Controller");
    controller->playerLives = 1;
    GameplayController::instance = controller;

    playerObject = world.CreateObject("Player");
    playerObject->tag = "Player";
    playerObject->transform().SetPosition({2, 3, 0});
    player = playerObject->AddComponent<Player>();
    playerCollider = playerObject->AddComponent<BoxCollider2D>();
    Player::instance = player;

    shieldObject = world.CreateObject("Shield", playerObject);
    shieldObject->tag = "Shield";
    shieldCollider = shieldObject->AddComponent<BoxCollider2D>();
    player->shield = shieldObject;

    hook = Offstage<grapplinggun>("Grappling Gun");
    Facts(world).level = 2;
    grapplinggun::instance = hook;

    shake = Offstage<CameraShakeController>("Main Camera");
    CameraShakeController::instance = shake;

    strangerObject = world.CreateObject("Stranger");
    strangerCollider = strangerObject->AddComponent<BoxCollider2D>();

    // Every copy the level objects spawn is a bare named object.
    for (const char* name : {"Burst", "Gift", "Shot", "Fireflies", "End Ground", "Coin Burst"}) {
      world.assets().AddTemplate(name, {{"name", name}});
    }
  }

  /// A collaborator that exists (its instance counts as present) but runs no hooks.
  template <class T>
  T* Offstage(const std::string& name) {
    GameObject* o = world.CreateObject(name);
    return o->AddComponent<T>();
  }

  /// A collider of a given tag, for the "other tags do nothing" rows.
  BoxCollider2D& Tagged(const std::string& tag) {
    strangerObject->tag = tag;
    return *strangerCollider;
  }

  void RunFrames(int n, double frame = kFrame) {
    for (int i = 0; i < n; ++i) world.RunFrame(frame);
  }

  /// Live objects of a name, in creation order.
  std::vector<GameObject*> Live(const std::string& name) const {
    std::vector<GameObject*> out;
    for (GameObject* o : world.AllObjects()) {
      if (o->name == name && !o->IsDestroyed()) out.push_back(o);
    }
    return out;
  }

  /// A registered field or state of a component as its dump shows it (private ones too).
  static nlohmann::json Registered(const Component& c, const std::string& field) {
    const FieldInfo* f = c.type() ? c.type()->FindField(field) : nullptr;
    if (!f) {
      ADD_FAILURE() << "no registered field " << field;
      return nullptr;
    }
    return f->write(c);
  }
  float ShakeTime() const { return Registered(*shake, "shakeTime").get<float>(); }
  float ShakePower() const { return Registered(*shake, "shakePower").get<float>(); }
  float ShakeFade() const { return Registered(*shake, "shakeFadeTime").get<float>(); }

  World world;
  GameplayController* controller = nullptr;
  GameObject* playerObject = nullptr;
  Player* player = nullptr;
  BoxCollider2D* playerCollider = nullptr;
  GameObject* shieldObject = nullptr;
  BoxCollider2D* shieldCollider = nullptr;
  grapplinggun* hook = nullptr;
  CameraShakeController* shake = nullptr;
  GameObject* strangerObject = nullptr;
  BoxCollider2D* strangerCollider = nullptr;
};

}  // namespace tether::testing
