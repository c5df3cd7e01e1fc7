/*
 * Turns JSON object descriptions into a tree of scene objects and, for templates, records the
 * steps taken so that later copies can be replayed without walking the object tree in the JSON.
 * BuildObject drives the work: it creates or copies an object, then applies properties,
 * components, children and overrides, each of which adds its step to the active recording.
 * References found on the way are only queued; ResolveReferences must run once the whole tree
 * exists, because a field may name an object built later. The build depth, the template chain and
 * the active recording are per thread and shared by nested builders, while names and queued
 * references belong to one builder.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <unordered_map>

#include "platform/scene/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

namespace {
// rfind from position 0 can match only at the start, so "//note" is a comment and "a//b" is not.
bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }

// A key missing here is refused by BuildObject before anything is created. ApplyOverrides keeps a
// narrower list of its own, so a new key that overrides may change has to be added there too.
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

// The recording of the template being built on this thread, if any.
thread_local SceneBuilder::Recording* recording = nullptr;

// Counts through its lifetime so that a build that throws still gives its level back. A copy would
// decrement twice for one increment, hence no copying.
struct DepthScope {
  DepthScope() { ++buildDepth; }
  ~DepthScope() { --buildDepth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};
}  // namespace

std::vector<std::string>& SceneBuilder::TemplateChain() {
  thread_local std::vector<std::string> chain;
  return chain;
}

// Objects are numbered in order of creation and components in order of first use. Replay relies on
// this: an object's number is its position in the list Replay fills as it runs the Create steps.
struct SceneBuilder::Recording::State {
  TemplatePlan plan;
  std::unordered_map<const GameObject*, int> objects;
  std::unordered_map<const Component*, int> components;
  bool broken = false;  // a step that cannot be replayed (a reference outside the build)

  // Callers fill in the returned step before they add the next one, since adding may move the
  // stored steps.
  TemplatePlan::Step& Add(TemplatePlan::Op op, const GameObject& o) {
    TemplatePlan::Step& s = plan.steps.emplace_back();
    s.op = op;
    s.object = IndexOf(o);
    return s;
  }
  // An object this recording did not create has no number in the plan. The build itself goes on,
  // but Finish will then return null and no plan is kept.
  int IndexOf(const GameObject& o) {
    auto it = objects.find(&o);
    if (it != objects.end()) return it->second;
    broken = true;
    return -1;
  }
  // The size is taken before the insertion, so the first component gets 0, the next new one 1, and
  // a component seen before keeps its number.
  int IndexOf(const Component& c) {
    return components.try_emplace(&c, static_cast<int>(components.size())).first->second;
  }
};

// outer_ takes the previous recording before the body replaces it, so the destructor or Finish can
// put it back.
SceneBuilder::Recording::Recording() : state_(std::make_unique<State>()), outer_(recording) { recording = this; }
SceneBuilder::Recording::~Recording() { recording = outer_; }

// Stops recording first, so later steps go elsewhere. Gives null for a broken recording and also
// on a second call after a plan was handed out, because the state is released with it.
std::shared_ptr<const TemplatePlan> SceneBuilder::Recording::Finish() {
  if (recording == this) recording = outer_;
  if (!state_ || state_->broken) return nullptr;
  state_->plan.objects = static_cast<int>(state_->objects.size());
  state_->plan.components = static_cast<int>(state_->components.size());
  auto plan = std::make_shared<const TemplatePlan>(std::move(state_->plan));
  state_.reset();
  return plan;
}

bool SceneBuilder::IsRecording() { return Recorder() != nullptr; }

// Null when nothing records, and also while CheckTemplate has paused the recording, so callers
// test it before adding a step.
SceneBuilder::Recording::State* SceneBuilder::Recorder() {
  return recording != nullptr ? recording->state_.get() : nullptr;
}

namespace {
// Reads a recorded field again: the data was checked when it was recorded, references are
// collected for the recorded resolution, and templates and sounds named were checked then.
class ReplayContext final : public LoadContext {
 public:
  ReplayContext(const Assets& assets, std::string_view templateName) : assets_(assets), name_(templateName) {}
  [[noreturn]] void Fail(const std::string& what) override {
    // Only the file can be named here: a plan keeps no object paths or field locations.
    throw DataError({assets_.TemplateFileName(name_), "", "", ""}, what);
  }
  // The name is dropped because the plan already knows the target by number. Fields are read again
  // in recorded order, so the position in this list equals the call number given out while
  // recording.
  void DeferReference(std::string, std::function<std::string(GameObject*)> assign) override {
    assigns.push_back(std::move(assign));
  }
  void CheckTemplate(std::string_view) override {}
  void CheckSound(std::string_view) override {}

  std::vector<std::function<std::string(GameObject*)>> assigns;

 private:
  const Assets& assets_;
  std::string_view name_;
};
}  // namespace

// Works in two passes: the steps rebuild objects, components and fields, then the recorded
// references are assigned. The second pass has to wait, as a reference may point to an object
// created by a later step.
GameObject* SceneBuilder::Replay(World& world, const TemplatePlan& plan, GameObject* parent,
                                 std::string_view templateName) {
  using Op = TemplatePlan::Op;
  std::vector<GameObject*> objects;
  objects.reserve(static_cast<std::size_t>(plan.objects));
  std::vector<Component*> components(static_cast<std::size_t>(plan.components), nullptr);
  ReplayContext ctx(world.assets(), templateName);
  ctx.assigns.reserve(static_cast<std::size_t>(plan.calls));
  for (const TemplatePlan::Step& s : plan.steps) {
    if (s.op == Op::Create) {
      // In a Create step the number names the parent, and a negative one means the plan's root,
      // which goes under the caller's parent. Steps with -1, 0, 0 therefore give a root and two
      // children of it.
      objects.push_back(
          world.CreateObject("GameObject", s.object < 0 ? parent : objects[static_cast<std::size_t>(s.object)]));
      continue;
    }
    GameObject& o = *objects[static_cast<std::size_t>(s.object)];
    switch (s.op) {
      // Dealt with before the switch, since a Create step's number is a parent and not an object
      // to change.
      case Op::Create:
        break;
      case Op::Name:
        o.name = s.text;
        break;
      case Op::Tag:
        o.tag = s.text;
        break;
      case Op::Layer:
        o.layer = s.layer;
        break;
      case Op::Active:
        o.activeSelf_ = s.flag;
        break;
      case Op::Position:
        o.transform().SetLocalPosition(s.vec);
        break;
      case Op::Rotation:
        o.transform().SetLocalRotation(s.vec.x);
        break;
      case Op::Scale:
        o.transform().SetLocalScale(s.vec);
        break;
      case Op::Component: {
        Component* target = nullptr;
        for (const auto& c : o.components()) {
          if (c->type() == s.type) {
            target = c.get();
            break;
          }  // as the build found it
        }
        if (!target) target = o.AddComponent(*s.type);
        // Later Enabled and Field steps find the component through this slot, so the Component
        // step must come before them.
        components[static_cast<std::size_t>(s.component)] = target;
        break;
      }
      case Op::Enabled:
        components[static_cast<std::size_t>(s.component)]->enabled_ = s.flag;
        break;
      case Op::Field:
        // Reading a reference field calls ctx.DeferReference, which fills ctx.assigns for the
        // second pass.
        s.field->read(*components[static_cast<std::size_t>(s.component)], s.value, ctx);
        break;
    }
  }
  // Also guards the front() at the end, which needs at least one object.
  if (objects.empty()) ctx.Fail("the template's plan builds no object");
  for (const TemplatePlan::Reference& r : plan.references) {
    if (r.call < 0 || static_cast<std::size_t>(r.call) >= ctx.assigns.size()) {
      ctx.Fail("the template's plan reads fewer references than it resolves");
    }
    // r.call picks the queued assignment and r.object its target: call 0 with object 2 hands the
    // third created object to the first reference read.
    const std::string error =
        ctx.assigns[static_cast<std::size_t>(r.call)](objects[static_cast<std::size_t>(r.object)]);
    if (!error.empty()) ctx.Fail("a reference of the template no longer fits: " + error);
  }
  return objects.front();
}

// Reports whatever where_ holds at that moment, so the code below sets the object, component or
// field before each check that may fail.
void SceneBuilder::Fail(const std::string& what) { throw DataError(where_, what); }

void SceneBuilder::DeferReference(std::string name, std::function<std::string(GameObject*)> assign) {
  Recording::State* rec = Recorder();
  // The location is copied because where_ will have moved on by the time the reference is
  // resolved. Call numbers start at 0 and run on through nested templates, whose builders share
  // the one recording.
  deferred_.push_back({std::move(name), std::move(assign), where_, rec ? rec->plan.calls++ : -1});
}

void SceneBuilder::CheckTemplate(std::string_view name) {
  if (!world_.assets().HasTemplate(name)) Fail("no template named '" + std::string(name) + "'");
  // A check builds the other template on its own (and records a plan of it): none of its
  // steps belong to the build being recorded.
  struct Pause {
    // Saved before the constructor body clears the pointer, and restored by the destructor even
    // when the check throws.
    Recording* saved = recording;
    Pause() { recording = nullptr; }
    ~Pause() { recording = saved; }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
  } pause;
  SceneLoader(world_).CheckTemplate(name);
}

void SceneBuilder::CheckSound(std::string_view name) {
  if (!world_.assets().HasSound(name)) Fail("no sound named '" + std::string(name) + "'");
}

// Calls itself for children and, through SceneLoader, for nested templates. where_ is put back
// only on success; after a throw the error already carries its own copy of the location.
GameObject* SceneBuilder::BuildObject(const nlohmann::json& j, GameObject* parent, const std::string& parentPath) {
  const DataLocation outer = where_;
  if (!j.is_object()) Fail("expected an object description");
  // A provisional location for errors raised before the object exists. A template copy without a
  // name of its own is called "(copy of X)" until the template has supplied one.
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
  // The scope above has already counted this object, so 128 open levels pass and the 129th fails.
  // An object that uses a template built from JSON takes two levels: itself and the template's
  // root.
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
    // The message starts at the first occurrence of the name: with A including B and B including
    // A, it reads 'A' -> 'B' -> 'A'.
    if (auto first = std::find(chain.begin(), chain.end(), name); first != chain.end()) {
      std::string cycle;
      for (auto it = first; it != chain.end(); ++it) cycle += "'" + *it + "' -> ";
      Fail("template '" + name + "' includes itself: " + cycle + "'" + name + "'");
    }
    where_.field.clear();
    // The copy comes back with its inner references already resolved by its own builder. During a
    // recording that builder also adds the Create steps, so none is added here.
    o = SceneLoader(world_).BuildTemplate(name, parent);
  } else {
    o = world_.CreateObject("GameObject", parent);
    if (Recording::State* rec = Recorder()) {
      TemplatePlan::Step& step = rec->plan.steps.emplace_back();
      step.op = TemplatePlan::Op::Create;
      if (parent) {
        auto it = rec->objects.find(parent);
        // A parent outside the recording becomes -1, which Replay takes as the parent it was
        // given.
        step.object = it != rec->objects.end() ? it->second : -1;
      }
      rec->objects.emplace(o, static_cast<int>(rec->objects.size()));
    }
  }
  if (j.contains("name")) {
    where_.field = "name";
    if (!j["name"].is_string()) Fail("expected a string");
    o->name = j["name"].get<std::string>();
    if (Recording::State* rec = Recorder()) rec->Add(TemplatePlan::Op::Name, *o).text = o->name;
  }
  // Set again because the name is final only now: it may have come from the template rather than
  // from this description.
  where_.object = parentPath.empty() ? o->name : parentPath + "/" + o->name;
  where_.field.clear();
  const std::string path = where_.object;
  ApplyProperties(*o, j, j.contains("template"));
  // A template copy arrives with its whole subtree, so all of it is registered at once. This
  // happens before the children below are built, which register themselves and would otherwise be
  // entered twice.
  if (j.contains("template")) RegisterTree(*o, path);
  else entries_.push_back({path, o});
  if (j.contains("components")) ApplyComponents(*o, j["components"]);
  if (j.contains("children")) {
    where_.field = "children";
    if (!j["children"].is_array()) Fail("expected a list of objects");
    where_.field.clear();
    for (const auto& child : j["children"]) BuildObject(child, o, path);
  }
  // Last, so that the paths are looked up when the whole subtree is in place.
  if (j.contains("overrides")) ApplyOverrides(*o, path, j["overrides"]);
  where_ = outer;
  return o;
}

// A key that is absent leaves the object's value alone, which is how a copy keeps what its
// template set. Overrides use this same method for their targets.
void SceneBuilder::ApplyProperties(GameObject& o, const nlohmann::json& j, bool /*fromTemplate*/) {
  const ProjectSettings& project = world_.assets().project();
  Recording::State* rec = Recorder();
  // Sets the error location even for an absent key; the line at the end of the method clears it.
  auto field = [&](const char* key) -> const nlohmann::json* {
    where_.field = key;
    return j.contains(key) ? &j[key] : nullptr;
  };
  if (auto* v = field("tag")) {
    std::string tag;
    FieldCodec<std::string>::Read(tag, *v, *this);
    if (!project.HasTag(tag)) Fail("unknown tag '" + tag + "' (tags are listed in project.json)");
    o.tag = tag;
    if (rec) rec->Add(TemplatePlan::Op::Tag, o).text = tag;
  }
  if (auto* v = field("layer")) {
    std::string layer;
    FieldCodec<std::string>::Read(layer, *v, *this);
    const int index = project.LayerIndex(layer);
    if (index < 0) Fail("unknown layer '" + layer + "' (layers are listed in project.json)");
    o.layer = index;
    if (rec) rec->Add(TemplatePlan::Op::Layer, o).layer = index;
  }
  if (auto* v = field("active")) {
    bool active = true;
    FieldCodec<bool>::Read(active, *v, *this);
    o.activeSelf_ = active;
    if (rec) rec->Add(TemplatePlan::Op::Active, o).flag = active;
  }
  if (auto* v = field("position")) {
    const NumberRangeScope range(*this, numbers::kPosition);
    Vec3 p;
    FieldCodec<Vec3>::Read(p, *v, *this);
    o.transform().SetLocalPosition(p);
    if (rec) rec->Add(TemplatePlan::Op::Position, o).vec = p;
  }
  if (auto* v = field("rotation")) {
    const NumberRangeScope range(*this, numbers::kAngle);
    float r = 0;
    FieldCodec<float>::Read(r, *v, *this);
    o.transform().SetLocalRotation(r);
    // The angle travels in vec.x, where Replay picks it up.
    if (rec) rec->Add(TemplatePlan::Op::Rotation, o).vec.x = r;
  }
  if (auto* v = field("scale")) {
    const NumberRangeScope range(*this, numbers::kScale);
    Vec3 s;
    // A single number scales evenly, so 2 gives (2, 2, 2). A list of two leaves depth unscaled, so
    // [2, 3] gives (2, 3, 1).
    if (v->is_number()) {
      FieldCodec<float>::Read(s.x, *v, *this);
      s.y = s.z = s.x;
    } else {
      FieldCodec<Vec3>::Read(s, *v, *this);
      if (v->size() == 2) s.z = 1;
    }
    o.transform().SetLocalScale(s);
    if (rec) rec->Add(TemplatePlan::Op::Scale, o).vec = s;
  }
  where_.field.clear();
}

void SceneBuilder::ApplyComponents(GameObject& o, const nlohmann::json& list) {
  where_.field = "components";
  if (!list.is_array()) Fail("expected a list of components");
  where_.field.clear();
  for (const auto& entry : list) {
    // Otherwise an entry without a type would be reported under the previous entry's component.
    where_.component.clear();
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Fail("each component needs a \"type\"");
    }
    const std::string typeName = entry["type"].get<std::string>();
    where_.component = typeName;
    const ComponentType* type = TypeRegistry::Get().Find(typeName);
    if (!type) Fail("unknown component type");
    Component* target = nullptr;
    // The first component of the type is taken, so two entries of one type in the same list both
    // change a single component.
    for (const auto& c : o.components()) {
      if (c->type() == type) { target = c.get(); break; }  // a template's component is changed in place
    }
    if (!target) target = o.AddComponent(*type);
    Recording::State* rec = Recorder();
    int recorded = -1;
    if (rec) {
      recorded = rec->IndexOf(*target);
      // Recorded even when the entry sets no fields, so that a bare type entry still adds its
      // component on replay.
      TemplatePlan::Step& step = rec->Add(TemplatePlan::Op::Component, o);
      step.component = recorded;
      step.type = type;
    }
    // The JSON library keeps object keys sorted, so fields are read in alphabetical order and not
    // in the order of the file.
    for (const auto& [key, value] : entry.items()) {
      if (key == "type" || IsComment(key)) continue;
      where_.field = key;
      if (key == "enabled") {  // every component has it; it starts as the data says
        bool enabled = true;
        FieldCodec<bool>::Read(enabled, value, *this);
        target->enabled_ = enabled;
        if (rec) {
          TemplatePlan::Step& step = rec->Add(TemplatePlan::Op::Enabled, o);
          step.component = recorded;
          step.flag = enabled;
        }
        continue;
      }
      const FieldInfo* f = type->FindField(key);
      if (!f) Fail("unknown field");
      if (!f->loadable) Fail("run-time state cannot be set from a data file");
      // The builder is passed as the context, so reading a field may queue a reference or check a
      // template or sound.
      f->read(*target, value, *this);
      if (rec) {
        TemplatePlan::Step& step = rec->Add(TemplatePlan::Op::Field, o);
        step.component = recorded;
        step.field = f;
        step.value = value;
      }
    }
    where_.field.clear();
  }
  where_.component.clear();
}

// Each key is a path relative to root, such as "Panel/Title", and its value holds the changes for
// that one descendant.
void SceneBuilder::ApplyOverrides(GameObject& root, const std::string& rootPath, const nlohmann::json& overrides) {
  where_.field = "overrides";
  if (!overrides.is_object()) Fail("expected an object of \"child/path\": changes");
  for (const auto& [path, change] : overrides.items()) {
    if (IsComment(path)) continue;
    where_.object = rootPath + "/" + path;
    where_.field.clear();
    GameObject* target = root.FindChild(path);
    if (!target) Fail("no such child in the template");
    if (!change.is_object()) Fail("expected an object of changes");
    for (const auto& [key, value] : change.items()) {
      // The name, template and overrides keys are refused here. A changed name would also leave
      // the paths already registered for the target and its descendants out of date.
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
  // Leaves the location at the root, where the caller had it, not at the last child changed.
  where_.object = rootPath;
  where_.field.clear();
}

// Enters a parent before its children, which matters because Lookup returns the first match.
void SceneBuilder::RegisterTree(GameObject& o, const std::string& path) {
  entries_.push_back({path, &o});
  for (GameObject* c : o.children()) RegisterTree(*c, path + "/" + c->name);
}

// When several objects fit equally well, the one registered first wins.
GameObject* SceneBuilder::Lookup(const std::string& name) const {
  // A full path, then the end of a path ("Panel/Title" inside "HUD/Panel/Title"), then a name.
  for (const auto& e : entries_) {
    if (e.path == name) return e.object;
  }
  const std::string tail = "/" + name;
  for (const auto& e : entries_) {
    // The leading slash keeps matches to whole names: "Panel/Title" fits "HUD/Panel/Title", where
    // the last 12 of 15 characters are compared, but not "HUD/SubPanel/Title". The size test keeps
    // the subtraction from wrapping around on shorter paths.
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
    // Errors are reported at the field that held the reference, not where building ended.
    where_ = d.where;
    GameObject* target = Lookup(d.name);
    if (!target) Fail("refers to '" + d.name + "', which is not an object of this file");
    const std::string error = d.assign(target);
    if (!error.empty()) Fail("refers to '" + d.name + "': " + error);
    if (Recording::State* rec = Recorder(); rec && d.call >= 0) {
      // Stored in the order of resolution, so a nested template's references come before those of
      // the template that includes it. A target the recording does not know marks it broken.
      rec->plan.references.push_back({d.call, rec->IndexOf(*target)});
    }
  }
  // Emptied so that another call does not assign the same references again.
  deferred_.clear();
}

}  // namespace tether
