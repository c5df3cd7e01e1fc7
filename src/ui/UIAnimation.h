#pragma once
// The coin fly-to-counter effect: a fixed pool of coin images that fly, on request, from where
// coins were collected to one point (the counter) along tweened straight paths of random
// length, each going back to the pool when it lands.
//
// Positions are in the widget's own space: canvas units from its rectangle's bottom-left
// corner (the widget stretches over its canvas). CanvasPointOf turns a world position into it.

#include <vector>

#include "platform/anim/Ease.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/FieldTypes.h"

namespace tether {

template <class C>
struct Registration;

class Text;

class UIAnimation final : public Component {
 public:
  /// The widget created most recently.
  static Instance<UIAnimation> instance;

  Vec3 targetPosition{0, 0, 0};  ///< where every coin flies to

  void Awake() override;

  /// Flies `amount` coin images from `collectedCoinPosition` (± `spread` sideways) to
  /// `targetPosition`. Coins beyond the idle images are dropped, not queued.
  void AddCoins(Vec3 collectedCoinPosition, int amount);

  int Coins() const { return coins_; }
  /// Stores the value and writes it to the counter text as a plain decimal integer.
  void SetCoins(int value);

  /// A world position (seen by the main camera) in this widget's space.
  Vec3 CanvasPointOf(Vec3 worldPosition) const;

  /// Coin images idle in the pool right now.
  std::size_t idleCoins() const { return coinsQueue.size(); }

 private:
  friend struct Registration<UIAnimation>;

  Ref<Text> coinUIText;
  TemplateRef animatedCoinTemplate;
  int maxCoins = 0;
  // Idle images, oldest first. A vector keeps its capacity as images fly and land (a deque
  // takes and frees blocks), so a landing allocates nothing.
  std::vector<Ref<GameObject>> coinsQueue;
  float minAnimDuration = 0.5f, maxAnimDuration = 1.0f;  ///< seconds
  Ease easeType = kDefaultEase;
  float spread = 0;  ///< canvas units
  int coins_ = 0;
  int flights_ = 0;  // coins sent on their way so far, for the dump
};

}  // namespace tether
