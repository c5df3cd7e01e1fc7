/*
 * Keeps one process-wide list of reset functions, without duplicates, and runs them in the order
 * they were added.
 */
#include <vector>

#include "platform/core/Ref.h"

namespace tether {

namespace {
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

void InstanceRegistry::Add(void (*reset)()) {
  for (auto r : Resets()) {
    if (r == reset) return;
  }
  Resets().push_back(reset);
}

void InstanceRegistry::ResetAll() {
  for (auto r : Resets()) r();
}

}  // namespace tether
