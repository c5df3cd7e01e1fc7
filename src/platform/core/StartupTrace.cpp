#include "platform/core/StartupTrace.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tether {

namespace {

double Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The kernel's start time of this process, in seconds since boot (clock ticks, so to 10 ms);
// loading the shared libraries happens before any code of ours runs.
double ProcessStartSinceBoot() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  const char* p = text.c_str() + close + 2;
  // Fields after the name: state is field 3; starttime is field 22.
  for (int field = 3; field < 22 && *p; ++field) {
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  return ticks > 0 ? std::strtod(p, nullptr) / static_cast<double>(ticks) : -1;
}

struct Trace {
  bool on = false;
  int notifyFd = -1;  // TETHER_STARTUP_NOTIFY_FD: a byte goes there once the first frame is shown
  double origin = 0;  // CLOCK_BOOTTIME seconds of the process start (or of the first mark)
  std::atomic<bool> firstFrameShown{false};

  Trace() {
    const char* env = std::getenv("TETHER_STARTUP_TRACE");
    on = env && *env && std::string_view(env) != "0";
    if (const char* fd = std::getenv("TETHER_STARTUP_NOTIFY_FD"); fd && *fd) {
      char* end = nullptr;
      const long n = std::strtol(fd, &end, 10);
      if (*end == '\0' && n > 2 && n < 1024) notifyFd = static_cast<int>(n);
    }
    if (!on) return;
    const double now = Now(CLOCK_BOOTTIME), start = ProcessStartSinceBoot();
    origin = start > 0 && start <= now ? start : now;
    std::fprintf(stderr, "start-up %7.1f ms  static initialisation (process start to 10 ms)\n", (now - origin) * 1e3);
  }
};

struct Memory {
  double residentMiB = 0, peakMiB = 0;
};

// The resident set now and at its highest so far, from /proc/self/status.
Memory ResidentMemory() {
  Memory m;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      long kib = 0;
      if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) m.peakMiB = static_cast<double>(kib) / 1024.0;
      if (std::sscanf(line, "VmRSS: %ld", &kib) == 1) m.residentMiB = static_cast<double>(kib) / 1024.0;
    }
    std::fclose(f);
  }
  return m;
}

Trace& TheTrace() {
  static Trace trace;
  return trace;
}

// Made before main, so the first line shows what the loader and static constructors took.
[[maybe_unused]] const bool kStarted = (TheTrace(), true);

}  // namespace

bool StartupTrace::enabled() { return TheTrace().on; }

void StartupTrace::Mark(std::string_view step) {
  Trace& t = TheTrace();
  if (!t.on) return;
  const Memory m = ResidentMemory();
  std::fprintf(stderr, "start-up %7.1f ms  %5.1f MiB (peak %5.1f)  %.*s\n", (Now(CLOCK_BOOTTIME) - t.origin) * 1e3,
               m.residentMiB, m.peakMiB, static_cast<int>(step.size()), step.data());
}

void StartupTrace::MarkFirstFrame(std::string_view step) {
  Trace& t = TheTrace();
  if (t.on && !t.firstFrameShown.load(std::memory_order_relaxed)) Mark(step);
}

void StartupTrace::FirstFrameShown() {
  Trace& t = TheTrace();
  if ((!t.on && t.notifyFd < 0) || t.firstFrameShown.exchange(true)) return;
  Mark("first frame presented");
  if (t.notifyFd >= 0) {
    [[maybe_unused]] const auto written = write(t.notifyFd, "1", 1);
    close(t.notifyFd);
  }
}

}  // namespace tether
