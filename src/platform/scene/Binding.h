#pragma once
// A call bound in data: an operation of a component on a scene object, with an optional
// argument. Buttons and animation events hold lists of these.
//
// Scene JSON:  { "target": "GameplayController", "component": "GameplayController",
//                "operation": "PauseGame", "argument": 3 }
// "argument" is required exactly when the operation takes one.
#include <memory>
#include <string>

#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"

namespace tether {

class ComponentType;
class GameObject;
struct OperationInfo;

struct Binding {
  Ref<GameObject> target;
  std::string component;   ///< registered component type name
  std::string operation;   ///< registered operation of that type
  /// Null when the operation takes none (shared: bindings are copied with their widgets).
  std::shared_ptr<const nlohmann::json> argument;

  /// Calls the operation on the target's component; does nothing when the target or its
  /// component is gone (a button outliving what it controls is not an error).
  void Invoke() const;

  /// Checks a component/operation/argument triple from a data file; "" when it fits, else
  /// the reason. Shared with the animation controllers, which bind operations the same way.
  static std::string Check(std::string_view component, std::string_view operation, const nlohmann::json& argument);
  /// Calls `operation` on the component of type `component` of `object`, if there is one.
  static void InvokeOn(GameObject* object, std::string_view component, std::string_view operation,
                       const nlohmann::json& argument);
};

template <>
struct FieldCodec<Binding> {
  static constexpr const char* kTypeName = "binding {target, component, operation, argument}";
  static void Read(Binding& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const Binding& b);
};

}  // namespace tether
