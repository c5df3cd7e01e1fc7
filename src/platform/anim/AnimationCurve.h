#pragma once
// A curve of keys (time → value) with Hermite tangents between them, clamped before the first
// and after the last key: trail widths, wave profiles.
#include <vector>

#include "platform/scene/FieldTypes.h"

namespace tether {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   ///< slope arriving at the key (value per unit of time)
  float outTangent = 0;  ///< slope leaving the key
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

  /// Inserts a key in time order with smooth tangents (the slope through its neighbours);
  /// returns its index. The tangents of the neighbours are refreshed too.
  int AddKey(float time, float value);
  void AddKey(const Keyframe& key);

  /// The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  std::size_t length() const { return keys_.size(); }
  bool operator==(const AnimationCurve&) const = default;

 private:
  void Smooth(std::size_t i);
  std::vector<Keyframe> keys_;
};

/// Scenes write a curve as a list of keys, each [time, value] or [time, value, inTangent,
/// outTangent] or {"time", "value", "inTangent", "outTangent"}; [time, value] keys get smooth
/// tangents.
template <>
struct FieldCodec<AnimationCurve> {
  static constexpr const char* kTypeName = "curve: list of [time, value(, inTangent, outTangent)]";
  static void Read(AnimationCurve& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const AnimationCurve& c);
};

}  // namespace tether
