/*
 * Holds the energy arithmetic: refilling goes through the dash rules, which clamp the result, and
 * spending is all or nothing.
 */
#include "player/Mana.h"

#include "player/DashRules.h"

namespace tether {

void Mana::Update(float deltaTime) { manaAmount = dash::Regenerate(manaAmount, manaRegenAmount, deltaTime); }

void Mana::TrySpendMana(int amount) {
  if (manaAmount >= static_cast<float>(amount)) manaAmount -= static_cast<float>(amount);
}

float Mana::GetManaNormalized() const { return manaAmount / static_cast<float>(MANA_MAX); }

}  // namespace tether
