#pragma once
// The field types that components hold and scene data sets, without the JSON codecs that read
// them: component headers include this; the codecs (FieldCodec.h, TypeRegistry.h) are included
// only by the .cpp files that register components. A type of a concern declares its own codec
// here-style: `template <> struct FieldCodec<T> { static void Read(...); static nlohmann::json
// Write(...); };` with the bodies in its .cpp.
#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tether {

class LoadContext;

/// A reusable object file under assets/templates, referenced by name.
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

/// A synthesised sound under assets/sounds, referenced by name.
struct SoundRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const SoundRef&) const = default;
};

/// Enum names for scene files: specialise with a static `names` array in enum order.
template <class E>
struct EnumNames;

/// How a field type reads from scene JSON and writes to the state dump (FieldCodec.h).
template <class T, class = void>
struct FieldCodec;

}  // namespace tether
