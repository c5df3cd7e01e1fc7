#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tether {

// The serialisable record of the player's progress; its field names, types and order are the save-file
// format.
class GameData {
 public:
  // A boolean array of the record; absent when the stream held a null reference.
  using Flags = std::optional<std::vector<bool>>;

  bool getIsGameStartedFirstTime() const;
  void setIsGameStartedFirstTime(bool value);
  // Holds the Mega Dash ownership flag despite its name.
  bool getIsMusicOn() const;
  void setIsMusicOn(bool value);
  bool getShield() const;
  void setShield(bool value);
  bool getDisappear() const;
  void setDisappear(bool value);
  bool getJetpack() const;
  void setJetpack(bool value);
  bool getUlt() const;
  void setUlt(bool value);
  bool getDoubleCoins() const;
  void setDoubleCoins(bool value);

  std::int32_t getSelectedPlayer() const;
  void setSelectedPlayer(std::int32_t value);
  std::int32_t getSelectedWeapon() const;
  void setSelectedWeapon(std::int32_t value);
  std::int32_t getCoins() const;
  void setCoins(std::int32_t value);
  std::int32_t getHighScore() const;
  void setHighScore(std::int32_t value);

  const Flags& getPlayers() const;
  void setPlayers(Flags value);
  const Flags& getLevels() const;
  void setLevels(Flags value);
  const Flags& getWeapons() const;
  void setWeapons(Flags value);
  const Flags& getAchievements() const;
  void setAchievements(Flags value);
  const Flags& getCollectedItems() const;
  void setCollectedItems(Flags value);

  friend bool operator==(const GameData&, const GameData&) = default;

 private:
  bool isGameStartedFirstTime = false;
  bool isMusicOn = false;
  bool isshield = false;
  bool isdisappear = false;
  bool isjetpack = false;
  bool isult = false;
  bool doubleCoins = false;
  std::int32_t selectedPlayer = 0;
  std::int32_t selectedWeapon = 0;
  std::int32_t coins = 0;
  std::int32_t highScore = 0;
  Flags players;
  Flags levels;
  Flags weapons;
  Flags achievements;
  Flags collectedItems;
};

}  // namespace tether
