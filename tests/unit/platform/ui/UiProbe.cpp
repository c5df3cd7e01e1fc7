// Registration of the probe component shared by the UI tests.
#include "unit/platform/ui/UiTestSupport.h"

#include "platform/input/Input.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

void UiProbe::Update() { pointerDowns += world().input().GetMouseButtonDown() ? 1 : 0; }

TETHER_REGISTER(UiProbe, "UiProbe",
                .State("calls", &UiProbe::calls)
                .State("sum", &UiProbe::sum)
                .Operation("Ping", &UiProbe::Ping)
                .Operation("Add", &UiProbe::Add)
                .Operation("Say", &UiProbe::Say));

}  // namespace tether
