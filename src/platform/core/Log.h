#pragma once
// Info, warning and error lines: printed on stderr and kept for the state dump.
#include <string>
#include <string_view>
#include <vector>

namespace tether {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  static const std::vector<LogLine>& Lines();
  static void Clear();
  /// Tests silence stderr; lines are still kept.
  static void SetEcho(bool echo);
  static const char* LevelName(LogLevel level);
};

}  // namespace tether
