// Feeds arbitrary bytes to the scene loader as a scene file: it must refuse bad data with a
// DataError and never crash. Objects are built and thrown away without running any hooks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/Assets.h"
#include "platform/scene/DataError.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (tether::Log::SetEcho(false), true);
  (void)quiet;
  const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return 0;
  auto assets = std::make_shared<tether::Assets>("");
  assets->mutableProject().layers = {"Default", "Ground"};
  assets->mutableProject().tags = {"Untagged", "Player", "hinge"};
  tether::World world(tether::WorldSetup{assets, "", 1});
  tether::SceneBuilder builder(world, "fuzz.json");
  std::vector<tether::GameObject*> roots;
  try {
    if (j.contains("objects") && j["objects"].is_array()) {
      for (const auto& o : j["objects"]) roots.push_back(builder.BuildObject(o, nullptr, ""));
      builder.ResolveReferences();
    }
  } catch (const tether::DataError&) {
  } catch (const nlohmann::json::exception&) {
    // A json type error escaping the loader would be a bug: let it crash loudly.
    __builtin_trap();
  }
  for (auto* r : world.AllObjects()) {
    if (!r->parent()) world.DiscardUnadopted(r);
  }
  tether::Log::Clear();
  return 0;
}
