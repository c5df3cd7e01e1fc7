#pragma once
// What the game asks of the app around it: open an address (the store page), leave, and switch
// the window to fullscreen where there is a window to switch. The app connects it to the
// platform backend at start; a world it did not equip (tests, tools) gets one that only keeps
// a record of what was asked, so that tests and dumps can see it.
#include <functional>
#include <string>
#include <vector>

namespace tether {

class World;

class AppHost {
 public:
  /// Set by the app: opens an address in the system's browser or store; false when not possible.
  std::function<bool(const std::string&)> openUrl;
  /// Set by the app where a window can switch to fullscreen; empty elsewhere.
  std::function<void(bool)> setFullscreen;

  std::vector<std::string> openedUrls;  ///< every address asked for, oldest first
  bool quitRequested = false;           ///< the game asked to leave; the run loop ends after the frame
  bool fullscreen = false;              ///< what the game last asked for

  /// The host of a world, made on first use when the app has not set one.
  static AppHost& Of(World& world);

  bool OpenUrl(const std::string& url);
  /// On a desktop the run loop ends after the frame; a phone's backend sends the app to the
  /// background instead.
  void Quit() { quitRequested = true; }
  bool CanSetFullscreen() const { return static_cast<bool>(setFullscreen); }
  void SetFullscreen(bool on);
};

}  // namespace tether
