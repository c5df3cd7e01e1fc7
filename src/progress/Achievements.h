#pragma once
// The player's achievements, kept in the save record's `achievements` flags. One tracker lives on
// the progress holder's object (kept across scene loads). Game code reports what happens (a swing,
// a dash, a death, a level started or finished); the holder asks it, before each save, for the
// achievements that follow from the progress itself (coins, power-ups, levels). A newly unlocked
// one waits in a queue for the banner of the scene that is showing.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progress/GameData.h"

namespace tether {

template <class C>
struct Registration;

class GameController;
class GameObject;

class Achievements : public Component {
 public:
  /// Index in the record's `achievements` flags.
  enum Id : int {
    FirstSwing = 0,  ///< hooked onto a hinge
    FirstDash,       ///< dashed
    NoDeathLevel,    ///< finished a level without dying since entering it
    AllCoins,        ///< finished a level with every one of its coins taken
    CoinsBanked,     ///< a balance of `coinGoal` coins
    AllPowerUps,     ///< every power-up of the shop owned
    HalfwayLevel,    ///< played level `halfwayLevel` (or opened it in the menu)
    GameFinished,    ///< won the last level
    kCount
  };

  static Instance<Achievements> instance;

  std::vector<std::string> titles;        ///< one per Id, shown by the banner and the panel
  std::vector<std::string> descriptions;  ///< one per Id, for the panel
  int coinGoal = 1000;                    ///< coins for CoinsBanked
  int halfwayLevel = 16;                  ///< level for HalfwayLevel
  int lastLevel = 32;                     ///< level whose win is GameFinished

  void Awake() override;

  // --- What happens in play (nothing without a tracker or a holder) ----------------------------
  static void Swung(World& world);
  static void Dashed(World& world);
  static void Died(World& world);
  static void LevelStarted(World& world, int level);
  static void LevelFinished(World& world, int level);
  static void MenuShown(World& world);

  /// What the progress alone has earned: the Ids whose conditions hold.
  struct Standing {
    int coins = 0;
    const GameData::Flags* weapons = nullptr;
    int levelAt = 0;       ///< the highest level the menu opens
    bool reached = false;  ///< the last level was won in this run
  };
  std::vector<Id> Earned(const Standing& standing) const;

  /// Sets the flags of what the holder's progress has earned and queues their banners; the holder
  /// calls this before it writes the record, so that nothing more needs saving.
  void CheckStanding(GameController& holder);

  /// Sets the flag of `id` on the holder and queues its banner; false when it was set already.
  bool Grant(GameController& holder, Id id);

  /// The next achievement to show, taken off the queue.
  std::optional<Id> NextBanner();
  std::string TitleOf(int id) const;
  std::string DescriptionOf(int id) const;

  /// Whether the holder has `id` (a short record counts the missing entries as not unlocked).
  static bool Has(const GameController& holder, int id);

 private:
  friend struct Registration<Achievements>;
  /// Grants `id` and saves (for what happens in play).
  static void Unlock(Id id);

  std::deque<Id> pending;
  int visitLevel = 0;                       // the level being played since it was entered (0: none)
  bool diedOnVisit = false;                 // a death since then
  std::vector<Ref<GameObject>> levelCoins;  // the coins of the level when its attempt began
};

}  // namespace tether
