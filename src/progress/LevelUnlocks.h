#pragma once
// The "levelAt" preference: the highest level the level menu lets the player open. It is only
// ever raised, so replaying a lower level never locks anything again.
#include <string_view>

namespace tether {

class Preferences;
class World;

class LevelUnlocks {
 public:
  static constexpr std::string_view kKey = "levelAt";

  /// The world's preferences store, made from its data directory on first use.
  static Preferences& Store(World& world);
  /// The stored value, 0 when absent.
  static int Get(World& world);
  /// Stores `level` when it is greater than the stored value (absent counts as 0).
  static void Raise(World& world, int level);
  /// What Raise leaves stored, given the stored value.
  static int Raised(int stored, int level) { return level > stored ? level : stored; }
};

}  // namespace tether
