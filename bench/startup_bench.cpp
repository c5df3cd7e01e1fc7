// Start-up: process start to the first presented frame of level 1 (the game run for one frame,
// then exit), against the bare SDL2 + OpenGL ES 3 window program built beside it, the two run
// in turns; peak resident memory of both from the kernel. Needs a display (Xvfb will do).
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

// The two programs take turns, so that a machine whose load comes and goes weighs on both alike.
void BM_StartUp(benchmark::State& state) {
  const std::vector<std::string> bare = {TETHER_BARE_WINDOW};
  const std::vector<std::string> game = {
      TETHER_GAME_BINARY, "--frames", "1", "--data-dir", "/tmp/tetherline-bench-startup", "--scene", "1"};
  std::vector<double> bareSeconds, gameSeconds, barePeak, gamePeak;
  bool ok = true;
  for (auto _ : state) {
    const Run b = Spawn(bare);
    const Run g = Spawn(game);
    ok = ok && b.ok && g.ok;
    bareSeconds.push_back(b.seconds);
    gameSeconds.push_back(g.seconds);
    barePeak.push_back(b.peakMiB);
    gamePeak.push_back(g.peakMiB);
    state.SetIterationTime(g.seconds);
  }
  if (!ok) state.SkipWithError("a program failed (is there a display?)");
  state.counters["bare_median_ms"] = Median(bareSeconds) * 1e3;
  state.counters["game_median_ms"] = Median(gameSeconds) * 1e3;
  state.counters["ratio"] = Median(gameSeconds) / std::max(Median(bareSeconds), 1e-9);
  state.counters["bare_peak_rss_mib"] = Median(barePeak);
  state.counters["game_peak_rss_mib"] = Median(gamePeak);
}

BENCHMARK(BM_StartUp)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
