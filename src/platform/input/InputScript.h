#pragma once
// Scripted input: one event per line, `FRAME VERB ARGS`, '#' starts a comment. Frames count
// from 0 over the whole run. Pointer positions are pixels of the 1920×1080 reference screen.
//
//   12 down 960 540     pointer pressed and held (default: the centre)
//   30 up               released
//   40 tap 200 300      down at 40, up at 41
//   50 key K down       also: up
//   55 axis Vertical 1
//   60 button Fire1 down
//   70 click PauseBtn   press and release on the active UI button of that object name
//   80 ad finished      also: skipped, failed (the pending rewarded video reports)
//   99 quit
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class Input;

struct ScriptEvent {
  enum class Verb { Down, Up, Key, Axis, Button, Click, Ad, Quit };
  long long frame = 0;
  Verb verb = Verb::Down;
  std::string name;  ///< key, axis, button or object name; ad result
  bool pressed = false;
  float value = 0;
  Vec2 position{960, 540};
};

inline constexpr Vec2 kReferenceScreen{1920, 1080};

class InputScript {
 public:
  /// The last frame an event may name: over 190 days at 60 frames a second, far from overflowing.
  static constexpr long long kMaxFrame = 1'000'000'000;

  /// Throws std::runtime_error naming the file and line of a bad event.
  static InputScript Parse(const std::string& text, const std::string& fileName);
  static InputScript Load(const std::filesystem::path& file);

  /// Hooks for the verbs that need more than raw input.
  struct Handlers {
    std::function<bool(const std::string& objectName, Vec2& screenCenter)> findButton;  ///< false: no such button
    std::function<void(const std::string& result)> adReport;
    std::function<void()> quit;
  };

  /// Queues this frame's events into `input`, scaling positions to `screenSize`.
  void Apply(long long frame, Input& input, Vec2 screenSize, const Handlers& handlers);

  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;  // sorted by frame, stable
  std::size_t next_ = 0;
  std::multimap<long long, ScriptEvent> followUps_;  // releases of taps and clicks
};

/// Writes a run's input in the script format (windowed or headless).
class InputRecorder {
 public:
  explicit InputRecorder(std::filesystem::path file) : file_(std::move(file)) {}
  void Record(long long frame, const std::string& verbAndArgs);
  /// Writes the file; false when it cannot be written.
  bool Save() const;
  static std::string FormatPosition(Vec2 screen, Vec2 screenSize);

 private:
  std::filesystem::path file_;
  std::vector<std::string> lines_;
};

}  // namespace tether
