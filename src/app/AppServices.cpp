#include "app/AppServices.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace tether {

struct AppServices::Impl {
  World& world;
  Platform& platform;
  CommandLine options;
};

AppServices::AppServices(World& world, Platform& platform, const CommandLine& options)
    : impl_(std::make_unique<Impl>(Impl{world, platform, options})) {
  auto& prefs = world.services().prefs;
  if (!prefs) prefs = std::make_unique<tether::Preferences>(world.dataDir());
}

AppServices::~AppServices() = default;

std::string AppServices::StartScene() const { return "1"; }

void AppServices::BeforeFrame(long long) {}

bool AppServices::FindButton(const std::string&, Vec2&) { return false; }

void AppServices::ReportAd(const std::string& result) { Log::Warning("no rewarded video is pending (" + result + ")"); }

bool AppServices::QuitRequested() const { return false; }

std::map<std::string, int> AppServices::Preferences() const {
  const auto& prefs = impl_->world.services().prefs;
  return prefs ? prefs->All() : std::map<std::string, int>{};
}

}  // namespace tether
