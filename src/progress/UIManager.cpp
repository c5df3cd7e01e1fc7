#include "progress/UIManager.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void UIManager::Home() { world().LoadScene(0); }

void UIManager::Restart() { world().ReloadScene(); }

// No scene keys; the two operations are bound to buttons.
TETHER_REGISTER(UIManager, "UIManager",
                .Operation("Home", &UIManager::Home)
                .Operation("Restart", &UIManager::Restart));

}  // namespace tether
