// What every unit test runs with. Worlds get the headless backend's services (silent audio, a
// sound bank over their assets, preferences in their data directory), as no app wires them;
// and the class-wide instance check is on, as in debug builds: `->` on a missing instance
// throws, and the test that did it fails.
#include "platform/core/Ref.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace {
const bool kDefaults = (tether::InstanceChecks::Enable(true), tether::World::SetDefaultServices(&tether::EquipHeadlessServices), true);
}  // namespace
