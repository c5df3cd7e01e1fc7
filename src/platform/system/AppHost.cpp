/*
 * Records each request first, then passes it to the app's callback when one is set.
 */
#include "platform/system/AppHost.h"

#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace tether {

AppHost& AppHost::Of(World& world) {
  auto& app = world.services().app;
  if (!app) app = std::make_unique<AppHost>();
  return *app;
}

bool AppHost::OpenUrl(const std::string& url) {
  openedUrls.push_back(url);
  // With no callback this gives false, yet the address stays recorded.
  return openUrl ? openUrl(url) : false;
}

void AppHost::SetFullscreen(bool on) {
  fullscreen = on;
  if (setFullscreen) setFullscreen(on);
}

}  // namespace tether
