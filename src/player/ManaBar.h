#pragma once
// The HUD's dash-energy bar: it owns the energy, refills it, draws it as a cropped scrolling
// texture with an end marker, and takes a running dash's cost.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/Mana.h"

namespace tether {

template <class C>
struct Registration;

class Player;
class RawImage;
class RectTransform;

class ManaBar final : public Component {
 public:
  Mana mana;           ///< the energy (orbs add to it directly)
  Ref<Player> player;  ///< the character whose dash spends the energy

  void Awake() override;
  void Update() override;

  /// Texture scroll speed, texture widths per second of scaled time.
  static constexpr float kScrollPerSecond = 0.2f;

 private:
  friend struct Registration<ManaBar>;
  float barMaskWidth = 0;  ///< full width of the mask, UI units
  Ref<RectTransform> barMaskRectTransform;  ///< child "barMask": crops the bar
  Ref<RectTransform> edgeRectTransform;     ///< child "edge": the moving end marker
  Ref<RawImage> barRawImage;                ///< child "barMask/bar": the scrolling texture
};

}  // namespace tether
