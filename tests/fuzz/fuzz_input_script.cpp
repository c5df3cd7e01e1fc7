// Feeds arbitrary text to the input-script reader: a bad line must be refused with an error naming
// the line, never a crash or an overflow; what it accepts is played into an Input at every frame it
// names (and the frame after, where taps and clicks release).
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (tether::Log::SetEcho(false), true);
  (void)quiet;
  tether::InputScript script;
  try {
    script = tether::InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) __builtin_trap();  // the error names the line
    return 0;
  }
  tether::Input input;
  tether::InputScript::Handlers handlers;
  handlers.findButton = [](const std::string& name, tether::Vec2& at) {
    at = {static_cast<float>(name.size()), 1};
    return name.size() % 2 == 0;
  };
  handlers.adReport = [](const std::string&) {};
  handlers.quit = [] {};
  const auto events = script.events();
  for (const auto& e : events) {
    for (long long frame : {e.frame, e.frame + 1}) {
      script.Apply(frame, input, {1280, 720}, handlers);
      input.BeginFrame();
    }
  }
  tether::Log::Clear();
  return 0;
}
