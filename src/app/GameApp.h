#pragma once
// One run of the game: picks the platform backend, builds the world and its services, loads
// the first scene and drives frames until the run ends.
#include "app/CommandLine.h"

namespace tether {

/// Runs the game; returns the process exit status (0 done, 3 bad data files).
int RunGame(const CommandLine& options, const char* argv0);

}  // namespace tether
