#pragma once
// A walking foe: it kills the character unless hit by a mega dash or the shield, which
// destroy it and leave its gift beside the character.
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"

namespace tether {

class Enemy final : public Component {
 public:
  /// The enemy that started most recently in the scene, also after it has been destroyed;
  /// the character's own contact rules spawn rewards through it.
  static Instance<Enemy> instance;

  TemplateRef gift;  ///< left behind, 5 units left of the character, when the enemy is beaten

  void Start() override;
  void OnTriggerEnter(Collider2D& other) override;

  /// Spawns the character's burst effect at the character and this enemy's gift beside it.
  void InstantiateGift();
};

}  // namespace tether
