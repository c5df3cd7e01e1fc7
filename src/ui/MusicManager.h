#pragma once
// The one background-music player of a run: the first copy of the music object is kept across
// scene loads and later copies remove themselves. It holds the music volume and drops the
// pitch while the game runs in slow motion or stands paused. The player's music volume setting
// scales it through the mix, as its source plays in the music group.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class AudioSource;

class MusicManager final : public Component {
 public:
  static Instance<MusicManager> instance;

  Ref<AudioSource> audioSource;  ///< plays the music

  void Awake() override;
  void Update() override;

 private:
  friend struct Registration<MusicManager>;
  float musicv = 0.5f;  ///< music volume
};

}  // namespace tether
