#pragma once
// Draws the camera toward the character inside a rectangle of allowed positions, once the
// character has passed the level's start line.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class CameraFollow final : public Component {
 public:
  Ref<GameObject> playerPos;  ///< the object followed (the character)
  float speed = 0;            ///< fraction of the remaining distance covered per frame, 0..1
  float minX = 0, maxX = 0;   ///< allowed camera x, world units
  float minY = 0, maxY = 0;   ///< allowed camera y, world units

  void Update() override;
};

}  // namespace tether
