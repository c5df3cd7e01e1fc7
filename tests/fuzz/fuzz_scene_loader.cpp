// Feeds arbitrary bytes to the scene loader as a scene file, with the shipped templates, sounds and
// project settings: bad data must be refused with a DataError and never crash. What loads is made
// live and run for a few frames, so that the builder, the components' start-up and the physics layer
// all see it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneLoader.h"

namespace {

// The shipped assets (TETHER_FUZZ_ASSETS, set by the build), shared by every input so that templates
// are read and checked once.
std::shared_ptr<tether::Assets> SharedAssets() {
  static const auto assets = [] {
    const char* root = std::getenv("TETHER_FUZZ_ASSETS");
    return std::make_shared<tether::Assets>(root && *root ? root : TETHER_FUZZ_ASSETS);
  }();
  return assets;
}

// Components that save (the progress holder) write here, not into the working directory.
const std::string& DataDirectory() {
  static const std::string dir = [] {
    const auto path = std::filesystem::temp_directory_path() / ("tether-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (tether::Log::SetEcho(false), true);
  (void)quiet;
  const nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return 0;
  // Synthesised sounds are kept across inputs: making the music again for every input would leave
  // little time for fuzzing.
  static std::unique_ptr<tether::SoundBank> sounds = std::make_unique<tether::SoundBank>(SharedAssets()->root());
  try {
    tether::World world(tether::WorldSetup{SharedAssets(), DataDirectory(), 1});
    world.services().sounds = std::move(sounds);
    tether::EquipHeadlessServices(world);
    struct GiveBack {
      tether::World& world;
      ~GiveBack() { sounds = std::move(world.services().sounds); }
    } giveBack{world};
    tether::SceneLoader(world).LoadScene(j, "fuzz.json");
    for (int frame = 0; frame < 3; ++frame) world.RunFrame(1.0 / 60.0);
  } catch (const tether::DataError&) {
  } catch (const nlohmann::json::exception&) {
    // A json type error escaping the loader would be a bug: let it crash loudly.
    __builtin_trap();
  }
  tether::Log::Clear();
  return 0;
}
