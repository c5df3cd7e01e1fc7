#pragma once
// The analytics service: the game switches it on and sends no events. It keeps no data and
// opens no connection; it only remembers that it was started, for the state dump.
namespace tether {

class Analytics {
 public:
  /// Starts the service; later calls do nothing.
  static void Initialize();
  static bool IsInitialized();
  /// Back to "not started" (tests).
  static void Reset();
};

}  // namespace tether
