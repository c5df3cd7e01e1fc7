/*
 * Turns the arguments into options, then either prints the requested help or component list and
 * exits, or runs the game and returns its result as the exit code.
 */
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/scene/SceneKeys.h"
#include "platform/system/HeapPolicy.h"

int main(int argc, char** argv) {
  tether::HeapPolicy::ReturnBigBlocks();
  tether::HeapPolicy::ReturnFreePagesAfterLoads();
  tether::CommandLine options;
  try {
    options = tether::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    // Rejected arguments put the usage on stderr and exit with 2; requested help goes to stdout
    // with 0.
    std::fprintf(stderr, "tetherline: %s\n%s", e.what(), tether::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(tether::Usage(), stdout);
    return 0;
  }
  // Help wins when both options are set.
  if (options.listComponents) {
    std::fputs(tether::SceneKeyReference().c_str(), stdout);
    return 0;
  }
  return tether::RunGame(options, argv[0]);
}
