#pragma once
// Easing curves of the tweens: each maps progress 0..1 to eased progress, exactly 0 at 0 and
// exactly 1 at 1 (Back and Elastic overshoot in between).
#include <array>
#include <string_view>

#include "platform/scene/FieldTypes.h"

namespace tether {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic,
  OutBounce,
};
template <>
struct EnumNames<Ease> {
  static constexpr std::array<std::string_view, 16> names{
      "Linear",  "InQuad",  "OutQuad",   "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic", "InSine",
      "OutSine", "InOutSine", "InBack", "OutBack",   "InOutBack", "InElastic", "OutElastic", "OutBounce"};
};

/// The tweening default: starts fast and settles, which reads well for sliding panels.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for `t` in 0..1 (clamped).
float Evaluate(Ease ease, float t);

}  // namespace tether
