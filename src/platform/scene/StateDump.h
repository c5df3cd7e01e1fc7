#pragma once
// The state dump: one JSON object with the clocks, the scene, the preferences, the log and
// every live object with each component's registered fields and run-time state.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace tether {

class World;

nlohmann::json DumpWorld(World& world, const std::map<std::string, int>& prefs);

}  // namespace tether
