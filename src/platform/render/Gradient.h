#pragma once
// A colour ramp over 0..1 made of colour keys and alpha keys, blended linearly between keys
// and held beyond the first and last (trail colours).
#include <vector>

#include "platform/scene/FieldTypes.h"
#include "platform/core/Math.h"

namespace tether {

struct GradientColorKey {
  Color color;     ///< alpha ignored; alpha comes from the alpha keys
  float time = 0;  ///< 0..1
  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;  ///< 0..1
  bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
 public:
  /// White and opaque over the whole range.
  Gradient();
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  Color Evaluate(float time) const;

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

/// Scenes write {"colorKeys": [{"color": [r, g, b], "time": t}, ...],
///               "alphaKeys": [{"alpha": a, "time": t}, ...]}; either list may be left out.
template <>
struct FieldCodec<Gradient> {
  static constexpr const char* kTypeName = "gradient {colorKeys, alphaKeys}";
  static void Read(Gradient& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const Gradient& g);
};

}  // namespace tether
