// Every unit test runs with the class-wide instance check on, as debug builds do: `->` on a
// missing instance throws, and the test that did it fails.
#include "platform/core/Ref.h"

namespace {
const bool kChecked = (tether::InstanceChecks::Enable(true), true);
}  // namespace
