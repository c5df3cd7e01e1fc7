#pragma once
// Connects a platform backend to a world: audio, preferences, drawing, the scripted-input
// hooks that need the UI, the advertising reports and the autopilot.
#include <map>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Math.h"

namespace tether {

class Platform;
class World;

class AppServices {
 public:
  AppServices(World& world, Platform& platform, const CommandLine& options);
  ~AppServices();

  /// The scene a run starts in when the command line names none.
  std::string StartScene() const;
  /// Before each frame: the autopilot looks and presses.
  void BeforeFrame(long long frame);
  bool FindButton(const std::string& objectName, Vec2& screenCenter);
  /// True while the game shows a level played by the demonstration's pilot.
  bool DemonstrationRunning() const;
  /// Scripted input ends the pending rewarded video with "finished", "skipped" or "failed".
  void ReportAd(const std::string& result);
  /// True while a service's screen (a rewarded video) covers the game: it stands still.
  bool CoversGame() const;
  /// After the frame's wait, before the world runs it: the services advance `realSeconds` and
  /// deliver their reports to the game.
  void BetweenFrames(double realSeconds);
  bool QuitRequested() const;
  std::map<std::string, int> Preferences() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tether
