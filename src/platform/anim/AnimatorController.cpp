/*
 * Turns JSON descriptions of animation controllers into shared, read-only objects, and answers the
 * state lookups and curve samples needed to play them. Load tries the controllers registered in
 * memory first, then the caches, and only then reads a file and hands it to Parse. Parse builds
 * the states with their curves and events before it checks the links between them, because a link
 * may name a state that comes later. Data it rejects ends in an exception whose text says which
 * controller, state and curve is at fault. The registries and caches are shared by the whole
 * process and have no lock.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/Assets.h"
#include "platform/scene/Binding.h"
#include "platform/core/Component.h"
#include "platform/scene/DataError.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

namespace {

// Being noreturn, it lets the checks below stand as plain statements: the code after a failed
// check is never reached, so it may rely on what was checked.
[[noreturn]] void Bad(const std::string& where, const std::string& what) { throw std::invalid_argument(where + ": " + what); }

// Searching backwards from position 0 can only match at the very start, so this is a prefix test.
bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }

// Rejects keys outside the list, so a misspelt optional key is an error and does not silently
// leave its default in place. Keys that start with two slashes pass, which lets the JSON carry
// notes.
void OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    if (IsComment(key)) continue;
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) Bad(where, "unknown key '" + key + "'");
  }
}

// Vector and colour letters share the same slots, so "y" and "g" both give 1. Returns -1 for
// anything else.
int ElementIndex(const std::string& suffix) {
  static const std::map<std::string, int> names{{"x", 0}, {"y", 1}, {"z", 2}, {"r", 0}, {"g", 1}, {"b", 2}, {"a", 3}};
  auto it = names.find(suffix);
  return it == names.end() ? -1 : it->second;
}

// Works out what a "property" names and how many numbers each of its keys holds.
void ResolveProperty(PropertyCurve& c, const std::string& where) {
  // Pairs each built-in name with its property and its count of numbers per key. These names
  // contain no dot, so they cannot clash with the "Type.field" form handled further down.
  static const std::map<std::string, std::pair<CurveProperty, int>> builtIn{
      {"position", {CurveProperty::Position, 0}},          {"scale", {CurveProperty::Scale, 0}},
      {"rotation", {CurveProperty::Rotation, 1}},          {"active", {CurveProperty::Active, 1}},
      {"anchoredPosition", {CurveProperty::AnchoredPosition, 2}}, {"sizeDelta", {CurveProperty::SizeDelta, 2}}};
  if (auto it = builtIn.find(c.key); it != builtIn.end()) {
    c.property = it->second.first;
    c.arity = it->second.second;  // 0: taken from the keys (position 2 or 3, scale 1 to 3)
    if (c.property == CurveProperty::Active) {
      // ParseCurve has already read the file's "interpolation" by now, so this overrides it: there
      // is nothing between true and false to blend.
      c.interpolation = Interpolation::Step;
      c.boolean = true;
    }
    return;
  }
  // What is left must read "Type.field" or "Type.field.element". "Type.field.y" ends with field
  // "field" and element 1; without a third part the element keeps its negative default, meaning
  // the whole field.
  const auto dot = c.key.find('.');
  if (dot == std::string::npos) Bad(where, "unknown property '" + c.key + "'");
  const std::string typeName = c.key.substr(0, dot);
  std::string rest = c.key.substr(dot + 1);
  const ComponentType* type = TypeRegistry::Get().Find(typeName);
  if (!type) Bad(where, "no component type named '" + typeName + "'");
  // The suffix runs to the end of the name, so a fourth part, as in "field.x.y", gives the unknown
  // element "x.y" and is rejected.
  if (const auto dot2 = rest.find('.'); dot2 != std::string::npos) {
    c.element = ElementIndex(rest.substr(dot2 + 1));
    if (c.element < 0) Bad(where, "unknown element '" + rest.substr(dot2 + 1) + "' (use x, y, z, r, g, b or a)");
    rest = rest.substr(0, dot2);
  }
  const FieldInfo* f = type->FindField(rest);
  if (!f || !f->loadable) Bad(where, typeName + " has no settable field '" + rest + "'");
  c.property = CurveProperty::Field;
  c.component = type;
  c.field = rest;
  // The field's default value tells its shape: a number, a boolean or a list of numbers.
  const nlohmann::json sample = f->write(*type->Create());
  if (sample.is_boolean()) {
    if (c.element >= 0) Bad(where, "a true/false field has no elements");
    c.arity = 1;
    c.boolean = true;
    c.interpolation = Interpolation::Step;
  } else if (sample.is_number()) {
    if (c.element >= 0) Bad(where, "a number field has no elements");
    c.arity = 1;
  } else if (sample.is_array() && !sample.empty() && sample.size() <= 4 &&
             std::all_of(sample.begin(), sample.end(), [](const auto& e) { return e.is_number(); })) {
    // The letter must fit the field's own length: on a list of two numbers "z" is index 2 and is
    // refused, although it is a valid letter.
    if (c.element >= static_cast<int>(sample.size())) Bad(where, "the field has only " + std::to_string(sample.size()) + " elements");
    // A curve on one element has one number per key; a curve on the whole field needs as many as
    // the field's default value has.
    c.arity = c.element >= 0 ? 1 : static_cast<int>(sample.size());
  } else {
    Bad(where, "field '" + rest + "' is not a number, a true/false or a list of numbers");
  }
}

// `length` is the state's length in seconds and must already be known, since key times are checked
// against it. The arity that ResolveProperty sets decides what each key may hold.
PropertyCurve ParseCurve(const nlohmann::json& j, float length, const std::string& where) {
  if (!j.is_object()) Bad(where, "expected a curve object");
  OnlyKeys(j, {"path", "property", "interpolation", "keys"}, where);
  PropertyCurve c;
  if (j.contains("path")) {
    if (!j["path"].is_string()) Bad(where, "\"path\" must be a child path");
    c.path = j["path"].get<std::string>();
  }
  if (!j.contains("property") || !j["property"].is_string()) Bad(where, "a curve needs a \"property\"");
  c.key = j["property"].get<std::string>();
  if (j.contains("interpolation")) {
    const std::string mode = j["interpolation"].is_string() ? j["interpolation"].get<std::string>() : "";
    if (mode == "linear") c.interpolation = Interpolation::Linear;
    else if (mode == "smooth") c.interpolation = Interpolation::Smooth;
    else if (mode == "step") c.interpolation = Interpolation::Step;
    else Bad(where, "interpolation must be \"linear\", \"smooth\" or \"step\"");
  }
  ResolveProperty(c, where + " '" + c.key + "'");
  const std::string at = where + " '" + c.key + "'";
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) Bad(at, "a curve needs a list of [time, value] keys");
  for (const auto& k : j["keys"]) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) Bad(at, "each key is [time, value]");
    const float t = k[0].get<float>();
    // The small margin forgives rounding when the last key sits exactly on the state's end.
    if (t < 0 || t > length + 1e-6f) Bad(at, "key time " + std::to_string(t) + " lies outside the state's length");
    // Equal times are allowed and make a jump. With keys 0 at 1 s and 5 at 1 s between earlier and
    // later ones, Sample gives values near 0 just before 1 s and 5 from 1 s on.
    if (!c.times.empty() && t < c.times.back()) Bad(at, "key times must not go backwards");
    std::array<float, 4> v{0, 0, 0, 0};
    const nlohmann::json& value = k[1];
    int n = 0;
    if (value.is_boolean()) {
      // Truth values are stored as 1 or 0, so one array of floats can hold every kind of key.
      v[0] = value.get<bool>() ? 1.0f : 0.0f;
      n = 1;
    } else if (value.is_number()) {
      v[0] = value.get<float>();
      n = 1;
    } else if (value.is_array() && !value.empty() && value.size() <= 4) {
      for (const auto& e : value) {
        if (!e.is_number()) Bad(at, "key values are numbers or lists of numbers");
        v[static_cast<std::size_t>(n++)] = e.get<float>();
      }
    } else {
      Bad(at, "key values are numbers, true/false or lists of up to 4 numbers");
    }
    // Arity 0 means the property accepts several sizes. The first key settles the size and the
    // later keys must match it: after a first position of [x, y], a key with three numbers is an
    // error.
    if (c.arity == 0) {
      const bool fits = c.property == CurveProperty::Position ? (n == 2 || n == 3) : (n >= 1 && n <= 3);
      if (!fits) Bad(at, c.property == CurveProperty::Position ? "expected [x, y] or [x, y, z]" : "expected s, [sx, sy] or [sx, sy, sz]");
      c.arity = n;
    }
    if (n != c.arity) Bad(at, "expected " + std::to_string(c.arity) + " number(s) per key, found " + std::to_string(n));
    if (c.boolean && !value.is_boolean()) Bad(at, "keys of a true/false property are true or false");
    c.times.push_back(t);
    c.values.push_back(v);
  }
  return c;
}

// An event takes one of two forms: a name that the scene binds to a call, or a component and
// operation given here directly.
AnimationEvent ParseEvent(const nlohmann::json& j, float length, const std::string& where) {
  if (!j.is_object()) Bad(where, "expected an event object");
  OnlyKeys(j, {"time", "event", "path", "component", "operation", "argument"}, where);
  AnimationEvent e;
  if (!j.contains("time") || !j["time"].is_number()) Bad(where, "an event needs a \"time\" in seconds");
  e.time = j["time"].get<float>();
  if (e.time < 0 || e.time > length + 1e-6f) Bad(where, "event time lies outside the state's length");
  if (j.contains("path")) {
    if (!j["path"].is_string()) Bad(where, "\"path\" must be a child path");
    e.path = j["path"].get<std::string>();
  }
  if (j.contains("event")) {
    if (!j["event"].is_string() || j["event"].get<std::string>().empty()) Bad(where, "\"event\" must be a name");
    if (j.contains("component") || j.contains("operation")) Bad(where, "an event names either an \"event\" or an \"operation\"");
    e.event = j["event"].get<std::string>();
    // A named event is complete at this point; there is no operation to check.
    return e;
  }
  if (!j.contains("component") || !j["component"].is_string() || !j.contains("operation") || !j["operation"].is_string()) {
    Bad(where, "an event needs an \"event\" name or a \"component\" and an \"operation\"");
  }
  e.component = j["component"].get<std::string>();
  e.operation = j["operation"].get<std::string>();
  e.argument = j.contains("argument") ? j["argument"] : nlohmann::json();
  // The operation and its argument are checked while loading, so a wrong name shows up here and
  // not when the event fires. A missing argument is passed as null.
  if (const std::string error = Binding::Check(e.component, e.operation, e.argument); !error.empty()) Bad(where, error);
  return e;
}

std::map<std::string, nlohmann::json>& InMemory() {
  static std::map<std::string, nlohmann::json> m;
  return m;
}
// Holds both kinds of controller under one string key: "mem:" plus the name for those in memory,
// the normalised path for files.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> m;
  return m;
}
// The same controllers by asset root and name: what every spawn of an animated template asks
// for, found without composing and normalising its path.
using ByName = std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>;
std::map<std::string, ByName, std::less<>>& ByRoot() {
  static std::map<std::string, ByName, std::less<>> m;
  return m;
}

}  // namespace

// Times outside the keys give the first or last value. Slots beyond the curve's arity are 0 in
// every key and stay 0.
std::array<float, 4> PropertyCurve::Sample(float t) const {
  if (times.empty()) return {0, 0, 0, 0};
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  // The early returns leave t strictly between the first and last key, so the first key later than
  // t exists and has one before it.
  const auto next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  const std::size_t prev = next - 1;
  if (interpolation == Interpolation::Step) return values[prev];
  const float span = times[next] - times[prev];
  float u = span > 0 ? (t - times[prev]) / span : 1.0f;
  // Eases in and out of each key. Between 10 at 0 s and 20 at 2 s, t = 0.5 gives u = 0.25: linear
  // yields 12.5, smooth turns u into 0.15625 and yields 11.5625.
  if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
  std::array<float, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) out[i] = values[prev][i] + (values[next][i] - values[prev][i]) * u;
  return out;
}

// The pointer leads into this controller's own list, so it is valid only while the controller
// lives and its states are unchanged.
const AnimationState* AnimatorController::FindState(std::string_view state) const {
  for (const auto& s : states) {
    if (s.name == state) return &s;
  }
  return nullptr;
}

// Parse refuses triggers without a state, so for a parsed controller null means that the trigger
// is unknown.
const AnimationState* AnimatorController::StateForTrigger(std::string_view trigger) const {
  auto it = triggers.find(trigger);
  return it == triggers.end() ? nullptr : FindState(it->second);
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& name, const nlohmann::json& j) {
  const std::string file = "animation controller '" + name + "'";
  if (!j.is_object()) Bad(file, "expected a JSON object");
  OnlyKeys(j, {"initial", "triggers", "states"}, file);
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  if (!j.contains("states") || !j["states"].is_object() || j["states"].empty()) Bad(file, "needs \"states\": {name: state}");
  for (const auto& [stateName, body] : j["states"].items()) {
    if (IsComment(stateName)) continue;
    const std::string where = file + ", state '" + stateName + "'";
    if (!body.is_object()) Bad(where, "expected a state object");
    OnlyKeys(body, {"length", "loop", "next", "curves", "events"}, where);
    AnimationState s;
    s.name = stateName;
    // Read before the curves and events, whose times are checked against it.
    if (body.contains("length")) {
      if (!body["length"].is_number() || body["length"].get<float>() < 0) Bad(where, "\"length\" is a number of seconds, 0 or more");
      s.length = body["length"].get<float>();
    }
    if (body.contains("loop")) {
      if (!body["loop"].is_boolean()) Bad(where, "\"loop\" is true or false");
      s.loop = body["loop"].get<bool>();
    }
    if (s.loop && s.length <= 0) Bad(where, "a looping state needs a length above 0");
    if (body.contains("next") && !body["next"].is_null()) {
      if (!body["next"].is_string()) Bad(where, "\"next\" names a state");
      s.next = body["next"].get<std::string>();
    }
    if (body.contains("curves")) {
      if (!body["curves"].is_array()) Bad(where, "\"curves\" is a list");
      for (std::size_t i = 0; i < body["curves"].size(); ++i) {
        s.curves.push_back(ParseCurve(body["curves"][i], s.length, where + ", curve " + std::to_string(i)));
      }
    }
    if (body.contains("events")) {
      if (!body["events"].is_array()) Bad(where, "\"events\" is a list");
      for (std::size_t i = 0; i < body["events"].size(); ++i) {
        s.events.push_back(ParseEvent(body["events"][i], s.length, where + ", event " + std::to_string(i)));
      }
      // Sorts events by time; the stable sort keeps events at the same time in the order the file
      // lists them.
      std::stable_sort(s.events.begin(), s.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    c->states.push_back(std::move(s));
  }
  // Needs the complete list, since "next" may name any state, including a later one or the state
  // itself.
  for (const auto& s : c->states) {
    if (!s.next.empty() && !c->FindState(s.next)) Bad(file + ", state '" + s.name + "'", "\"next\" names no state: '" + s.next + "'");
  }
  if (j.contains("initial")) {
    if (!j["initial"].is_string() || !c->FindState(j["initial"].get<std::string>())) Bad(file, "\"initial\" must name one of the states");
    c->initial = j["initial"].get<std::string>();
  } else {
    // Objects in nlohmann::json are sorted by key by default, so the fallback is the first state
    // by name, not the first one written.
    c->initial = c->states.front().name;
  }
  if (j.contains("triggers")) {
    if (!j["triggers"].is_object()) Bad(file, "\"triggers\" is {trigger: state}");
    for (const auto& [trigger, target] : j["triggers"].items()) {
      if (IsComment(trigger)) continue;
      if (!target.is_string() || !c->FindState(target.get<std::string>())) {
        Bad(file + ", trigger '" + trigger + "'", "must name one of the states");
      }
      c->triggers[trigger] = target.get<std::string>();
    }
  }
  return c;
}

void AnimatorController::AddInMemory(const std::string& name, nlohmann::json body) {
  InMemory()[name] = std::move(body);
  // Drops the parsed copy so that the next Load parses the new body. Holders of the old controller
  // keep it through their shared pointer.
  Cache().erase("mem:" + name);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
  // Comes before any file lookup, so a controller in memory hides a file of the same name.
  if (auto it = InMemory().find(name); it != InMemory().end()) {
    // If Parse throws, the slot stays empty and the next call tries again. References into a
    // std::map survive later insertions, so holding one across Parse is fine.
    auto& slot = Cache()["mem:" + name];
    if (!slot) slot = Parse(name, it->second);
    return slot;
  }
  // The name becomes a file name under "animations", so path parts are refused.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    Bad("animation controller '" + name + "'", "not a controller name");
  }
  if (!World::HasCurrent()) Bad("animation controller '" + name + "'", "no assets to read it from");
  const std::filesystem::path& root = World::Current().assets().root();
  // Fast path for repeated loads. A controller found here is not read again, so later edits to its
  // file have no effect in this process.
  if (auto r = ByRoot().find(root.native()); r != ByRoot().end()) {
    if (auto known = r->second.find(name); known != r->second.end()) return known->second;
  }
  const auto file = root / "animations" / (name + ".json");
  // Normalising lets two spellings of one root, such as "data" and "./data", share a single
  // controller.
  auto& slot = Cache()[file.lexically_normal().string()];
  if (slot) {
    ByRoot()[root.native()][name] = slot;
    return slot;
  }
  std::error_code ec;
  // With the error code, a failed file query counts as a missing file and raises no filesystem
  // exception.
  if (!std::filesystem::is_regular_file(file, ec)) Bad("animation controller '" + name + "'", "no file " + file.string());
  try {
    slot = Parse(name, World::Current().assets().Json(file));
  } catch (const DataError& e) {
    // Adds the controller's name to a data error and turns it into the exception type used by the
    // other checks.
    Bad("animation controller '" + name + "'", e.what());
  }
  // Recorded only after parsing has succeeded, so the fast path never returns an empty pointer.
  ByRoot()[root.native()][name] = slot;
  return slot;
}

}  // namespace tether
