/*
 * Parses a text script into events sorted by frame, and replays them into an Input as if a backend
 * had queued them. Parse checks each line and throws on the first bad one, so a script that loads
 * is well formed throughout. Apply then walks the list with a cursor that only moves forward, and
 * keeps the releases of clicks in a separate map. The recorder does the reverse, gathering lines
 * in memory until Save writes them in the same format.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/system/AtomicFile.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"

namespace tether {

namespace {
// Scales each axis on its own: 960 540 becomes 640 360 on a 1280 by 720 screen.
Vec2 ToScreen(Vec2 reference, Vec2 screen) {
  return {reference.x * screen.x / kReferenceScreen.x, reference.y * screen.y / kReferenceScreen.y};
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be a finite number: "12px" fails because stof stops after 2 characters, and
// "nan" and "inf" parse but are refused.
bool ParseNumber(const std::string& s, float& out) {
  try {
    std::size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    const auto w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(fileName + ":" + std::to_string(lineNo) + ": " + why);
    };
    ScriptEvent e;
    // A number too large for the type still consumes all its digits, so it passes the first check
    // and gets the range message below; "12x" stops at the x and gets the first message.
    const auto [end, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), e.frame);
    if (ec == std::errc::invalid_argument || end != w[0].data() + w[0].size()) {
      fail("the line must start with a frame number");
    }
    if (ec == std::errc::result_out_of_range || e.frame < 0 || e.frame > kMaxFrame) {
      fail("the frame must be a whole number from 0 to " + std::to_string(kMaxFrame));
    }
    if (w.size() < 2) fail("missing verb");
    const std::string& verb = w[1];
    // Without arguments the event keeps its default position, the centre; one number alone, or a
    // third word, is an error.
    auto position = [&](std::size_t at) {
      if (w.size() == at) return;
      if (w.size() != at + 2 || !ParseNumber(w[at], e.position.x) || !ParseNumber(w[at + 1], e.position.y)) {
        fail("expected X Y in pixels of the 1920x1080 reference screen");
      }
    };
    auto upDown = [&](std::size_t at) {
      if (w.size() != at + 1 || (w[at] != "down" && w[at] != "up")) fail("expected down or up");
      e.pressed = w[at] == "down";
    };
    if (verb == "down" || verb == "tap") {
      e.verb = ScriptEvent::Verb::Down;
      position(2);
      e.pressed = true;
      script.events_.push_back(e);
      // A tap is stored as two events, so a tap at 40 releases at 41 and Apply needs no case for
      // it.
      if (verb == "tap") {
        ScriptEvent up = e;
        up.frame = e.frame + 1;
        up.verb = ScriptEvent::Verb::Up;
        up.pressed = false;
        script.events_.push_back(up);
      }
      continue;
    }
    if (verb == "up") {
      e.verb = ScriptEvent::Verb::Up;
      if (w.size() != 2) fail("up takes no arguments");
    } else if (verb == "key" || verb == "button") {
      e.verb = verb == "key" ? ScriptEvent::Verb::Key : ScriptEvent::Verb::Button;
      if (w.size() < 3) fail("missing name");
      e.name = w[2];
      upDown(3);
    } else if (verb == "axis") {
      e.verb = ScriptEvent::Verb::Axis;
      if (w.size() != 4 || !ParseNumber(w[3], e.value)) fail("expected: axis NAME VALUE");
      e.name = w[2];
    } else if (verb == "click") {
      e.verb = ScriptEvent::Verb::Click;
      if (w.size() < 3) fail("missing object name");
      // Object names may hold spaces.
      e.name = w[2];
      // The line was split on whitespace, so a run of spaces inside a name comes back as a single
      // one.
      for (std::size_t i = 3; i < w.size(); ++i) e.name += " " + w[i];
    } else if (verb == "ad") {
      e.verb = ScriptEvent::Verb::Ad;
      if (w.size() != 3 || (w[2] != "finished" && w[2] != "skipped" && w[2] != "failed")) {
        fail("expected: ad finished|skipped|failed");
      }
      e.name = w[2];
    } else if (verb == "quit") {
      e.verb = ScriptEvent::Verb::Quit;
    } else {
      fail("unknown verb '" + verb + "'");
    }
    script.events_.push_back(e);
  }
  // Stable, so events of the same frame are replayed in the order they were written. The cursor in
  // Apply relies on this sorting.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
  const FileRead read = ReadRegularFile(file);
  if (!read.bytes) throw std::runtime_error(file.string() + ": cannot read the input script: " + read.Describe());
  return Parse(std::string(read.bytes->begin(), read.bytes->end()), file.string());
}

// Call it once per frame with rising frame numbers. Events of a frame that has already passed are
// stepped over without being queued.
void InputScript::Apply(long long frame, Input& input, Vec2 screenSize, const Handlers& handlers) {
  auto emit = [&](const ScriptEvent& e) {
    switch (e.verb) {
      case ScriptEvent::Verb::Down: input.QueuePointer(true, ToScreen(e.position, screenSize)); break;
      // An up has no position in the script, so it is queued at the pointer's current one.
      case ScriptEvent::Verb::Up: input.QueuePointer(false, input.mousePosition()); break;
      case ScriptEvent::Verb::Key: input.QueueKey(e.name, e.pressed); break;
      case ScriptEvent::Verb::Button: input.QueueButton(e.name, e.pressed); break;
      case ScriptEvent::Verb::Axis: input.QueueAxis(e.name, e.value); break;
      case ScriptEvent::Verb::Click: {
        Vec2 at;
        // The button is looked up when the click is due, not at parsing, since it must be active
        // at that moment. If none is found, the click is logged and dropped, with no release left
        // over.
        if (!handlers.findButton || !handlers.findButton(e.name, at)) {
          Log::Warning("input script: no active button named '" + e.name + "' at frame " + std::to_string(frame));
          break;
        }
        // The handler gives the centre in screen pixels already, so it isn't scaled.
        input.QueuePointer(true, at);
        ScriptEvent up = e;
        up.verb = ScriptEvent::Verb::Up;
        followUps_.emplace(frame + 1, up);
        break;
      }
      case ScriptEvent::Verb::Ad:
        if (handlers.adReport) handlers.adReport(e.name);
        break;
      case ScriptEvent::Verb::Quit:
        if (handlers.quit) handlers.quit();
        break;
    }
  };
  // Releases left by the previous frame's clicks go first, so with clicks at 70 and 71 the pointer
  // is let go before it is pressed again.
  for (auto [it, end] = followUps_.equal_range(frame); it != end; ++it) emit(it->second);
  followUps_.erase(frame);
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    if (events_[next_].frame == frame) emit(events_[next_]);
    ++next_;
  }
}

void InputRecorder::Record(long long frame, const std::string& verbAndArgs) {
  lines_.push_back(std::to_string(frame) + " " + verbAndArgs);
}

bool InputRecorder::Save() const {
  std::string text = "# recorded by tetherline\n";
  for (const auto& l : lines_) text += l + "\n";
  return WriteFileAtomically(file_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The inverse of ToScreen, rounded to whole pixels: 640 360 on a 1280 by 720 screen gives 960 540.
// A screen side of zero would divide by zero, so that coordinate is passed through unscaled.
std::string InputRecorder::FormatPosition(Vec2 screen, Vec2 screenSize) {
  const float x = screenSize.x > 0 ? screen.x * kReferenceScreen.x / screenSize.x : screen.x;
  const float y = screenSize.y > 0 ? screen.y * kReferenceScreen.y / screenSize.y : screen.y;
  std::ostringstream out;
  out << std::lround(x) << " " << std::lround(y);
  return out.str();
}

}  // namespace tether
