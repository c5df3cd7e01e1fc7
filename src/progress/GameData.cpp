/*
 * Stores and returns the members of the progress record without checking ranges or array lengths,
 * so callers must keep the values sensible. GameDataCodec reaches the members through pointers to
 * these accessors, so changing a signature here also means changing its field table and helper
 * types.
 */
#include "progress/GameData.h"

#include <utility>

namespace tether {

bool GameData::getIsGameStartedFirstTime() const { return isGameStartedFirstTime; }
void GameData::setIsGameStartedFirstTime(bool value) { isGameStartedFirstTime = value; }
bool GameData::getIsMusicOn() const { return isMusicOn; }
void GameData::setIsMusicOn(bool value) { isMusicOn = value; }
bool GameData::getShield() const { return isshield; }
void GameData::setShield(bool value) { isshield = value; }
bool GameData::getDisappear() const { return isdisappear; }
void GameData::setDisappear(bool value) { isdisappear = value; }
bool GameData::getJetpack() const { return isjetpack; }
void GameData::setJetpack(bool value) { isjetpack = value; }
bool GameData::getUlt() const { return isult; }
void GameData::setUlt(bool value) { isult = value; }
// GameController::Save() does not set this member, so a value read from the file is written back
// unchanged.
bool GameData::getDoubleCoins() const { return doubleCoins; }
void GameData::setDoubleCoins(bool value) { doubleCoins = value; }
std::int32_t GameData::getSelectedPlayer() const { return selectedPlayer; }
void GameData::setSelectedPlayer(std::int32_t value) { selectedPlayer = value; }
std::int32_t GameData::getSelectedWeapon() const { return selectedWeapon; }
void GameData::setSelectedWeapon(std::int32_t value) { selectedWeapon = value; }
std::int32_t GameData::getCoins() const { return coins; }
void GameData::setCoins(std::int32_t value) { coins = value; }
std::int32_t GameData::getHighScore() const { return highScore; }
void GameData::setHighScore(std::int32_t value) { highScore = value; }
// The array getters return a reference into the record, not a copy, so it shows later changes and
// must not outlive the record. An absent array differs from an empty one: the encoder writes the
// first as null and the second as an array of length 0.
const GameData::Flags& GameData::getPlayers() const { return players; }
// Taken by value and moved in: a caller that passes its own variable keeps its array, and one that
// passes a temporary avoids a second copy.
void GameData::setPlayers(GameData::Flags value) { players = std::move(value); }
const GameData::Flags& GameData::getLevels() const { return levels; }
void GameData::setLevels(GameData::Flags value) { levels = std::move(value); }
const GameData::Flags& GameData::getWeapons() const { return weapons; }
void GameData::setWeapons(GameData::Flags value) { weapons = std::move(value); }
const GameData::Flags& GameData::getAchievements() const { return achievements; }
void GameData::setAchievements(GameData::Flags value) { achievements = std::move(value); }
const GameData::Flags& GameData::getCollectedItems() const { return collectedItems; }
void GameData::setCollectedItems(GameData::Flags value) { collectedItems = std::move(value); }

}  // namespace tether
