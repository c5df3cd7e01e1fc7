#pragma once
// A caption the HUD shows when a level starts (its number and name, or how to use the swing it
// brings in): fully seen for `showTime` seconds, then fading out over `fadeTime`, then hidden.
// Every Text on the object and below it fades together; the clock is the game's, so a pause
// holds the caption where it is. A level started again straight after itself may skip it.
#include <cstdint>
#include <string>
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
  /// Hidden from the start when the scene was loaded again right after itself (a restart after
  /// a death or from the pause panel): the player has just read it.
  bool skipOnRestart = false;

  void Start() override;
  void Update() override;

  /// True when a caption named `name` started in `sceneFile` at load number `sceneLoads` follows
  /// one of the same name in the same file at the load just before (a restart). Remembers this one.
  static bool FollowsItself(const std::string& name, const std::string& sceneFile, std::uint64_t sceneLoads);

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
