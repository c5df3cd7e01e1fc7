#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progress/DeathStreak.h"
#include "progress/GameData.h"
#include "progress/GameDataFile.h"

namespace tether {

template <class C>
struct Registration;

// The one holder of the player's persistent progress, kept across scene loads and mirrored into
// "GameData.dat" whenever someone calls Save().
class GameController : public Component {
 public:
  static Instance<GameController> instance;

  int currentLevel = -1;  ///< level transitions made by NextLevel in this run; indexes `levels`
  int currentScore = 0;   ///< score of the level being played or left
  int currentLives = 0;   ///< lives of the level being played
  bool reached = false;   ///< level 32 was finished in this run
  DeathStreak deathStreak;  ///< deaths in a row on the level played (not saved)

  bool isGameStartedFirstTime = false;
  bool megaDashp = false;  ///< Mega Dash owned (stored as the record's `isMusicOn`)
  bool shield = false;
  bool disappear = false;
  bool jetpack = false;
  bool ult = false;
  int selectedPlayer = 0;  ///< index into the level controller's player templates
  int selectedWeapon = 0;  ///< power-up bought last, 0 when none
  int coins = 0;
  int highScore = 0;

  // Absent until loaded or created; a loaded record may hold a null array, which is kept as such.
  GameData::Flags players;
  GameData::Flags levels;
  GameData::Flags weapons;
  GameData::Flags achievements;
  GameData::Flags collectedItems;

  void Awake() override;

  void MakeSingleton();
  void InitializeGameVariables();
  void Load();
  void Save();

  /// Number of entries of `weapons`: element 0 and the five power-ups.
  static constexpr std::size_t kWeaponSlots = 6;
  /// `weapons`, grown to kWeaponSlots entries first when a loaded record held a null or short
  /// array (new entries are not owned), so that every power-up index can be read and written.
  std::vector<bool>& Weapons();
  /// Number of entries of `achievements`.
  static constexpr std::size_t kAchievementSlots = 8;
  /// `achievements`, grown to kAchievementSlots entries (not unlocked) when a loaded record held a
  /// null or short array.
  std::vector<bool>& AchievementFlags();
  /// `players` (the owned character looks), grown to at least `count` entries when a loaded
  /// record held a null or short array; the first look is always owned.
  std::vector<bool>& Players(std::size_t count);

  /// The record last loaded or created (absent before the first load or creation).
  const std::optional<GameData>& Data() const { return data; }

 private:
  friend struct Registration<GameController>;
  GameDataFile File() const;

  std::optional<GameData> data;
  bool leaveFileAlone = false;  // the file could not be read (or moved aside): saves must not replace it
};

}  // namespace tether
