#pragma once

#include "platform/core/Sequence.h"

namespace tether {

// A wait measured in real seconds, for sequences that must run on while the game is paused or in
// slow motion.
class RealTimeDelay {
 public:
  /// Ends on the first frame at which `time` real seconds have passed since its first step; a
  /// `time` of 0 or less ends at once.
  static Sequence WaitForRealSeconds(float time);
};

}  // namespace tether
