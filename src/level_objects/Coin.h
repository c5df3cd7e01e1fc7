#pragma once
// A coin worth one to the level's coin count; it bursts and goes when the character takes it.
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"

namespace tether {

class Coin final : public Component {
 public:
  /// Added to the level's coin count per coin.
  static constexpr int kValue = 1;

  TemplateRef effect;  ///< burst spawned where the coin was
  SoundRef sound;      ///< played once at the coin's position

  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
