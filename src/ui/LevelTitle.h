#pragma once
// A caption the HUD shows when a level starts (its number and name, or how to use the swing it
// brings in): fully seen for `showTime` seconds, then fading out over `fadeTime`, then hidden.
// Every Text on the object and below it fades together; the clock is the game's, so a pause
// holds the caption where it is.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class C>
struct Registration;

class Text;

class LevelTitle final : public Component {
 public:
  float showTime = 2;     ///< seconds fully seen
  float fadeTime = 0.6f;  ///< seconds of the fade that follows

  void Start() override;
  void Update() override;

  /// The share of the texts' own opacity seen `elapsed` seconds after the start: 1 while shown,
  /// falling evenly to 0 over the fade, 0 after it.
  static float Visibility(float elapsed, float showTime, float fadeTime);

 private:
  friend struct Registration<LevelTitle>;
  struct Faded {
    Text* text;
    float alpha;  ///< the text's opacity as the scene gives it
  };
  std::vector<Faded> texts_;
  float elapsed_ = 0;
};

}  // namespace tether
