#pragma once
// A line (or lines) of text inside its RectTransform, drawn with the game's font.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Math.h"

namespace tether {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<std::string_view, 9> names{"UpperLeft",   "UpperCenter",  "UpperRight",
                                                         "MiddleLeft",  "MiddleCenter", "MiddleRight",
                                                         "LowerLeft",   "LowerCenter",  "LowerRight"};
};

class Text : public Component {
 public:
  std::string text;                          ///< UTF-8; "\n" breaks lines
  float fontSize = 36;                       ///< glyph height in canvas units
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;                          ///< break lines that are wider than the rectangle
  /// Strings the game may put in this text later (a banner's titles): their glyphs are made and
  /// laid out as the scene loads, so that the frame that shows one does not. Not scene data.
  std::vector<std::string> laterTexts;

  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace tether
