#include "platform/scene/SceneSwitch.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void SceneSwitch::Load(int buildIndex) { world().LoadScene(buildIndex); }

// Bindable: "Load" with the build number as its argument.
TETHER_REGISTER(SceneSwitch, "SceneSwitch", .Operation("Load", &SceneSwitch::Load));

}  // namespace tether
