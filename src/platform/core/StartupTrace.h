#pragma once
// Where the time of a start goes: with TETHER_STARTUP_TRACE set (not "0"), each step of the
// start-up prints its time since the process began on stderr, from whichever thread it runs,
// with the resident memory then and at its highest so far (reading them takes a few
// microseconds a mark).
// Without it a mark costs a test of a flag. The lines stay out of the log (and so out of the
// state dump): they are for whoever profiles a start. With TETHER_STARTUP_NOTIFY_FD set to an
// open file descriptor, the first frame's end writes one byte to it (the start-up benchmark
// times the first frame by it).
#include <string_view>

namespace tether {

class StartupTrace {
 public:
  /// "start-up  123.4 ms   98.0 MiB (peak 101.2)  STEP" on stderr when tracing.
  static void Mark(std::string_view step);
  /// Marks only until the first frame has been presented; later frames call it for free.
  static void MarkFirstFrame(std::string_view step);
  /// The first frame is on screen: the trace of this start ends here (and the notice goes out).
  static void FirstFrameShown();
  static bool enabled();
};

}  // namespace tether
