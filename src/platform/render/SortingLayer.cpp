/*
 * Converts a sorting layer between its JSON form and its number: reading takes a whole number or a
 * known name, writing prefers the name.
 */
#include "platform/render/SortingLayer.h"

#include "platform/scene/FieldCodec.h"

namespace tether {

void FieldCodec<SortingLayer>::Read(SortingLayer& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_number_integer()) { out = j.get<int>(); return; }
  if (j.is_string() && SortingLayer::FromName(j.get<std::string>(), out.value)) return;
  ctx.Fail("expected a sorting layer number or one of Background, Far, Middle, Default, Foreground, Effects");
}

nlohmann::json FieldCodec<SortingLayer>::Write(SortingLayer v) {
  for (const auto& n : SortingLayer::kNames) {
    if (n.value == v.value) return std::string(n.name);
  }
  // A value without a name, such as 5, is written as a number.
  return v.value;
}

}  // namespace tether
