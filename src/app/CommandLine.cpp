/*
 * Turns the argument list into a filled CommandLine in one left-to-right pass, without touching
 * files or the environment. Each flag that takes a value fetches the next argument and, unless it
 * is stored as plain text, hands it to a small parser that converts and range-checks it. Rules
 * that involve several flags are checked after the pass, so the order of flags does not matter.
 * Everything refused leaves as std::invalid_argument with a message naming the flag at fault, so a
 * caller gets either a complete result or none.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace tether {

namespace {
// Accepts plain decimal digits with an optional minus; from_chars takes no leading space or plus
// sign. Text that is empty, has anything after the number ("12a" stops at the a) or overflows long
// long fails with the same message as a value below `min`.
long long ParseInteger(const std::string& flag, const std::string& text, long long min) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min) {
    throw std::invalid_argument(flag + " expects an integer of at least " + std::to_string(min) + ", got '" + text + "'");
  }
  return v;
}

// The whole text as a finite number, or nothing when any of it is not one.
std::optional<double> ParseNumber(const std::string& text) {
  std::size_t used = 0;
  double v = 0;
  try {
    // stod stops quietly at the first character it cannot use and throws when nothing converts or
    // the value is out of range. `used` tells how far it got.
    v = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // "1.5s" gives used = 3 against a size of 4 and is refused. stod also reads "inf" and "nan",
  // hence the finite test; the range checks of the callers rely on it, since a NaN passes every
  // comparison with a limit.
  if (used == 0 || used != text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

double ParsePositive(const std::string& flag, const std::string& text) {
  const std::optional<double> v = ParseNumber(text);
  // Zero is refused and 10 is allowed: the result becomes a frame length, which has to move time
  // forward.
  if (!v || *v <= 0 || *v > 10) {
    throw std::invalid_argument(flag + " expects a number of seconds in (0, 10], got '" + text + "'");
  }
  return *v;
}

// Both ends count as valid, so 0 is a real skill and not a sign that none was given.
float ParseSkill(const std::string& flag, const std::string& text) {
  const std::optional<double> v = ParseNumber(text);
  if (!v || *v < 0 || *v > 1) {
    throw std::invalid_argument(flag + " expects a number from 0 to 1, got '" + text + "'");
  }
  return static_cast<float>(*v);
}

// The limit applies to either side of the origin and is tested on the double, before the narrowing
// to float.
float ParseWorldX(const std::string& flag, const std::string& text) {
  const std::optional<double> v = ParseNumber(text);
  if (!v || std::abs(*v) > 1e5) {
    throw std::invalid_argument(flag + " expects a world x within 1e5 m, got '" + text + "'");
  }
  return static_cast<float>(*v);
}

std::pair<int, int> ParseSize(const std::string& flag, const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) throw std::invalid_argument(flag + " expects WIDTHxHEIGHT, got '" + text + "'");
  // Splits at the first x only: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2"
  // for the height, which ParseInteger refuses. Each side must be at least 64.
  const long long w = ParseInteger(flag, text.substr(0, x), 64), h = ParseInteger(flag, text.substr(x + 1), 64);
  // Tested while the values are still long long, so the casts to int below cannot lose anything.
  if (w > 16384 || h > 16384) throw std::invalid_argument(flag + " is larger than 16384 points");
  return {static_cast<int>(w), static_cast<int>(h)};
}

std::array<float, 4> ParseInsets(const std::string& flag, const std::string& text) {
  std::array<float, 4> out{};
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    // The first three fields end at a comma, the last at the end of the text. For "0,44,0,20" the
    // fields start at 0, 2, 5 and 7. A fifth field would stay in the last one as "20,5" and fail
    // as an integer, as does an empty field.
    const std::size_t comma = i < 3 ? text.find(',', at) : text.size();
    if (comma == std::string::npos) throw std::invalid_argument(flag + " expects LEFT,TOP,RIGHT,BOTTOM, got '" + text + "'");
    out[static_cast<std::size_t>(i)] = static_cast<float>(ParseInteger(flag, text.substr(at, comma - at), 0));
    at = comma + 1;
  }
  return out;
}
}  // namespace

// Nothing ties this text to the flags ParseCommandLine accepts, so a new flag has to be entered in
// both.
const char* Usage() {
  return "usage: tetherline [options]\n"
         "  --headless                       no window, no audio device, fixed frame length\n"
         "  --scene NAME|INDEX|PATH          start in this scene\n"
         "  --assets DIR                     root of the data files\n"
         "  --data-dir DIR                   persistent data directory (save file, preferences)\n"
         "  --frames N                       run N frames, then exit\n"
         "  --dt SECONDS                     headless frame length (default 1/60)\n"
         "  --input FILE                     scripted input\n"
         "  --record FILE                    write this run's input as a script\n"
         "  --dump FILE                      write the state as JSON when the run ends\n"
         "  --seed N                         seed of the random source\n"
         "  --autopilot                      the game plays by itself\n"
         "  --autopilot-skill S              ... like a person: S from 0 (late, uneven) to 1 (perfect)\n"
         "  --autopilot-seed N               seed of that person's timing (default: --seed)\n"
         "  --screenshot FILE --at-frame N   windowed: write frame N as PNG\n"
         "  --fullscreen                     start in fullscreen (F11 toggles)\n"
         "  --window WxH                     window size in points (headless: the picture size)\n"
         "  --safe-area L,T,R,B              unsafe insets in points that the HUD keeps out of\n"
         "  --trace FILE                     write the character's position each frame (x y lines)\n"
         "  --overview TRACE                 windowed: the camera over the whole level, no HUD,\n"
         "                                   the traced path drawn over it (tools/levels/overview.py)\n"
         "  --overview-from X                the overview's left edge at world x (default: the whole level)\n"
         "  --list-components                print every component type's scene keys (Markdown)\n"
         "exit status: 0 done, 2 bad arguments, 3 bad data files\n";
}

// `args` must not include the program's own name: every element has to be a known flag or the
// value of one. A flag given twice keeps its last value, and --help does not end the pass, so a
// bad argument after it still throws.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  // screenshotFrame has a default of 1, so its value alone cannot tell whether --at-frame was
  // given.
  bool sawAtFrame = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on, so the loop does not read the value as a flag. `a` still refers to the flag
    // itself, which keeps it right in messages. The next argument is taken whatever it looks like,
    // even if it starts with dashes.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--headless") cl.headless = true;
    else if (a == "--autopilot") cl.autopilot = true;
    else if (a == "--fullscreen") cl.fullscreen = true;
    else if (a == "--help" || a == "-h") cl.help = true;
    else if (a == "--list-components") cl.listComponents = true;
    else if (a == "--scene") cl.scene = value();
    else if (a == "--assets") cl.assets = value();
    else if (a == "--data-dir") cl.dataDir = value();
    else if (a == "--frames") cl.frames = ParseInteger(a, value(), 0);
    else if (a == "--dt") { cl.dt = ParsePositive(a, value()); cl.dtGiven = true; }
    else if (a == "--input") cl.input = value();
    else if (a == "--record") cl.record = value();
    else if (a == "--dump") cl.dump = value();
    else if (a == "--autopilot-skill") cl.autopilotSkill = ParseSkill(a, value());
    else if (a == "--autopilot-seed") cl.autopilotSeed = static_cast<std::uint64_t>(ParseInteger(a, value(), 0));
    else if (a == "--seed") cl.seed = static_cast<std::uint64_t>(ParseInteger(a, value(), 0));
    else if (a == "--screenshot") cl.screenshot = value();
    else if (a == "--window") cl.windowSize = ParseSize(a, value());
    else if (a == "--safe-area") cl.safeArea = ParseInsets(a, value());
    else if (a == "--trace") cl.trace = value();
    else if (a == "--overview") cl.overview = value();
    else if (a == "--overview-from") cl.overviewFrom = ParseWorldX(a, value());
    else if (a == "--at-frame") { cl.screenshotFrame = ParseInteger(a, value(), 0); sawAtFrame = true; }
    else throw std::invalid_argument("unknown argument '" + a + "'");
  }
  // The optionals are tested for presence, not value: a skill of 0 or a seed of 0 also needs
  // --autopilot.
  if ((cl.autopilotSkill || cl.autopilotSeed) && !cl.autopilot) {
    throw std::invalid_argument("--autopilot-skill and --autopilot-seed need --autopilot");
  }
  if (sawAtFrame && !cl.screenshot) throw std::invalid_argument("--at-frame needs --screenshot");
  if (cl.overview && (cl.headless || !cl.screenshot)) throw std::invalid_argument("--overview needs a window and --screenshot");
  if (cl.overviewFrom && !cl.overview) throw std::invalid_argument("--overview-from needs --overview");
  if (cl.scene && cl.scene->empty()) throw std::invalid_argument("--scene needs a name, number or path");
  // An empty directory would put the save file wherever the game happens to be started.
  if (cl.dataDir && cl.dataDir->empty()) throw std::invalid_argument("--data-dir needs a directory");
  return cl;
}

}  // namespace tether
