#pragma once
// The "levelAt" preference: the highest level the level menu lets the player open. It is only
// ever raised, so replaying a lower level never locks anything again.
#include <optional>
#include <string_view>
#include <vector>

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
  /// When the preferences hold no "levelAt" (a lost or deleted preferences file) but the save record
  /// has levels marked done, stores the number of the last marked level: a sound lower bound, as a
  /// level is only marked once a run has finished at least that many levels.
  static void Recover(World& world, const std::optional<std::vector<bool>>& levels);
  /// What Recover stores for these flags; 0 when nothing beyond the first level is marked.
  static int RecoveredLevel(const std::optional<std::vector<bool>>& levels);
  /// What Raise leaves stored, given the stored value.
  static int Raised(int stored, int level) { return level > stored ? level : stored; }
};

}  // namespace tether
