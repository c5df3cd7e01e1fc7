/*
 * Turns events of play and stored progress into achievement flags, each newly set flag also
 * queuing a banner. Events enter through static functions that look up the one registered tracker,
 * and they save as soon as a flag is new. Conditions read from the progress take the path
 * CheckStanding, Earned, Grant, which leaves saving to the caller. LevelStarted has to run before
 * LevelFinished, because it records the visit and the coins that the finish is judged by.
 */
#include "progress/Achievements.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/system/Demonstration.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "progress/GameController.h"
#include "progress/LevelUnlocks.h"

namespace tether {

Instance<Achievements> Achievements::instance;

namespace {
// Index of the first power-up in `weapons` (element 0 is not an item).
constexpr std::ptrdiff_t kFirstPowerUp = 1;

Achievements* Tracker() { return Achievements::instance.Get(); }
}  // namespace

void Achievements::Awake() {
  // Only the tracker beside the surviving holder counts; a duplicate's goes with its object.
  const GameController* holder = gameObject()->GetComponent<GameController>();
  // The holder must have registered itself before this runs, otherwise the tracker beside it stays
  // unregistered. A tracker with no holder on its object may register as well.
  if (!instance.Exists() && (!holder || GameController::instance.Is(holder))) instance = this;
}

// Saves only when the flag is new, so the many swings and dashes after the first cause no further
// writes.
void Achievements::Unlock(Id id) {
  Achievements* self = Tracker();
  GameController* holder = GameController::instance.Get();
  if (!self || !holder) return;
  if (self->Grant(*holder, id)) holder->Save();
}

// The flag is the guard against a second banner. The index is not checked here, so
// AchievementFlags() has to return a list that covers every Id.
bool Achievements::Grant(GameController& holder, Id id) {
  std::vector<bool>& flags = holder.AchievementFlags();
  const auto k = static_cast<std::size_t>(id);
  if (flags[k]) return false;
  flags[k] = true;
  pending.push_back(id);
  Log::Info("achievement unlocked: " + TitleOf(id));
  return true;
}

// A demonstration is the pilot's play, not the player's: it earns nothing.
void Achievements::Swung(World& world) {
  if (!Demonstration::Running(world)) Unlock(FirstSwing);
}
void Achievements::Dashed(World& world) {
  if (!Demonstration::Running(world)) Unlock(FirstDash);
}

void Achievements::Died(World& world) {
  if (Achievements* self = Tracker(); self && !Demonstration::Running(world)) self->diedOnVisit = true;
}

void Achievements::LevelStarted(World& world, int level) {
  Achievements* self = Tracker();
  if (!self) return;
  // A reload after a death or a restart is the same visit; another level is a new one.
  if (level != self->visitLevel) {
    // Dying on level 5 and reloading it keeps diedOnVisit true; going on to level 6 clears it.
    self->visitLevel = level;
    self->diedOnVisit = false;
  }
  // Collected anew at every start, so the references name the coins of this attempt and not those
  // of the one before.
  self->levelCoins.clear();
  for (GameObject* coin : world.FindGameObjectsWithTag("Coin")) self->levelCoins.emplace_back(coin);
  if (level >= self->halfwayLevel) Unlock(HalfwayLevel);
}

void Achievements::LevelFinished(World& world, int level) {
  Achievements* self = Tracker();
  if (!self || Demonstration::Running(world)) return;
  // Worked out before the visit is reset below. A finish whose level was not the one started last
  // does not count as flawless.
  const bool flawless = self->visitLevel == level && !self->diedOnVisit;
  // Every coin there was at the start has been taken (a taken coin is gone).
  const bool allCoins =
      !self->levelCoins.empty() && std::none_of(self->levelCoins.begin(), self->levelCoins.end(),
                                                [](const Ref<GameObject>& c) { return c.Get() != nullptr; });
  // With 0 stored, playing the same level again counts as a new visit and gets a fresh chance at a
  // flawless finish.
  self->visitLevel = 0;
  self->diedOnVisit = false;
  if (flawless) Unlock(NoDeathLevel);
  if (allCoins) Unlock(AllCoins);
  if (level >= self->lastLevel) Unlock(GameFinished);
}

void Achievements::MenuShown(World&) {
  Achievements* self = Tracker();
  if (!self) return;
  self->visitLevel = 0;
  self->diedOnVisit = false;
  self->levelCoins.clear();
  // Older progress may already hold what a new achievement asks for.
  if (GameController* holder = GameController::instance.Get()) {
    // CheckStanding returns nothing, so a longer queue is the sign that a flag was set and the
    // record needs writing.
    const std::size_t before = self->pending.size();
    self->CheckStanding(*holder);
    if (self->pending.size() != before) holder->Save();
  }
}

// Lists every condition that holds, including those unlocked long ago; Grant sorts out the ones
// already flagged.
std::vector<Achievements::Id> Achievements::Earned(const Standing& s) const {
  std::vector<Id> out;
  if (s.coins >= coinGoal) out.push_back(CoinsBanked);
  if (s.weapons && *s.weapons) {
    const std::vector<bool>& owned = **s.weapons;
    const auto end = static_cast<std::ptrdiff_t>(GameController::kWeaponSlots);
    // The size test comes first because the range would otherwise run past a short list. Slot 0 is
    // skipped and entries beyond kWeaponSlots are ignored, so neither can decide the result.
    if (owned.size() >= GameController::kWeaponSlots &&
        std::all_of(owned.begin() + kFirstPowerUp, owned.begin() + end, [](bool b) { return b; })) {
      out.push_back(AllPowerUps);
    }
  }
  if (s.levelAt >= halfwayLevel) out.push_back(HalfwayLevel);
  if (s.reached) out.push_back(GameFinished);
  return out;
}

void Achievements::CheckStanding(GameController& holder) {
  Standing s;
  s.coins = holder.coins;
  s.weapons = &holder.weapons;
  s.levelAt = LevelUnlocks::Get(world());
  s.reached = holder.reached;
  for (Id id : Earned(s)) Grant(holder, id);
}

std::optional<Achievements::Id> Achievements::NextBanner() {
  if (pending.empty()) return std::nullopt;
  const Id id = pending.front();
  pending.pop_front();
  return id;
}

// Ids count from 0 but the substitute title counts from 1: id 2 without a text reads "Achievement
// 3".
std::string Achievements::TitleOf(int id) const {
  if (id >= 0 && id < static_cast<int>(titles.size())) return titles[static_cast<std::size_t>(id)];
  return "Achievement " + std::to_string(id + 1);
}

std::string Achievements::DescriptionOf(int id) const {
  if (id >= 0 && id < static_cast<int>(descriptions.size())) return descriptions[static_cast<std::size_t>(id)];
  return {};
}

bool Achievements::Has(const GameController& holder, int id) {
  const GameData::Flags& flags = holder.achievements;
  return flags && id >= 0 && static_cast<std::size_t>(id) < flags->size() && (*flags)[static_cast<std::size_t>(id)];
}

TETHER_REGISTER(Achievements, "Achievements",
                .Field("titles", &Achievements::titles)
                .Doc("one text per achievement, in the order of the record's flags")
                    .Field("descriptions", &Achievements::descriptions)
                    .Doc("one text per achievement, in the order of the record's flags")
                    .Field("coinGoal", &Achievements::coinGoal)
                    .Field("halfwayLevel", &Achievements::halfwayLevel)
                    .Field("lastLevel", &Achievements::lastLevel)
                    .StateFn("pending",
                             [](const Achievements& a) {
                               nlohmann::json out = nlohmann::json::array();
                               // Written as flag indices in queue order, the first being the next
                               // banner to show.
                               for (Achievements::Id id : a.pending) out.push_back(static_cast<int>(id));
                               return out;
                             })
    .Doc("queued banners")
                    .State("visitLevel", &Achievements::visitLevel)
                    .State("diedOnVisit", &Achievements::diedOnVisit));

}  // namespace tether
