#pragma once
// An animator's data: named states, each a clip of keyframed property curves and timed
// events, and the triggers that switch to them. Read from assets/animations/<name>.json:
//
//   { "initial": "Idle",
//     "triggers": { "run": "Run", "idle": "Idle" },             // trigger name -> state
//     "states": {
//       "Idle": { "length": 1.2, "loop": true, "curves": [
//                   { "property": "scale", "interpolation": "smooth",
//                     "keys": [[0, [1, 1]], [0.6, [1.04, 0.96]], [1.2, [1, 1]]] } ] },
//       "Run":  { "length": 0.4, "loop": true, "next": null, "curves": [ ... ],
//                 "events": [ { "time": 0.2, "event": "Step" },
//                             { "time": 0.4, "component": "AudioSource", "operation": "Play" } ] } } }
//
// Curve properties (on the animator's object, or the child at "path"):
//   "position" [x, y(, z)] offset from the rest position · "scale" s or [sx, sy] times the
//   rest scale · "rotation" degrees added to the rest rotation · "active" true/false ·
//   "anchoredPosition" [x, y] and "sizeDelta" [w, h] of the RectTransform · "Component.field"
//   any registered number, boolean or number-list field, optionally one element of it with
//   ".x" ".y" ".z" or ".r" ".g" ".b" ".a" (e.g. "Image.color.a", "SpriteRenderer.color").
// "interpolation": "linear" (default), "smooth" or "step"; booleans always step.
// Events call a named event of the animator (bound per scene) or an operation of a component
// on the animated object (or its child at "path").
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tether {

class ComponentType;
struct FieldInfo;

enum class CurveProperty { Position, Scale, Rotation, Active, AnchoredPosition, SizeDelta, Field };
enum class Interpolation { Linear, Smooth, Step };

struct PropertyCurve {
  std::string path;                     ///< child path from the animated object, "" = itself
  CurveProperty property = CurveProperty::Position;
  std::string key;                      ///< the property as written, identifies the channel
  const ComponentType* component = nullptr;  ///< Field curves
  std::string field;                    ///< Field curves: the field name
  int element = -1;                     ///< Field curves: one element of a list, or -1
  int arity = 1;                        ///< numbers per key
  bool boolean = false;                 ///< true/false keys (1 and 0), always stepped
  Interpolation interpolation = Interpolation::Linear;
  std::vector<float> times;             ///< seconds, ascending
  std::vector<std::array<float, 4>> values;

  /// The value at time `t` (clamped to the first and last keys).
  std::array<float, 4> Sample(float t) const;
};

struct AnimationEvent {
  float time = 0;           ///< seconds into the state
  std::string event;        ///< a named event of the animator, or ""
  std::string path;         ///< the child holding the component, "" = the animated object
  std::string component, operation;
  nlohmann::json argument;
};

struct AnimationState {
  std::string name;
  float length = 0;         ///< seconds
  bool loop = false;
  std::string next;         ///< state entered when a non-looping state ends, "" = hold the last pose
  std::vector<PropertyCurve> curves;
  std::vector<AnimationEvent> events;  ///< sorted by time
};

class AnimatorController {
 public:
  std::string name;
  std::string initial;
  std::vector<AnimationState> states;
  std::map<std::string, std::string, std::less<>> triggers;  ///< trigger -> state

  const AnimationState* FindState(std::string_view state) const;
  /// The state a trigger leads to, or null when this controller does not know the trigger.
  const AnimationState* StateForTrigger(std::string_view trigger) const;

  /// Validates and builds a controller; throws std::invalid_argument saying what is wrong where.
  static std::shared_ptr<const AnimatorController> Parse(const std::string& name, const nlohmann::json& j);
  /// The controller assets/animations/<name>.json of the current world's assets (or one added
  /// with AddInMemory), parsed once. Throws std::invalid_argument when missing or bad.
  static std::shared_ptr<const AnimatorController> Load(const std::string& name);
  /// Registers a controller without a file (tests, tools); replaces any of that name.
  static void AddInMemory(const std::string& name, nlohmann::json body);
};

}  // namespace tether
