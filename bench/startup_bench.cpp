// Start-up: process start to the first presented frame of level 1 (the game run for one frame,
// then exit), against the bare SDL2 + OpenGL ES 3 window program built beside it, measured in
// the same run; peak resident memory of both from the kernel. Needs a display (Xvfb will do).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double seconds = 0;
  double peakMiB = 0;
  bool ok = false;
};

Run Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  Run run;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  posix_spawn_file_actions_destroy(&files);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
  std::vector<double> seconds, peak;
  bool ok = true;
  for (auto _ : state) {
    const Run r = Spawn(args);
    ok = ok && r.ok;
    seconds.push_back(r.seconds);
    peak.push_back(r.peakMiB);
    state.SetIterationTime(r.seconds);
  }
  if (!ok) state.SkipWithError("the program failed (is there a display?)");
  state.counters["median_ms"] = Median(seconds) * 1e3;
  state.counters["peak_rss_mib"] = Median(peak);
}

void BM_BareWindow(benchmark::State& state) { Measure(state, {TETHER_BARE_WINDOW}); }

void BM_GameFirstFrame(benchmark::State& state) {
  Measure(state, {TETHER_GAME_BINARY, "--frames", "1", "--data-dir", "/tmp/tetherline-bench-startup", "--scene", "1"});
}

BENCHMARK(BM_BareWindow)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFirstFrame)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
