#pragma once
// The big coin of the finish: it shuttles between two points once the fireflies start the
// finish, and caught by the character it is worth ten coins and slows time further.
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tether {

class FireFlies;

class BigCoin final : public Component {
 public:
  /// Added to the level's coin count when caught.
  static constexpr int kValue = 10;
  /// Time scale of the slow motion after the catch.
  static constexpr float kSlowMotionScale = 0.3f;
  /// Name of the scene object whose FireFlies starts the big coin's travel.
  static constexpr const char* kFireFliesObject = "FireFlies StartWall";

  Ref<GameObject> pointA;  ///< one end of the travel
  Ref<GameObject> pointB;  ///< the other end
  float speed = 0;         ///< world units per second
  TemplateRef explosion;   ///< burst spawned where the coin was caught

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider2D& other) override;

 private:
  friend struct Registration<BigCoin>;
  Sequence SlowMotion();

  Vec3 target{};             // a coin placed on neither end heads for the origin first
  Ref<FireFlies> fireFlies;  // found when the coin is created
};

}  // namespace tether
