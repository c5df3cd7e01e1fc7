#include "platform/SceneSwitch.h"

#include "platform/TypeRegistry.h"
#include "platform/World.h"

namespace tether {

void SceneSwitch::Load(int buildIndex) { world().LoadScene(buildIndex); }

// Bindable: "Load" with the build number as its argument.
TETHER_REGISTER(SceneSwitch, "SceneSwitch", .Operation("Load", &SceneSwitch::Load));

}  // namespace tether
