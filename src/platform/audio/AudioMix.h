#pragma once
// The two volume groups the player sets: music and effects. An AudioSource marked `music`
// plays at its volume × the music gain, every other sound at its volume × the effects gain;
// a change reaches playing voices within the frame.
namespace tether {

class World;

struct AudioMix {
  float music = 1.0f;    ///< 0..1
  float effects = 1.0f;  ///< 0..1

  float Gain(bool isMusic) const { return isMusic ? music : effects; }
  /// The mix of a world (one per world, in its services).
  static AudioMix& Of(World& world);
};

}  // namespace tether
