#pragma once
// The rewarded-video advertising service. Game code registers listeners, initialises the
// service with its game identifier and test-mode flag, and asks it to show a placement; the
// service answers through the four listener reports. Reports are queued and delivered on the
// main thread between frames (DeliverReports), never from inside a frame, so listeners may
// change game state directly.
//
// Listeners are held weakly: a listener whose object was destroyed or whose scene is gone is
// dropped and never called.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/FieldTypes.h"

namespace tether {

class Object;
class World;

/// How a showing ended, in the service's own numbering.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
template <>
struct EnumNames<ShowResult> {
  static constexpr std::array<std::string_view, 3> names{"failed", "skipped", "finished"};
};

/// The listener interface of the service, in its slot order.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnAdReady(const std::string& placementId) = 0;
  virtual void OnAdError(const std::string& message) = 0;
  virtual void OnAdStarted(const std::string& placementId) = 0;
  virtual void OnAdFinished(const std::string& placementId, ShowResult result) = 0;
};

class Assets;

/// The service's settings (project.json, "ads"): the game's identifier at the service, whether
/// it runs in test mode, and how the local stand-in behaves.
struct AdSettings {
  std::string gameId;
  bool testMode = true;
  double videoSeconds = 5.0;  ///< length of the local stand-in video, real seconds
  double loadSeconds = 1.0;   ///< how long the local stand-in takes to get a placement ready
  bool offline = false;       ///< the local stand-in behaves as if there were no network

  /// Reads the "ads" object of the project settings; defaults where a key (or the file) is
  /// missing. Throws DataError for an unknown key or a value of the wrong kind.
  static AdSettings FromProject(const Assets& assets);
};

class AdService {
 public:
  virtual ~AdService() = default;

  /// The service of `world` (services().ads); a world that has none gets the scripted one.
  static AdService& Of(World& world);

  // --- Game side ------------------------------------------------------------------------
  /// Adds a listener that lives as long as `owner` (the component that implements it). The
  /// same listener is added once however often it registers.
  void AddListener(Object& owner, AdListener& listener);
  /// Starts the service; a second call does nothing. Placements then begin to load.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsInitialized() const = 0;
  /// The placement can be shown now.
  virtual bool IsReady(std::string_view placementId) const = 0;
  /// Shows a placement; the outcome always arrives as OnAdFinished (failed when the service is
  /// offline, not started or the placement is not ready).
  virtual void Show(const std::string& placementId) = 0;

  // --- Backend side ---------------------------------------------------------------------
  /// True while a video covers the game (the game stands still and hears nothing).
  virtual bool IsShowing() const { return false; }
  /// Between frames: `realSeconds` have passed since the last call. The backend advances what
  /// it plays; reports it makes are queued.
  virtual void Advance(double /*realSeconds*/) {}
  /// Scripted input ends the showing in progress with `result`; false when nothing was pending.
  virtual bool EndShowing(ShowResult result) = 0;
  /// Calls the live listeners with every queued report, in order. Reports made while
  /// delivering wait for the next call.
  void DeliverReports();

  /// Listeners still alive (tests, the dump).
  std::size_t listenerCount() const;
  /// Reports queued and not yet delivered.
  std::size_t pendingReports() const { return queue_.size(); }

 protected:
  void QueueReady(std::string placementId);
  void QueueError(std::string message);
  void QueueStarted(std::string placementId);
  void QueueFinished(std::string placementId, ShowResult result);

 private:
  enum class Kind { Ready, Error, Started, Finished };
  struct Report {
    Kind kind;
    std::string text;  // placement id or message
    ShowResult result = ShowResult::Failed;
  };
  struct Entry {
    std::weak_ptr<Object> owner;
    AdListener* listener = nullptr;  // part of `owner`, valid while it lives
  };
  std::vector<Entry> listeners_;
  std::vector<Report> queue_;
};

/// The placement of the game's rewarded videos.
inline constexpr std::string_view kRewardedPlacement = "rewardedVideo";

}  // namespace tether
