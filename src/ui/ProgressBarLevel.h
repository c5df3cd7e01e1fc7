#pragma once
// The level progress bar: a slider showing how far the character has come from where it was
// when the bar started toward the level's end line.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class Slider;

class ProgressBarLevel final : public Component {
 public:
  Ref<GameObject> player;   ///< the character
  Ref<GameObject> endLine;  ///< the end of the level
  Ref<Slider> slider;       ///< the bar (its range is the scene's; the share fills it)

  void Start() override;
  void Update() override;

 private:
  friend struct Registration<ProgressBarLevel>;
  float maxDistance = 0;  ///< world units from the character to the end line at the start
};

}  // namespace tether
