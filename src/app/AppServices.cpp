#include "app/AppServices.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/World.h"

namespace tether {

struct AppServices::Impl {
  World& world;
  Platform& platform;
  CommandLine options;
};

AppServices::AppServices(World& world, Platform& platform, const CommandLine& options)
    : impl_(std::make_unique<Impl>(Impl{world, platform, options})) {}

AppServices::~AppServices() = default;

std::string AppServices::StartScene() const { return "1"; }

void AppServices::BeforeFrame(long long) {}

bool AppServices::FindButton(const std::string&, Vec2&) { return false; }

void AppServices::ReportAd(const std::string& result) { Log::Warning("no rewarded video is pending (" + result + ")"); }

bool AppServices::QuitRequested() const { return false; }

std::map<std::string, int> AppServices::Preferences() const { return {}; }

}  // namespace tether
