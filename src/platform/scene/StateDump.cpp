/*
 * Turns a running world into JSON for inspection. DumpWorld first copies the clock, scene,
 * preferences, log and haptics, then passes each object to DumpObject. That walks the object's
 * components and lets the write function of each registered field produce the value, so a newly
 * registered field shows up without a change here.
 */
#include "platform/scene/StateDump.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/input/Haptics.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

namespace {
nlohmann::json DumpObject(const GameObject& o) {
  nlohmann::json j;
  j["name"] = o.name;
  j["tag"] = o.tag.str();
  j["layer"] = o.layer;
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  const Vec3 p = o.transform().position();
  j["position"] = {p.x, p.y, p.z};
  j["rotation"] = o.transform().rotation();
  // An object without a parent gets an explicit null, so the key is present either way.
  j["parent"] = o.parent() ? nlohmann::json(o.parent()->name) : nlohmann::json();
  nlohmann::json comps = nlohmann::json::object();
  for (const auto& c : o.components()) {
    // The field list comes from the type, so a component without one has nothing to dump.
    if (c->IsDestroyed() || !c->type()) continue;
    nlohmann::json fields = nlohmann::json::object();
    fields["enabled"] = c->enabled();
    for (const auto& f : c->type()->fields) fields[f.name] = f.write(*c);
    std::string key = c->type()->name;
    // JSON keys must be unique, and assigning to a taken one would replace the earlier component.
    // Three components of type Spike become "Spike", "Spike#2" and "Spike#3", in component order.
    for (int n = 2; comps.contains(key); ++n) key = c->type()->name + "#" + std::to_string(n);
    comps[key] = std::move(fields);
  }
  j["components"] = std::move(comps);
  return j;
}
}  // namespace

nlohmann::json DumpWorld(World& world, const std::map<std::string, int>& prefs) {
  const Clock& clock = world.clock();
  nlohmann::json j;
  j["frame"] = clock.frameCount();
  j["time"] = clock.time();
  j["realTime"] = clock.realtimeSinceStartup();
  j["timeScale"] = clock.timeScale();
  j["fixedDeltaTime"] = clock.fixedDeltaTime();
  j["scene"] = {{"index", world.activeSceneIndex()}, {"name", world.activeSceneName()}, {"loads", world.sceneLoads()}};
  j["prefs"] = nlohmann::json::object();
  for (const auto& [k, v] : prefs) j["prefs"][k] = v;
  j["log"] = nlohmann::json::array();
  for (const auto& line : Log::Lines()) j["log"].push_back({{"level", Log::LevelName(line.level)}, {"text", line.text}});
  // The rumble asked for, on whatever device there is (none headless).
  j["haptics"] = world.services().haptics ? world.services().haptics->State() : nlohmann::json::array();
  j["objects"] = nlohmann::json::array();
  for (GameObject* o : world.AllObjects()) j["objects"].push_back(DumpObject(*o));
  return j;
}

}  // namespace tether
