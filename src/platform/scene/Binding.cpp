/*
 * Calls component operations that data files pick by name. Reading a binding checks its names and
 * argument at once through Check, but leaves the target to a deferred callback, because the object
 * may not be built yet. Invoke later looks up the type and operation again by name and runs the
 * operation through InvokeOn, which quietly does nothing when a piece is missing. Errors therefore
 * belong to loading, not to the moment of the call.
 */
#include "platform/scene/Binding.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

// A null argument counts as no argument, so writing null for an operation that needs one is
// refused like leaving it out.
std::string Binding::Check(std::string_view component, std::string_view operation, const nlohmann::json& argument) {
  const ComponentType* type = TypeRegistry::Get().Find(component);
  if (!type) return "no component type named '" + std::string(component) + "'";
  const OperationInfo* op = type->FindOperation(operation);
  if (!op) return std::string(component) + " has no bindable operation '" + std::string(operation) + "'";
  if (!op->takesArgument) {
    if (!argument.is_null()) return std::string(component) + "." + std::string(operation) + " takes no argument";
    return {};
  }
  if (argument.is_null()) return std::string(component) + "." + std::string(operation) + " needs an argument";
  try {
    // Conversion errors arrive as exceptions; their text becomes part of the returned reason.
    op->checkArgument(argument);
  } catch (const std::exception& e) {
    return "bad argument for " + std::string(component) + "." + std::string(operation) + ": " + e.what();
  }
  return {};
}

void Binding::InvokeOn(GameObject* object, std::string_view component, std::string_view operation,
                       const nlohmann::json& argument) {
  if (!object || object->IsDestroyed()) return;
  const ComponentType* type = TypeRegistry::Get().Find(component);
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  if (!op) return;  // refused when the data was read; code-built bindings may be partial
  // Calls the first live component whose type is exactly this one. Returning straight after the
  // call also means the loop does not step on through a list the operation may have changed.
  for (const auto& c : object->components()) {
    if (c->type() == type && !c->IsDestroyed()) {
      op->invoke(*c, argument);
      return;
    }
  }
}

void Binding::Invoke() const {
  // Shared null value that stands for a missing argument, since InvokeOn takes a reference.
  static const nlohmann::json none;
  InvokeOn(target.Get(), component, operation, argument ? *argument : none);
}

void FieldCodec<Binding>::Read(Binding& out, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected a binding {\"target\", \"component\", \"operation\", \"argument\"}");
  for (const auto& [key, value] : j.items()) {
    if (key != "target" && key != "component" && key != "operation" && key != "argument" && key.rfind("//", 0) != 0) {
      ctx.Fail("unknown key '" + key + "' in a binding");
    }
  }
  if (!j.contains("component") || !j["component"].is_string()) ctx.Fail("a binding needs a \"component\" name");
  if (!j.contains("operation") || !j["operation"].is_string()) ctx.Fail("a binding needs an \"operation\" name");
  out.component = j["component"].get<std::string>();
  out.operation = j["operation"].get<std::string>();
  const nlohmann::json argument = j.contains("argument") ? j["argument"] : nlohmann::json();
  // An explicit null and an absent key both end as a null pointer, the form Invoke expects for no
  // argument.
  out.argument = argument.is_null() ? nullptr : std::make_shared<const nlohmann::json>(argument);
  if (const std::string error = Binding::Check(out.component, out.operation, argument); !error.empty()) {
    ctx.Fail(error);
  }
  if (!j.contains("target") || !j["target"].is_string()) ctx.Fail("a binding needs a \"target\" object name");
  const std::string component = out.component;
  // The callback runs after Read has returned and writes through a reference to out, so the
  // Binding must stay at the same address until references are resolved. The component name is
  // copied for the same reason.
  ctx.DeferReference(j["target"].get<std::string>(), [&out, component](GameObject* o) -> std::string {
    const ComponentType* type = TypeRegistry::Get().Find(component);
    for (const auto& c : o->components()) {
      if (c->type() == type) {
        out.target = o;
        return {};
      }
    }
    return "the object has no " + component + " component";
  });
}

nlohmann::json FieldCodec<Binding>::Write(const Binding& b) {
  nlohmann::json j = {{"target", codec_detail::ObjectName<GameObject>(b.target.Get())},
                      {"component", b.component},
                      {"operation", b.operation}};
  // Left out when unset, since Read accepts the key's absence for operations without an argument.
  if (b.argument) j["argument"] = *b.argument;
  return j;
}

}  // namespace tether
