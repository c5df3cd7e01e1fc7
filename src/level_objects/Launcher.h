#pragma once
// The shot of a launcher (Cannon, CannonUp): both keep the same time and differ only in how
// they turn their copies.
#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"

namespace tether {

class GameObject;
class World;

/// Fires one copy of `bullet` at `shootPoint` turned by `rotation` degrees when the game time
/// is past `canFire`, and moves `canFire` on by `fireRate`. An unfinished launcher (no
/// template or no shoot point) keeps time and fires nothing.
void FireWhenDue(World& world, const TemplateRef& bullet, const Ref<GameObject>& shootPoint, float fireRate,
                 float& canFire, float rotation);

}  // namespace tether
