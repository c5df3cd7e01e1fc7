#pragma once
// The dash energy: a plain value owned by the HUD's energy bar, 0 to 100, refilled over time.

namespace tether {

class Mana {
 public:
  static constexpr int MANA_MAX = 100;

  float manaAmount = 0;        ///< current energy, 0..100 after each update
  float manaRegenAmount = 10;  ///< energy gained per second of scaled time

  /// One frame of refill: `deltaTime` scaled seconds at `manaRegenAmount` per second, clamped.
  void Update(float deltaTime);
  /// Takes `amount` if there is that much, else changes nothing. The game spends through the
  /// bar instead; this stays for scenes that bind it.
  void TrySpendMana(int amount);
  float GetManaNormalized() const;
};

}  // namespace tether
