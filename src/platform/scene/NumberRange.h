#pragma once
// The ranges numbers from data files must lie in, by kind of field. Every number a scene or template
// gives is finite and inside its field's range, so that nothing downstream (the transform hierarchy,
// Box2D) ever sees infinities or magnitudes its float arithmetic cannot carry. The bounds are far
// beyond any real level: a level is a few hundred metres long and its bodies weigh a few kilograms.
#include <string>

namespace tether {

struct NumberRange {
  float min = 0;
  float max = 0;
  const char* unit = "";  ///< shown in the error message, "" for plain numbers

  bool Contains(double v) const { return v >= min && v <= max; }  // false for NaN
  std::string Describe() const;
};

namespace numbers {
/// Any number a field does not narrow: speeds, forces, times, counts, tuning values.
inline constexpr NumberRange kAny{-1e6f, 1e6f, ""};
/// Object positions (local, relative to the parent), metres.
inline constexpr NumberRange kPosition{-1e5f, 1e5f, "metres"};
/// Object scale factors (negative mirrors).
inline constexpr NumberRange kScale{-1e3f, 1e3f, ""};
/// Rotations and joint angles, degrees.
inline constexpr NumberRange kAngle{-36000.0f, 36000.0f, "degrees"};
/// Collider sizes, radii and joint distances, metres.
inline constexpr NumberRange kLength{0.0f, 1e4f, "metres"};
/// Collider offsets, outline points and joint anchors relative to their object, metres.
inline constexpr NumberRange kLocalPoint{-1e4f, 1e4f, "metres"};
/// Body masses, kilograms.
inline constexpr NumberRange kMass{0.0f, 1e6f, "kg"};
/// Gravity scale (negative falls upwards).
inline constexpr NumberRange kGravityScale{-1e3f, 1e3f, ""};
/// Linear and angular drag, 1/s.
inline constexpr NumberRange kDrag{0.0f, 1e4f, "1/s"};
/// Friction, bounciness and damping ratios.
inline constexpr NumberRange kRatio{0.0f, 1e3f, ""};
/// Spring frequency, Hz.
inline constexpr NumberRange kFrequency{0.0f, 1e3f, "Hz"};
/// Motor speed, degrees per second.
inline constexpr NumberRange kAngularSpeed{-1e5f, 1e5f, "degrees/s"};
/// Motor torque, N·m.
inline constexpr NumberRange kTorque{0.0f, 1e6f, "N·m"};
}  // namespace numbers

inline std::string NumberRange::Describe() const {
  auto text = [](float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "from " + text(min) + " to " + text(max) + (*unit ? std::string(" ") + unit : std::string());
}

}  // namespace tether
