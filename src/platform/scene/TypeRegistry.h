#pragma once
// One registration per component type: its scene name, how to create it, its fields (name,
// codec, default) and the operations that buttons and animation events may call. The scene
// loader, the validator and the state dump all read this one table.
//
//   // in Spike.cpp
//   TETHER_REGISTER(Spike, "Spike",
//       .About("Deadly to the touch; give the object a trigger collider.")
//       .Field("damage", &Spike::damage)        // scene key "damage", a float
//       .Doc("lives taken per touch")          // what the key means, with its unit
//       .Operation("Explode", &Spike::Explode)); // bindable: buttons, animation events
//
// The key reference (`tetherline --list-components`, docs/scene-keys.md) prints the notes.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/scene/FieldCodec.h"

namespace tether {

class Component;
class LoadContext;
template <class C>
struct Registration;

struct FieldInfo {
  std::string name;
  bool loadable = true;  ///< false: run-time state, shown in the dump only
  std::string typeName;  ///< what scene data writes, for the key reference (FieldTypeName)
  std::string doc;       ///< what the key means and its unit, for the key reference
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
  /// Fields that are a number, true/false, [x, y], [x, y, z] or a colour, as up to four numbers
  /// without going through JSON (animation curves write them every frame). `getNumbers` returns
  /// how many it gave. `setNumbers` takes what `read` would take as a list of `count` numbers
  /// (true/false as >= 0.5) and refuses (false, field untouched) a count that does not fit or a
  /// number outside the field's range: `read` says why. Null for fields of other types.
  std::function<int(const Component&, std::array<float, 4>&)> getNumbers;
  std::function<bool(Component&, const std::array<float, 4>&, int count)> setNumbers;
};

namespace field_numbers {
/// How a number-shaped field type reads from and writes to four floats; `Settable` is false
/// for the rest.
template <class T>
struct Access {
  static constexpr bool Settable = false;
};
template <>
struct Access<float> {
  static constexpr bool Settable = true;
  static int Get(float f, std::array<float, 4>& out) { out[0] = f; return 1; }
  static bool Set(float& f, const std::array<float, 4>& v, int count, const NumberRange& range) {
    if (count != 1 || !range.Contains(v[0])) return false;
    f = v[0];
    return true;
  }
};
template <>
struct Access<bool> {
  static constexpr bool Settable = true;
  static int Get(bool b, std::array<float, 4>& out) { out[0] = b ? 1.0f : 0.0f; return 1; }
  static bool Set(bool& b, const std::array<float, 4>& v, int count, const NumberRange&) {
    if (count != 1) return false;
    b = v[0] >= 0.5f;
    return true;
  }
};
template <>
struct Access<Vec2> {
  static constexpr bool Settable = true;
  static int Get(Vec2 p, std::array<float, 4>& out) { out[0] = p.x; out[1] = p.y; return 2; }
  static bool Set(Vec2& p, const std::array<float, 4>& v, int count, const NumberRange& range) {
    if (count != 2 || !range.Contains(v[0]) || !range.Contains(v[1])) return false;
    p = {v[0], v[1]};
    return true;
  }
};
template <>
struct Access<Vec3> {
  static constexpr bool Settable = true;
  static int Get(Vec3 p, std::array<float, 4>& out) { out[0] = p.x; out[1] = p.y; out[2] = p.z; return 3; }
  static bool Set(Vec3& p, const std::array<float, 4>& v, int count, const NumberRange& range) {
    if ((count != 2 && count != 3) || !range.Contains(v[0]) || !range.Contains(v[1])) return false;
    if (count == 3 && !range.Contains(v[2])) return false;
    p = {v[0], v[1], count == 3 ? v[2] : 0.0f};
    return true;
  }
};
template <>
struct Access<Color> {
  static constexpr bool Settable = true;
  static int Get(Color c, std::array<float, 4>& out) { out = {c.r, c.g, c.b, c.a}; return 4; }
  static bool Set(Color& c, const std::array<float, 4>& v, int count, const NumberRange& range) {
    if (count != 3 && count != 4) return false;
    for (int i = 0; i < count; ++i) {
      if (!range.Contains(v[static_cast<std::size_t>(i)])) return false;
    }
    c = {v[0], v[1], v[2], count == 4 ? v[3] : 1.0f};
    return true;
  }
};
}  // namespace field_numbers

struct OperationInfo {
  std::string name;
  bool takesArgument = false;
  std::string argumentType;  ///< for the key reference
  std::string doc;           ///< what it does, for the key reference
  /// Checks an argument from a data file; throws std::invalid_argument when it does not fit.
  std::function<void(const nlohmann::json&)> checkArgument;
  std::function<void(Component&, const nlohmann::json&)> invoke;
};

class ComponentType {
 public:
  std::string name;
  std::string about;  ///< how scene data uses the type, for the key reference
  std::type_index typeId = typeid(void);
  std::function<std::shared_ptr<Component>()> factory;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  std::shared_ptr<Component> Create() const;
  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view op) const;

  /// Notes the frame hooks that class C leaves as Component has them: a component made by
  /// Create is never put in the world's lists for those, rather than being called once to learn it.
  template <class C>
  void LearnIdleHooks() {
    using Hook = void (Component::*)();
    idleHooks = 0;
    if constexpr (std::is_same_v<decltype(&C::FixedUpdate), Hook>) idleHooks |= Component::kIdleFixedUpdate;
    if constexpr (std::is_same_v<decltype(&C::Update), Hook>) idleHooks |= Component::kIdleUpdate;
    if constexpr (std::is_same_v<decltype(&C::LateUpdate), Hook>) idleHooks |= Component::kIdleLateUpdate;
  }

 private:
  std::uint8_t idleHooks = 0;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  ComponentType& Add(std::string name, std::type_index id, std::function<std::shared_ptr<Component>()> factory);
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* FindByTypeId(std::type_index id) const;
  std::vector<const ComponentType*> All() const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, ComponentType*> byId_;
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  /// A note on the type for the key reference: where it goes, what it needs beside it.
  TypeBuilder& About(const char* text) {
    type_.about = text;
    return *this;
  }
  /// A note on the field or operation registered just before: its meaning and unit.
  TypeBuilder& Doc(const char* text) {
    if (lastIsOperation_ && !type_.operations.empty()) {
      type_.operations.back().doc = text;
    } else if (!lastIsOperation_ && !type_.fields.empty()) {
      type_.fields.back().doc = text;
    }
    return *this;
  }

  /// A scene-set field (also dumped).
  template <class T>
  TypeBuilder& Field(const char* name, T C::*member) { Add(name, member, true, numbers::kAny); return *this; }
  /// A scene-set field whose numbers lie in `range` (see NumberRange.h).
  template <class T>
  TypeBuilder& Field(const char* name, T C::*member, const NumberRange& range) {
    Add(name, member, true, range);
    return *this;
  }
  /// Run-time state, written by code only: dumped, not loadable.
  template <class T>
  TypeBuilder& State(const char* name, T C::*member) { Add(name, member, false, numbers::kAny); return *this; }
  /// Dump-only value computed from the component.
  template <class F>
  TypeBuilder& StateFn(const char* name, F fn) {
    type_.fields.push_back({name, false, "", "", nullptr,
                            [fn](const Component& c) { return nlohmann::json(fn(static_cast<const C&>(c))); }});
    lastIsOperation_ = false;
    return *this;
  }

  TypeBuilder& Operation(const char* name, void (C::*fn)()) {
    type_.operations.push_back({name, false, "", "", [](const nlohmann::json&) {},
                                [fn](Component& c, const nlohmann::json&) { (static_cast<C&>(c).*fn)(); }});
    lastIsOperation_ = true;
    return *this;
  }
  template <class A>
  TypeBuilder& Operation(const char* name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    type_.operations.push_back(
        {name, true, FieldTypeName<Arg>(), "", [](const nlohmann::json& j) { (void)ArgumentCodec<Arg>::Convert(j); },
         [fn](Component& c, const nlohmann::json& j) { (static_cast<C&>(c).*fn)(ArgumentCodec<Arg>::Convert(j)); }});
    lastIsOperation_ = true;
    return *this;
  }

 private:
  template <class T>
  void Add(const char* name, T C::*member, bool loadable, NumberRange range) {
    FieldInfo f;
    f.name = name;
    f.loadable = loadable;
    f.typeName = FieldTypeName<T>();
    if (loadable) {
      f.read = [member, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
        const NumberRangeScope scope(ctx, range);
        FieldCodec<T>::Read(static_cast<C&>(c).*member, j, ctx);
      };
    }
    f.write = [member](const Component& c) { return FieldCodec<T>::Write(static_cast<const C&>(c).*member); };
    if constexpr (field_numbers::Access<T>::Settable) {
      f.getNumbers = [member](const Component& c, std::array<float, 4>& out) {
        return field_numbers::Access<T>::Get(static_cast<const C&>(c).*member, out);
      };
      if (loadable) {
        f.setNumbers = [member, range](Component& c, const std::array<float, 4>& v, int count) {
          return field_numbers::Access<T>::Set(static_cast<C&>(c).*member, v, count, range);
        };
      }
    }
    type_.fields.push_back(std::move(f));
    lastIsOperation_ = false;
  }
  ComponentType& type_;
  bool lastIsOperation_ = false;
};

template <class C>
TypeBuilder<C> RegisterComponent(const char* name) {
  ComponentType& type = TypeRegistry::Get().Add(name, typeid(C), [] { return std::make_shared<C>(); });
  type.LearnIdleHooks<C>();
  return TypeBuilder<C>(type);
}

}  // namespace tether

/// Registers a component type once, in its .cpp, inside namespace tether. A class whose
/// private fields are registered names `friend struct Registration<Class>;`.
#define TETHER_REGISTER(Class, Name, ...)                                                  \
  template <>                                                                              \
  struct Registration<Class> {                                                             \
    static inline const bool done = (::tether::RegisterComponent<Class>(Name) __VA_ARGS__, true); \
  };                                                                                       \
  static_assert(sizeof(Registration<Class>) > 0)
