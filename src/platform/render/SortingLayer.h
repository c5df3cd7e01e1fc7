#pragma once
// A renderer's sorting layer: drawn back to front by value. Scenes name it ("Background",
// "Far", "Middle", "Default", "Foreground", "Effects") or give the number.
#include <array>
#include <string_view>

#include "platform/scene/FieldTypes.h"

namespace tether {

struct SortingLayer {
  int value = 0;
  constexpr SortingLayer() = default;
  constexpr SortingLayer(int v) : value(v) {}  // NOLINT: a number converts implicitly
  constexpr operator int() const { return value; }  // NOLINT

  struct Named {
    std::string_view name;
    int value;
  };
  static constexpr std::array<Named, 6> kNames{{{"Background", -3}, {"Far", -2}, {"Middle", -1},
                                                {"Default", 0}, {"Foreground", 1}, {"Effects", 2}}};
  /// False for an unknown name.
  static bool FromName(std::string_view name, int& out) {
    for (const Named& n : kNames) {
      if (n.name == name) { out = n.value; return true; }
    }
    return false;
  }
};

template <>
struct FieldCodec<SortingLayer> {
  static constexpr const char* kTypeName = "sorting layer (integer or Background | Far | Middle | Default | Foreground | Effects)";
  static void Read(SortingLayer& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(SortingLayer v);
};

}  // namespace tether
