#pragma once
// The command line of the game (see the README): parsing only, no side effects.
#include <array>
#include <cstdint>
#include <utility>
#include <optional>
#include <string>
#include <vector>

namespace tether {

struct CommandLine {
  bool headless = false;
  std::optional<std::string> scene;  ///< name, build number or path to a .json file
  std::optional<std::string> assets;
  std::optional<std::string> dataDir;
  std::optional<long long> frames;
  double dt = 1.0 / 60.0;
  bool dtGiven = false;  ///< --dt was on the command line
  std::optional<std::string> input;
  std::optional<std::string> record;
  std::optional<std::string> dump;
  std::uint64_t seed = 1;
  bool autopilot = false;
  std::optional<float> autopilotSkill;        ///< --autopilot-skill S in [0, 1]: 1 plays perfectly
  std::optional<std::uint64_t> autopilotSeed;  ///< --autopilot-seed N (default: --seed)
  std::optional<std::string> screenshot;
  long long screenshotFrame = 1;
  bool fullscreen = false;
  std::optional<std::pair<int, int>> windowSize;  ///< --window WxH: points (headless: the picture)
  std::array<float, 4> safeArea{0, 0, 0, 0};       ///< --safe-area L,T,R,B: points to keep clear
  std::optional<std::string> trace;     ///< --trace FILE: the character's path, a point a frame
  std::optional<std::string> overview;  ///< --overview TRACE: the whole course with that path
  std::optional<float> overviewFrom;    ///< --overview-from X: the view's left edge, world units
  bool help = false;
  bool listComponents = false;  ///< print the scene-key reference and exit
};

/// Parses argv; throws std::invalid_argument with a message for bad arguments.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace tether
