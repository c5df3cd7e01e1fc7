#pragma once
// Layer names (from the project settings) to layer numbers and masks for physics queries.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tether {

class LayerMask {
 public:
  /// The bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  /// The layer number of a name, or -1 when the project has no such layer.
  static int NameToLayer(std::string_view name);
  /// The name of a layer number, or "" when it has none.
  static std::string LayerToName(int layer);
};

}  // namespace tether
