/*
 * Turns JSON object descriptions into a tree of game objects and ties up the names they use for
 * each other. BuildObject creates or copies an object, applies its properties, components,
 * children and overrides in that order, and records each path in entries_. References met on the
 * way wait in deferred_ until ResolveReferences, so an object may name one that is built later.
 * where_ follows the current file, object, component and field, and Fail throws it with the
 * message. Each nested template gets a builder of its own, while the depth count and the template
 * chain are shared across the thread.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>

#include "platform/scene/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

namespace {
// Matches at position 0 only: "//note" is a comment, "a//b" is an ordinary key.
bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }

const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "template", "components", "children", "overrides"};
bool IsObjectKey(const std::string& key) {
  for (const char* k : kObjectKeys) {
    if (key == k) return true;
  }
  return false;
}
// Objects being built on this thread, nested templates included.
thread_local int buildDepth = 0;

// Counts in the constructor and destructor, so that an exception from deep inside a build still
// brings buildDepth back down.
struct DepthScope {
  DepthScope() { ++buildDepth; }
  ~DepthScope() { --buildDepth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};
}  // namespace

// One chain per thread rather than per builder: every nested template has its own builder, and a
// cycle shows only across them.
std::vector<std::string>& SceneBuilder::TemplateChain() {
  thread_local std::vector<std::string> chain;
  return chain;
}

// Does not return. Callers rely on that, for instance by using a pointer right after the null
// check that calls this.
void SceneBuilder::Fail(const std::string& what) { throw DataError(where_, what); }

// Keeps a copy of where_ as it is now, because by the time the reference is resolved the builder
// has moved on to other objects.
void SceneBuilder::DeferReference(std::string name, std::function<std::string(GameObject*)> assign) {
  deferred_.push_back({std::move(name), std::move(assign), where_});
}

void SceneBuilder::CheckTemplate(std::string_view name) {
  if (!world_.assets().HasTemplate(name)) Fail("no template named '" + std::string(name) + "'");
  SceneLoader(world_).CheckTemplate(name);
}

void SceneBuilder::CheckSound(std::string_view name) {
  if (!world_.assets().HasSound(name)) Fail("no sound named '" + std::string(name) + "'");
}

GameObject* SceneBuilder::BuildObject(const nlohmann::json& j, GameObject* parent, const std::string& parentPath) {
  // Restored before returning, so that errors in the parent or the next sibling do not name this
  // object.
  const DataLocation outer = where_;
  if (!j.is_object()) Fail("expected an object description");
  // Sets a provisional place before anything is validated, so that even an unknown key is reported
  // against an object. A copy without a name shows as "(copy of hinge)" until the real name is
  // known.
  if (j.contains("name") && j["name"].is_string()) {
    const std::string given = j["name"].get<std::string>();
    where_.object = parentPath.empty() ? given : parentPath + "/" + given;
  } else if (j.contains("template") && j["template"].is_string()) {
    where_.object = "(copy of " + j["template"].get<std::string>() + ")";
  }
  for (const auto& [key, value] : j.items()) {
    if (!IsComment(key) && !IsObjectKey(key)) {
      where_.field = key;
      Fail("unknown key");
    }
  }
  const DepthScope depth;
  // This object is already counted: the 128th level passes, the 129th fails. A template copy takes
  // two levels, one for the object with the "template" key and one for the template's own root.
  if (buildDepth > kMaxDepth) {
    where_.field = "children";
    Fail("objects nest more than " + std::to_string(kMaxDepth) + " levels deep (children and templates)");
  }
  GameObject* o = nullptr;
  if (j.contains("template")) {
    where_.field = "template";
    if (!j["template"].is_string()) Fail("expected a template name");
    const std::string name = j["template"].get<std::string>();
    if (!world_.assets().HasTemplate(name)) Fail("no template named '" + name + "'");
    const auto& chain = TemplateChain();
    // With the chain a, b and an object in b that asks for a, the search stops at a and the
    // message reads 'a' -> 'b' -> 'a'. Without this check the templates would include each other
    // until the depth limit stopped them.
    if (auto first = std::find(chain.begin(), chain.end(), name); first != chain.end()) {
      std::string cycle;
      for (auto it = first; it != chain.end(); ++it) cycle += "'" + *it + "' -> ";
      Fail("template '" + name + "' includes itself: " + cycle + "'" + name + "'");
    }
    where_.field.clear();
    o = SceneLoader(world_).BuildTemplate(name, parent);
  } else {
    o = world_.CreateObject("GameObject", parent);
  }
  // Comes after the template is built, so the name given here replaces the one from the template;
  // without one, the template's root name stays.
  if (j.contains("name")) {
    where_.field = "name";
    if (!j["name"].is_string()) Fail("expected a string");
    o->name = j["name"].get<std::string>();
  }
  where_.object = parentPath.empty() ? o->name : parentPath + "/" + o->name;
  where_.field.clear();
  const std::string path = where_.object;
  ApplyProperties(*o, j, j.contains("template"));
  // A template brings a finished subtree, so all of it is recorded, under the name just set: a
  // template with the child "First", copied as "Left" under "Bridge", gives "Bridge/Left" and
  // "Bridge/Left/First".
  if (j.contains("template")) RegisterTree(*o, path);
  else entries_.push_back({path, o});
  if (j.contains("components")) ApplyComponents(*o, j["components"]);
  if (j.contains("children")) {
    where_.field = "children";
    if (!j["children"].is_array()) Fail("expected a list of objects");
    where_.field.clear();
    for (const auto& child : j["children"]) BuildObject(child, o, path);
  }
  if (j.contains("overrides")) ApplyOverrides(*o, path, j["overrides"]);
  where_ = outer;
  return o;
}

// Applies only the keys that are present, so a template copy or an overridden child keeps its
// other values. The field helper sets where_.field before each lookup, even for an absent key,
// hence the clear at the end.
void SceneBuilder::ApplyProperties(GameObject& o, const nlohmann::json& j, bool /*fromTemplate*/) {
  const ProjectSettings& project = world_.assets().project();
  auto field = [&](const char* key) -> const nlohmann::json* {
    where_.field = key;
    return j.contains(key) ? &j[key] : nullptr;
  };
  if (auto* v = field("tag")) {
    std::string tag;
    FieldCodec<std::string>::Read(tag, *v, *this);
    if (!project.HasTag(tag)) Fail("unknown tag '" + tag + "' (tags are listed in project.json)");
    o.tag = tag;
  }
  if (auto* v = field("layer")) {
    std::string layer;
    FieldCodec<std::string>::Read(layer, *v, *this);
    const int index = project.LayerIndex(layer);
    if (index < 0) Fail("unknown layer '" + layer + "' (layers are listed in project.json)");
    o.layer = index;
  }
  if (auto* v = field("active")) {
    bool active = true;
    FieldCodec<bool>::Read(active, *v, *this);
    o.activeSelf_ = active;
  }
  if (auto* v = field("position")) {
    const NumberRangeScope range(*this, numbers::kPosition);
    Vec3 p;
    FieldCodec<Vec3>::Read(p, *v, *this);
    o.transform().SetLocalPosition(p);
  }
  if (auto* v = field("rotation")) {
    const NumberRangeScope range(*this, numbers::kAngle);
    float r = 0;
    FieldCodec<float>::Read(r, *v, *this);
    o.transform().SetLocalRotation(r);
  }
  if (auto* v = field("scale")) {
    const NumberRangeScope range(*this, numbers::kScale);
    Vec3 s;
    // A single number scales all axes: 2 gives (2, 2, 2). A pair leaves depth unscaled: [2, 3]
    // gives (2, 3, 1).
    if (v->is_number()) {
      FieldCodec<float>::Read(s.x, *v, *this);
      s.y = s.z = s.x;
    } else {
      FieldCodec<Vec3>::Read(s, *v, *this);
      if (v->size() == 2) s.z = 1;
    }
    o.transform().SetLocalScale(s);
  }
  where_.field.clear();
}

void SceneBuilder::ApplyComponents(GameObject& o, const nlohmann::json& list) {
  where_.field = "components";
  if (!list.is_array()) Fail("expected a list of components");
  where_.field.clear();
  for (const auto& entry : list) {
    where_.component.clear();
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Fail("each component needs a \"type\"");
    }
    const std::string typeName = entry["type"].get<std::string>();
    where_.component = typeName;
    const ComponentType* type = TypeRegistry::Get().Find(typeName);
    if (!type) Fail("unknown component type");
    Component* target = nullptr;
    // Takes the first component of the same type, so fields the entry leaves out keep the
    // template's values; only when there is none is a new one added.
    for (const auto& c : o.components()) {
      if (c->type() == type) { target = c.get(); break; }  // a template's component is changed in place
    }
    if (!target) target = o.AddComponent(*type);
    for (const auto& [key, value] : entry.items()) {
      if (key == "type" || IsComment(key)) continue;
      where_.field = key;
      if (key == "enabled") {  // every component has it; it starts as the data says
        bool enabled = true;
        FieldCodec<bool>::Read(enabled, value, *this);
        target->enabled_ = enabled;
        continue;
      }
      const FieldInfo* f = type->FindField(key);
      if (!f) Fail("unknown field");
      // Fields registered for the state dump alone are known by name but refused here, with a
      // message of their own.
      if (!f->loadable) Fail("run-time state cannot be set from a data file");
      f->read(*target, value, *this);
    }
    where_.field.clear();
  }
  where_.component.clear();
}

void SceneBuilder::ApplyOverrides(GameObject& root, const std::string& rootPath, const nlohmann::json& overrides) {
  where_.field = "overrides";
  if (!overrides.is_object()) Fail("expected an object of \"child/path\": changes");
  // nlohmann::json iterates keys in sorted order, not file order, so "Panel" is changed before
  // "Panel/Title".
  for (const auto& [path, change] : overrides.items()) {
    if (IsComment(path)) continue;
    where_.object = rootPath + "/" + path;
    where_.field.clear();
    GameObject* target = root.FindChild(path);
    if (!target) Fail("no such child in the template");
    if (!change.is_object()) Fail("expected an object of changes");
    for (const auto& [key, value] : change.items()) {
      // "name", "template" and "overrides" are valid on an object but not in a change. A new name,
      // for one, would no longer match the paths that RegisterTree has already recorded.
      if (!IsComment(key) && key != "components" && key != "tag" && key != "layer" && key != "active" &&
          key != "position" && key != "rotation" && key != "scale" && key != "children") {
        where_.field = key;
        Fail("unknown or unchangeable key");
      }
    }
    ApplyProperties(*target, change, true);
    // Children first, so that the changed components may refer to the children added here.
    if (change.contains("children")) {
      // A copy: BuildObject changes where_ while it reads the parent's path.
      const std::string targetPath = where_.object;
      for (const auto& child : change["children"]) BuildObject(child, target, targetPath);
    }
    if (change.contains("components")) ApplyComponents(*target, change["components"]);
  }
  where_.object = rootPath;
  where_.field.clear();
}

// Records parents before their children, which is the order in which Lookup tries them.
void SceneBuilder::RegisterTree(GameObject& o, const std::string& path) {
  entries_.push_back({path, &o});
  for (GameObject* c : o.children()) RegisterTree(*c, path + "/" + c->name);
}

GameObject* SceneBuilder::Lookup(const std::string& name) const {
  // A full path, then the end of a path ("Panel/Title" inside "HUD/Panel/Title"), then a name.
  for (const auto& e : entries_) {
    if (e.path == name) return e.object;
  }
  // The leading slash makes the match start at a whole path part: "Title" finds "HUD/Title" but
  // not "HUD/SubTitle". In each pass the object recorded first wins, so ambiguous names depend on
  // build order.
  const std::string tail = "/" + name;
  for (const auto& e : entries_) {
    if (e.path.size() > tail.size() && e.path.compare(e.path.size() - tail.size(), tail.size(), tail) == 0) {
      return e.object;
    }
  }
  for (const auto& e : entries_) {
    if (e.object->name == name) return e.object;
  }
  return nullptr;
}

void SceneBuilder::ResolveReferences() {
  for (auto& d : deferred_) {
    // Goes back to the place that gave the reference, so that an error names that field and not
    // the object built last.
    where_ = d.where;
    GameObject* target = Lookup(d.name);
    if (!target) Fail("refers to '" + d.name + "', which is not an object of this file");
    // assign returns an error text, and an empty one means the target was accepted.
    const std::string error = d.assign(target);
    if (!error.empty()) Fail("refers to '" + d.name + "': " + error);
  }
  deferred_.clear();
}

}  // namespace tether
