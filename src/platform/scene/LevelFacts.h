#pragma once
// What a level scene says about itself, in one place that every component reads: the level's
// number, whether it is the tutorial, whether its held hinges wear and break. The level base
// carries it and each level sets its values; a scene without one (the menu, test scenes) reads
// as no level: number 0, no tutorial, hinges that hold.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

class LevelFacts final : public Component {
 public:
  /// The facts of the running scene; set when the component is created.
  static Instance<LevelFacts> instance;

  int level = 0;             ///< 1-based number of the level the scene is, 0 for none
  bool tutorial = false;     ///< the first level's teaching icons (double tap) show and hide
  bool hingesBreak = false;  ///< a hinge held too long cracks and breaks

  void Awake() override;

  /// The running scene's facts, or those of no level when it has none.
  static int Number();
  static bool Tutorial();
  static bool HingesBreak();
};

}  // namespace tether
