#pragma once
// Rumble: a short vibration of the player's device (a game controller's motors, a phone's
// vibrator). Game code asks for one through Haptics::Of(world); the backend decides what shakes.
// A backend without a device simply does nothing. Every request is kept in a short history that
// the state dump shows, whatever the backend, so that tests can observe them.
#include <cstdint>
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tether {

class World;

class Haptics {
 public:
  /// One request as it was made.
  struct Pulse {
    std::uint64_t frame = 0;  ///< the world's frame when it was asked for
    float strength = 0;       ///< 0..1
    float seconds = 0;        ///< how long
    std::string reason;       ///< what in the game asked (for the dump and logs)
  };

  virtual ~Haptics() = default;

  /// The haptics of `world` (services().haptics); a world without one gets the recording one.
  static Haptics& Of(World& world);

  /// Asks for a rumble of `strength` (clamped to 0..1) lasting `seconds` (clamped to 0..2);
  /// nothing while rumble is off.
  void Rumble(World& world, float strength, float seconds, const std::string& reason);

  /// The player's setting: off, no request reaches the device (nor the history).
  void SetEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  /// The requests made so far, oldest first (at most kHistory).
  const std::deque<Pulse>& history() const { return history_; }
  nlohmann::json State() const;

  static constexpr std::size_t kHistory = 64;

 protected:
  /// Makes the device shake; strength and seconds are already clamped.
  virtual void Play(float strength, float seconds) = 0;

 private:
  std::deque<Pulse> history_;
  bool enabled_ = true;
};

/// Keeps the requests and shakes nothing: headless runs and tests.
class RecordingHaptics final : public Haptics {
 protected:
  void Play(float, float) override {}
};

}  // namespace tether
