#pragma once
// A side wall that turns the character to run and face right, and shows the opposite wall.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

class SpriteRenderer;

class RightCollider final : public Component {
 public:
  /// Name of the character's sprite object, looked up when the wall starts.
  static constexpr const char* kSpriteObject = "Sprite";

  Ref<SpriteRenderer> sr;  ///< the character's sprite renderer (found when the wall starts)
  Ref<GameObject> left;    ///< the opposite wall, shown on contact

  void Start() override;
  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
