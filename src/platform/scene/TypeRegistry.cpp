/*
 * Holds the table of component types that registrations fill, and reads colours from scene data.
 * Registration adds a type and then appends its fields and operations through the reference it
 * gets back; later callers look the type up by scene name or C++ type and call Create on it.
 * Lookups return null for an unknown name, which leaves the error to the caller. A field or
 * operation pointer leads into the type's vectors, so it holds only while nothing more is appended
 * to them.
 */
#include "platform/scene/TypeRegistry.h"

#include <cstdio>

#include "platform/core/Component.h"

namespace tether {

std::shared_ptr<Component> ComponentType::Create() const {
  auto c = factory();
  c->type_ = this;
  c->idleHooks_ = idleHooks;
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
  // Built on the first call, so registrations that run during static initialisation find it ready
  // in whatever order their .cpp files start.
  static TypeRegistry registry;
  return registry;
}

ComponentType& TypeRegistry::Add(std::string name, std::type_index id,
                                 std::function<std::shared_ptr<Component>()> factory) {
  auto type = std::make_unique<ComponentType>();
  type->name = name;
  type->typeId = id;
  type->factory = std::move(factory);
  // Taken before the move below: the heap object keeps its address when the map takes ownership,
  // so the id index and the caller can both refer to it.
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

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// "#rrggbb" or "#rrggbbaa" in plain hex digits into `channels` (alpha left as it is for six);
/// false for anything else.
bool PlainHexColour(const std::string& s, unsigned (&channels)[4]) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Two digits make one channel: "#ff8000" is read at i = 1, 3 and 5 into channels 0, 1 and 2,
  // giving 255, 128 and 0.
  for (std::size_t i = 1; i + 1 < s.size(); i += 2) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<unsigned>(hi * 16 + lo);
  }
  return true;
}
}  // namespace

void FieldCodec<Color>::Read(Color& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    unsigned c[4] = {0, 0, 0, 255};
    unsigned &r = c[0], &g = c[1], &b = c[2], &a = c[3];
    // Every spawn reads its colours: plain hex digits without a scan; anything else as the
    // scanner always took it.
    const bool ok = PlainHexColour(s, c) ||
                    (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                    (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
    if (!ok) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected a colour [r, g, b(, a)] or \"#rrggbb\"");
  // Array numbers are taken as they stand, without the division by 255 that hex gets: [1, 0.5, 0]
  // is nearly "#ff8000". A missing alpha means opaque.
  out = {codec_detail::ReadFloat(j[0], ctx), codec_detail::ReadFloat(j[1], ctx), codec_detail::ReadFloat(j[2], ctx),
         j.size() == 4 ? codec_detail::ReadFloat(j[3], ctx) : 1.0f};
}

}  // namespace tether
