#include "platform/scene/TypeRegistry.h"

#include <cstdio>

#include "platform/core/Component.h"

namespace tether {

std::shared_ptr<Component> ComponentType::Create() const {
  auto c = factory();
  c->type_ = this;
  return c;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
  for (const auto& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view op) const {
  for (const auto& o : operations) {
    if (o.name == op) return &o;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

ComponentType& TypeRegistry::Add(std::string name, std::type_index id,
                                 std::function<std::shared_ptr<Component>()> factory) {
  auto type = std::make_unique<ComponentType>();
  type->name = name;
  type->typeId = id;
  type->factory = std::move(factory);
  ComponentType& ref = *type;
  byId_[id] = &ref;
  byName_[std::move(name)] = std::move(type);
  return ref;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::FindByTypeId(std::type_index id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& [name, type] : byName_) out.push_back(type.get());
  return out;
}

void FieldCodec<Color>::Read(Color& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                    (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
    if (!ok) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected a colour [r, g, b(, a)] or \"#rrggbb\"");
  out = {codec_detail::ReadFloat(j[0], ctx), codec_detail::ReadFloat(j[1], ctx), codec_detail::ReadFloat(j[2], ctx),
         j.size() == 4 ? codec_detail::ReadFloat(j[3], ctx) : 1.0f};
}

}  // namespace tether
