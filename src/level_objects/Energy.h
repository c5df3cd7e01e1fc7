#pragma once
// An energy orb that tops up the dash-energy bar when the character takes it.
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"

namespace tether {

class ManaBar;

class Energy final : public Component {
 public:
  /// Energy added per orb; the bar clamps the sum to 0..100 on its next update.
  static constexpr float kEnergy = 30;

  Ref<ManaBar> manaBar;  ///< the bar whose energy is raised
  SoundRef sound;        ///< played once at the orb's position

  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
