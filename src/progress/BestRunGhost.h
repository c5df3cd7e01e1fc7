#pragma once
// The player's fastest finish of this level, replayed as a translucent character alongside the
// attempt. It shows nothing (its object switches off) when the setting is off, during a
// demonstration, when no run is kept, or when the kept run was recorded on another version of
// the level file: such a run is deleted rather than replayed through walls that moved.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progress/RunRecording.h"

namespace tether {

template <class C>
struct Registration;

class SpriteRenderer;

class BestRunGhost : public Component {
 public:
  Ref<SpriteRenderer> sprite;  ///< the ghost's look; takes the character's sprite at start

  void Awake() override;
  void Start() override;
  void Update() override;

  const RunRecording& kept() const { return run; }
  double levelSeconds() const { return elapsed; }

 private:
  friend struct Registration<BestRunGhost>;
  void Show(double seconds);

  RunRecording run;
  double elapsed = 0;  // level time since the start (s)
  bool playing = false;
  std::string status;  // "ready" (read, not yet started), "playing", "none", "off", "stale", "unusable", "demonstration"
};

}  // namespace tether
