/*
 * A single flag, shared by the whole process, backs starting, asking and resetting alike.
 */
#include "platform/system/Analytics.h"

namespace tether {

namespace {
bool gInitialized = false;
}  // namespace

void Analytics::Initialize() { gInitialized = true; }
bool Analytics::IsInitialized() { return gInitialized; }
void Analytics::Reset() { gInitialized = false; }

}  // namespace tether
