#pragma once
// A level played by itself to show a stuck player the way through. The game asks for one and
// ends it; the app puts its pilot at the controls while one runs and reports the player's taps,
// which never reach the game meanwhile. A world the app did not equip has no pilot, and the
// game then offers no demonstration.
namespace tether {

class World;

class Demonstration {
 public:
  bool available = false;    ///< set by the app where a pilot can play a level
  bool active = false;       ///< running: the pilot plays, nothing the level earns is kept
  bool interrupted = false;  ///< the player tapped while it ran (set by the app)

  /// The demonstration state of a world, made on first use (unavailable) when the app set none.
  static Demonstration& Of(World& world);
  /// Whether a world's demonstration is running; false without making one.
  static bool Running(World& world);

  /// Starts one; false when no pilot is available.
  bool Start();
  void Stop() { active = interrupted = false; }
};

}  // namespace tether
