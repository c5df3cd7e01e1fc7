#pragma once
// A coloured or sprite-textured rectangle filling its RectTransform; bars show part of it
// through fillAmount.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Math.h"

namespace tether {

enum class ImageFillMethod { Simple, Horizontal, Vertical };
template <>
struct EnumNames<ImageFillMethod> {
  static constexpr std::array<std::string_view, 3> names{"Simple", "Horizontal", "Vertical"};
};

class Image : public Component {
 public:
  std::string sprite;          ///< sprite or texture name in the texture store; "" = plain colour
  Color color{1, 1, 1, 1};     ///< multiplies the sprite
  ImageFillMethod fillMethod = ImageFillMethod::Simple;
  float fillAmount = 1;        ///< 0..1 of the rectangle shown (Horizontal, Vertical)
  bool fillFromEnd = false;    ///< fill from the right (or top) edge instead of the left (bottom)
  bool preserveAspect = false; ///< letterbox the sprite inside the rectangle instead of stretching it
  bool raycastTarget = false;  ///< blocks clicks to buttons under it
};

}  // namespace tether
