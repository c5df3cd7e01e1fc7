// The scene keys of the level objects, as level files use them.
#include <map>
#include <set>
#include <string>

#include "level_objects/Cannon.h"
#include "level_objects/Hammer.h"
#include "unit/level_objects/LevelObjectFixture.h"

namespace tether::testing {
namespace {

// Compares whole sets, so a key that is missing, renamed or added without a change here fails. An
// empty set still demands that the class is registered. Anyone changing a loadable field must
// update its row, since level files refer to these names.
TEST(LevelObjectRegistrationTest, EveryClassTakesExactlyItsSceneKeys) {
  const std::map<std::string, std::set<std::string>> expected = {
      {"Spike", {}},
      {"Chain", {}},
      {"FSpike", {"speed"}},
      {"Bullet", {"speed"}},
      {"BulletUp", {"speed"}},
      {"Cannon", {"Bullet", "shootPoint", "fireRate", "canFire"}},
      {"CannonUp", {"Bullet", "shootPoint", "fireRate", "canFire"}},
      {"CircleBlade", {"speed", "Xspeed", "pointA", "pointB"}},
      {"Hammer", {"minZ", "maxZ", "rotateSpeed"}},
      {"Enemy", {"gift"}},
      {"Coin", {"effect", "sound"}},
      {"Energy", {"manaBar", "sound"}},
      {"WallDetect", {"firefly", "detected", "fireflyOffset"}},
      {"FireFlies", {"startBigCoinMovement", "bigCoin", "endGround", "endGroundOffset", "timer", "perfectPanel",
                     "dashHintDelay"}},
      {"BigCoin", {"pointA", "pointB", "speed", "explosion"}},
      {"WallEnd", {}},
      {"EndGround", {}},
      {"LeftCollider", {"sr", "right"}},
      {"RightCollider", {"sr", "left"}},
  };
  for (const auto& [name, keys] : expected) {
    const ComponentType* type = TypeRegistry::Get().Find(name);
    // An assertion, not an expectation, because the type is dereferenced just below.
    ASSERT_NE(type, nullptr) << name << " is not registered";
    std::set<std::string> loadable;
    for (const auto& f : type->fields) {
      // Registered fields that are not loadable are passed over; they are not keys a level file
      // may set.
      if (f.loadable) loadable.insert(f.name);
    }
    EXPECT_EQ(loadable, keys) << name;
  }
  // Find is used unchecked here because the loop has already asserted that FireFlies is
  // registered.
  EXPECT_NE(TypeRegistry::Get().Find("FireFlies")->FindOperation("PerfectPanelCreation"), nullptr);
}

using LevelObjectDataTest = LevelObjectFixture;

TEST_F(LevelObjectDataTest, TemplatesSetFieldsByTheirKeysAndKeepTheDefaultsOfTheRest) {
  // Only maxZ is given, so minZ and rotateSpeed below must show the defaults of Hammer. The whole
  // number 70 must also load into a float field.
  world.assets().AddTemplate("Swinging Hammer", {
      {"name", "Swinging Hammer"},
      {"components", {{{"type", "Hammer"}, {"maxZ", 70}}}},
  });
  // The two names resolve differently: Bullet keeps the name of a template, while shootPoint
  // becomes a reference to an object, here the child declared in the same template.
  world.assets().AddTemplate("Turret", {
      {"name", "Turret"},
      {"components", {{{"type", "Cannon"}, {"Bullet", "Shot"}, {"shootPoint", "Muzzle"}, {"fireRate", 1.5}}}},
      {"children", {{{"name", "Muzzle"}, {"position", {0, 2}}}}},
  });
  auto* hammer = world.Instantiate("Swinging Hammer", {0, 0, 0})->GetComponent<Hammer>();
  ASSERT_NE(hammer, nullptr);
  EXPECT_FLOAT_EQ(hammer->maxZ, 70);
  EXPECT_FLOAT_EQ(hammer->minZ, -50);
  EXPECT_FLOAT_EQ(hammer->rotateSpeed, 5);

  GameObject* turret = world.Instantiate("Turret", {4, 0, 0});
  auto* cannon = turret->GetComponent<Cannon>();
  ASSERT_NE(cannon, nullptr);
  EXPECT_EQ(cannon->Bullet.name, "Shot");
  // Compared with the child of this very copy, so a reference to some other object named Muzzle
  // would fail.
  EXPECT_TRUE(cannon->shootPoint == turret->FindChild("Muzzle"));
  EXPECT_FLOAT_EQ(cannon->fireRate, 1.5f);
  EXPECT_FLOAT_EQ(cannon->canFire, 0);
}

}  // namespace
}  // namespace tether::testing
