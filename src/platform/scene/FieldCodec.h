/*
 * Converts between JSON values and C++ fields, with the FieldCodec specialisation picked at
 * compile time from the field's type. Read tests the kind of the JSON value and reports a mismatch
 * through LoadContext::Fail; since that never returns, the lines after a check may rely on it.
 * Object names cannot be resolved while the scene is being built, so those codecs register a
 * callback that fills the field later. ArgumentCodec covers operation arguments, where there is no
 * context, and throws std::invalid_argument instead.
 */
#pragma once
// How one field type reads from scene JSON and writes to the state dump.
// Add a specialisation of FieldCodec<T> beside a new field type (see Gradient, Curve).
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/FieldTypes.h"
#include "platform/scene/NumberRange.h"

namespace tether {

// A declaration is enough up to FindIn and ObjectName, whose bodies come after the include of
// GameObject.h near the end.
class GameObject;

/// What a field reader may ask of the loader. Fail() throws a DataError naming the file,
/// object, component and field being read.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // An override must throw or end the program. Readers go straight on to get<T>() or j[1] after a
  // failed check, so returning would break them.
  [[noreturn]] virtual void Fail(const std::string& what) = 0;
  /// Resolves an object name (or "Parent/Child" path) once the whole scene or template is
  /// built; `assign` returns an error text, or "" when the object fits.
  virtual void DeferReference(std::string name, std::function<std::string(GameObject*)> assign) = 0;
  // This and CheckSound return nothing, so an implementation can refuse a name only by failing.
  // The readers below call them with the name they have just stored.
  virtual void CheckTemplate(std::string_view name) = 0;
  virtual void CheckSound(std::string_view name) = 0;

  /// The range numbers read now must lie in: the field's own, or numbers::kAny.
  NumberRange numbers = numbers::kAny;
};

/// Narrows the number range for one field read.
class NumberRangeScope {
 public:
  // Remembers the range that was in force, so scopes can nest. The destructor puts it back even
  // when Fail throws in between.
  NumberRangeScope(LoadContext& ctx, const NumberRange& range) : ctx_(ctx), saved_(ctx.numbers) { ctx.numbers = range; }
  ~NumberRangeScope() { ctx_.numbers = saved_; }
  // A copy would restore the saved range a second time, possibly after another scope had set its
  // own.
  NumberRangeScope(const NumberRangeScope&) = delete;
  NumberRangeScope& operator=(const NumberRangeScope&) = delete;

 private:
  // Held by reference, so the context must outlive the scope.
  LoadContext& ctx_;
  NumberRange saved_;
};

namespace codec_detail {
inline std::string TypeOf(const nlohmann::json& j) { return j.type_name(); }
/// A number in the context's range (finite, so it fits a float).
inline float ReadFloat(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, found " + TypeOf(j));
  const double v = j.get<double>();
  // The check is made on the double, before the cast: 1e300 is a valid double but lies beyond
  // float's maximum of about 3.4e38, and converting such a value is undefined.
  if (!ctx.numbers.Contains(v)) ctx.Fail("expected a number " + ctx.numbers.Describe() + ", found " + j.dump());
  return static_cast<float>(v);
}
// Declared ahead for the Write functions of reference types; the body needs the full GameObject.
template <class T>
nlohmann::json ObjectName(const T* target);
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
  static void Read(bool& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false, found " + codec_detail::TypeOf(j));
    out = j.get<bool>();
  }
  static nlohmann::json Write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
  static void Read(int& out, const nlohmann::json& j, LoadContext& ctx) {
    // A number written with a fraction is refused, even 1.0, because the parser stores it as
    // floating point.
    if (!j.is_number_integer()) ctx.Fail("expected an integer, found " + codec_detail::TypeOf(j));
    // Read at 64 bits so that the limits can be tested before narrowing: 3000000000 arrives intact
    // here and is then refused, as int ends at 2147483647.
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ctx.Fail("integer out of range");
    out = static_cast<int>(v);
  }
  static nlohmann::json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
  // Whole numbers are accepted too, so 3 reads as 3.0.
  static void Read(float& out, const nlohmann::json& j, LoadContext& ctx) { out = codec_detail::ReadFloat(j, ctx); }
  static nlohmann::json Write(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string, found " + codec_detail::TypeOf(j));
    out = j.get<std::string>();
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static void Read(Vec2& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2) ctx.Fail("expected [x, y]");
    // The context's range applies to x and y separately, not to the length of the vector.
    out = {codec_detail::ReadFloat(j[0], ctx), codec_detail::ReadFloat(j[1], ctx)};
  }
  static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static void Read(Vec3& out, const nlohmann::json& j, LoadContext& ctx) {
    // With two elements z becomes 0. The size has to be checked first, as indexing a const JSON
    // array past its end is undefined.
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) ctx.Fail("expected [x, y] or [x, y, z]");
    out = {codec_detail::ReadFloat(j[0], ctx), codec_detail::ReadFloat(j[1], ctx),
           j.size() == 3 ? codec_detail::ReadFloat(j[2], ctx) : 0.0f};
  }
  static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
};

/// Colours read as [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void Read(Color& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(Color c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<TemplateRef> {
  static void Read(TemplateRef& out, const nlohmann::json& j, LoadContext& ctx) {
    // Null clears the reference, and Write gives null for an empty one, so "no template" survives
    // a round trip. SoundRef follows the same pattern.
    if (j.is_null()) { out = {}; return; }
    if (!j.is_string()) ctx.Fail("expected a template name, found " + codec_detail::TypeOf(j));
    out.name = j.get<std::string>();
    ctx.CheckTemplate(out.name);
  }
  static nlohmann::json Write(const TemplateRef& v) { return v.empty() ? nlohmann::json() : nlohmann::json(v.name); }
};

template <>
struct FieldCodec<SoundRef> {
  static void Read(SoundRef& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) { out = {}; return; }
    if (!j.is_string()) ctx.Fail("expected a sound name, found " + codec_detail::TypeOf(j));
    out.name = j.get<std::string>();
    ctx.CheckSound(out.name);
  }
  static nlohmann::json Write(const SoundRef& v) { return v.empty() ? nlohmann::json() : nlohmann::json(v.name); }
};

// An enumerator's value is its position in EnumNames<E>::names, so the enum must count up from 0
// without gaps, in the order of that list. The third name, for example, reads as the value 2.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
      const auto& names = EnumNames<E>::names;
      for (std::size_t i = 0; i < names.size(); ++i) {
        // The match is exact, including upper and lower case.
        if (j.get<std::string>() == names[i]) { out = static_cast<E>(i); return; }
      }
    }
    // Reached by unknown names and by values that are not strings; both get the full list of
    // choices.
    std::string allowed;
    for (auto n : EnumNames<E>::names) allowed += (allowed.empty() ? "" : ", ") + std::string(n);
    ctx.Fail("expected one of " + allowed);
  }
  static nlohmann::json Write(E v) {
    const auto i = static_cast<std::size_t>(v);
    // A value without a name is dumped as its number, which Read would not take back. A negative
    // value turns into a huge index, fails the bound and is cast back to its own number.
    return i < EnumNames<E>::names.size() ? nlohmann::json(EnumNames<E>::names[i]) : nlohmann::json(static_cast<int>(i));
  }
};

/// References read as an object name (or "Parent/Child") inside the same scene or template;
/// a component reference takes that object's component of the field's type.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    // Null clears the reference at once, with nothing deferred.
    if (j.is_null()) { out = nullptr; return; }
    if (!j.is_string()) ctx.Fail("expected an object name, found " + codec_detail::TypeOf(j));
    // The callback outlives this call and holds a reference to out, so the field must not move or
    // be destroyed before the loader resolves names.
    ctx.DeferReference(j.get<std::string>(), [&out](GameObject* o) -> std::string {
      if constexpr (std::is_same_v<T, GameObject>) {
        out = o;
        return {};
      } else {
        T* c = FindIn<T>(o);
        // Reported as returned text, not through ctx, because by then the context no longer stands
        // at this field.
        if (!c) return "the object has no component of the field's type";
        out = c;
        return {};
      }
    });
  }
  static nlohmann::json Write(const Ref<T>& v) { return codec_detail::ObjectName<T>(v.Get()); }

  template <class U>
  static U* FindIn(GameObject* o);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list, found " + codec_detail::TypeOf(j));
    out.clear();
    // The list gets its final size before any element is read. Elements such as Ref and Binding
    // hand their own address to deferred callbacks, and growing the vector step by step would move
    // them. The clear beforehand makes them start from default values instead of keeping old
    // contents.
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      // std::vector<bool> packs its elements and yields proxies, which cannot bind to the bool&
      // that Read takes, so the value goes through a local.
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        FieldCodec<bool>::Read(b, j[i], ctx);
        out[i] = b;
      } else {
        FieldCodec<T>::Read(out[i], j[i], ctx);
      }
    }
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
};

/// Arguments of bound operations (buttons, animation events).
template <class A>
struct ArgumentCodec {
  static A Convert(const nlohmann::json& j) {
    // bool must be tested before the integral branch, since it is an integral type itself and
    // would otherwise ask for an integer.
    if constexpr (std::is_same_v<A, bool>) {
      if (!j.is_boolean()) throw std::invalid_argument("expected true or false");
      return j.get<bool>();
    } else if constexpr (std::is_integral_v<A>) {
      if (!j.is_number_integer()) throw std::invalid_argument("expected an integer");
      return j.get<A>();
    } else if constexpr (std::is_floating_point_v<A>) {
      if (!j.is_number()) throw std::invalid_argument("expected a number");
      // There is no field here to supply a range, so the general one applies.
      if (!numbers::kAny.Contains(j.get<double>())) {
        throw std::invalid_argument("expected a number " + numbers::kAny.Describe());
      }
      return static_cast<A>(j.get<double>());
    } else if constexpr (std::is_same_v<A, std::string>) {
      if (!j.is_string()) throw std::invalid_argument("expected a string");
      return j.get<std::string>();
    } else {
      // The condition depends on A, so it fires only when this branch is instantiated; a plain
      // false could be rejected by the compiler for every A.
      static_assert(sizeof(A) == 0, "unsupported operation argument type");
    }
  }
};

namespace codec_detail {
// These traits let FieldTypeName recognise Ref<T> and std::vector<T>. The general template says
// false, the partial specialisation says true, and ListItem also exposes the element type.
template <class T> struct RefTarget : std::false_type {};
template <class T> struct RefTarget<Ref<T>> : std::true_type {};
template <class T> struct ListItem : std::false_type {};
template <class T> struct ListItem<std::vector<T>> : std::true_type { using Item = T; };
}  // namespace codec_detail

/// What scene data writes for a field of type T, in words, for the key reference. A codec of
/// its own type may say it with `static constexpr const char* kTypeName`.
template <class T>
std::string FieldTypeName() {
  // Lists recurse on their element type, so a vector of vectors of int becomes "list of list of
  // integer". A codec's own kTypeName is consulted after the built-in cases, and "object" is what
  // remains.
  if constexpr (std::is_same_v<T, bool>) return "true | false";
  else if constexpr (std::is_same_v<T, int>) return "integer";
  else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return "number";
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, Vec2>) return "[x, y]";
  else if constexpr (std::is_same_v<T, Vec3>) return "[x, y, z]";
  else if constexpr (std::is_same_v<T, Color>) return "colour [r, g, b, a]";
  else if constexpr (std::is_same_v<T, TemplateRef>) return "template name";
  else if constexpr (std::is_same_v<T, SoundRef>) return "sound name";
  else if constexpr (std::is_enum_v<T>) {
    std::string names;
    // Joins the names with bars, giving for instance "A | B | C".
    for (auto n : EnumNames<T>::names) names += (names.empty() ? "" : " | ") + std::string(n);
    return names;
  } else if constexpr (codec_detail::RefTarget<T>::value) return "object name";
  else if constexpr (codec_detail::ListItem<T>::value) return "list of " + FieldTypeName<typename codec_detail::ListItem<T>::Item>();
  else if constexpr (requires { FieldCodec<T>::kTypeName; }) return FieldCodec<T>::kTypeName;
  else return "object";
}

}  // namespace tether

#include "platform/core/GameObject.h"

namespace tether {
// Defined here because the call needs the complete GameObject. The object must not be null.
template <class T>
template <class U>
U* FieldCodec<Ref<T>>::FindIn(GameObject* o) {
  return o->GetComponent<U>();
}
// Writes the bare name, not a "Parent/Child" path. A null target, or a component without an
// object, becomes JSON null.
template <class T>
nlohmann::json codec_detail::ObjectName(const T* target) {
  if (!target) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return target->name;
  } else {
    // The cast requires T to be a complete type derived from Component wherever this is
    // instantiated.
    const GameObject* o = static_cast<const Component*>(target)->gameObject();
    return o ? nlohmann::json(o->name) : nlohmann::json();
  }
}
}  // namespace tether
