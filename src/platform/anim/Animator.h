#pragma once
// Plays an AnimatorController on its object: named triggers switch states, each state's curves
// pose the object and its children, and its events call bound operations at their times.
// Runs on scaled game time unless `unscaledTime` is set (scene transitions play in slow
// motion and while paused).
// Leaving a state puts back the rest values of what it animated, so poses never pile up.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Binding.h"
#include "platform/core/Component.h"
#include "platform/scene/FieldCodec.h"

namespace tether {

/// A controller asset named in a scene, validated when the scene is read.
struct AnimatorControllerRef {
  std::string name;
  std::shared_ptr<const AnimatorController> controller;
};
template <>
struct FieldCodec<AnimatorControllerRef> {
  static constexpr const char* kTypeName = "animation controller name";
  static void Read(AnimatorControllerRef& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const AnimatorControllerRef& v) { return v.name.empty() ? nlohmann::json() : nlohmann::json(v.name); }
};

/// What a named animation event calls in this scene.
struct AnimatorEventBinding {
  std::string event;
  Binding call;
};
template <>
struct FieldCodec<AnimatorEventBinding> {
  static constexpr const char* kTypeName = "animation event {event, target, component, operation, argument}";
  static void Read(AnimatorEventBinding& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const AnimatorEventBinding& v);
};

class Animator : public Component {
 public:
  AnimatorControllerRef controller;
  bool unscaledTime = false;               ///< advance on real time instead of game time
  float speed = 1;                         ///< playback rate
  std::vector<AnimatorEventBinding> events;

  /// Switches to the trigger's state. A trigger for the looping state already playing changes
  /// nothing; one for a one-shot state replays it. Unknown triggers are ignored.
  void SetTrigger(const std::string& trigger);
  /// Switches to a state by name (restarting it).
  void Play(const std::string& state);
  /// The playing state's name, "" before the first frame or without a controller.
  std::string currentState() const { return state_ ? state_->name : std::string(); }
  float stateTime() const { return time_; }  ///< seconds into the playing state
  std::string lastTrigger;                   ///< run-time, for the dump

  void Start() override { EnsureStarted(); }
  void Update() override;

 private:
  struct Channel {
    Ref<GameObject> target;
    const PropertyCurve* curve = nullptr;  // the first curve that named it: its kind and shape
    Ref<Component> component;               // Field, AnchoredPosition, SizeDelta
    bool usable = false;
    Vec3 restVector{};
    float restFloat = 0;
    bool restActive = true;
    const FieldInfo* field = nullptr;  // Field: resolved when binding
    bool direct = false;                // Field: written as numbers, restNumbers holds the rest value
    int restCount = 0;
    std::array<float, 4> restNumbers{};
    nlohmann::json restJson;
    nlohmann::json scratch;  // the value written through JSON, kept so that writes allocate once
  };
  void WriteThroughJson(Channel& c, const PropertyCurve& curve, const std::array<float, 4>& v);
  void EnsureStarted();
  void Bind();
  void Enter(const AnimationState& state, int hops = 0);
  void Advance(float dt);
  void ApplyPose();
  void Write(Channel& c, const PropertyCurve& curve, const std::array<float, 4>& v);
  void Restore(Channel& c);
  bool FireEvents(float after, float upTo);  // false when an event switched the state

  bool started_ = false;
  const AnimationState* state_ = nullptr;
  float time_ = 0;
  std::uint64_t generation_ = 0;
  std::vector<Channel> channels_;
  std::vector<std::vector<int>> curveChannels_;  // state index -> curve index -> channel
};

}  // namespace tether
