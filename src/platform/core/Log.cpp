/*
 * Prints lines on stderr while echo is on and keeps copies in one process-wide state, made on
 * first use.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace tether {

namespace {
struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
};
LogState& State() {
  static LogState state;
  return state;
}
constexpr std::size_t kMaxKeptLines = 10000;  // a runaway logger must not eat memory
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  // The length is passed explicitly because a string_view need not end in a null character.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  // Once the list is full, new lines are still echoed but not kept, so the earliest ones survive.
  if (s.lines.size() < kMaxKeptLines) s.lines.push_back({level, std::string(text)});
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace tether
