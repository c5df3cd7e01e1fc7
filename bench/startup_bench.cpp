// Start-up: process start to the first presented frame (the game run for one frame, then exit;
// the program writes a byte to TETHER_STARTUP_NOTIFY_FD as that frame's swap returns):
// the game's own start (the main menu) and a start straight into level 1, against the bare
// SDL2 + OpenGL ES 3 window program built beside it, the three run in turns; peak resident
// memory from the kernel. Needs a display (Xvfb will do).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double seconds = 0;       // to the first presented frame
  double exitSeconds = 0;   // to the end of the process
  double peakMiB = 0;
  bool ok = false;
};

constexpr int kNotifyFd = 3;  // where the child finds the pipe's writing end

Run Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string notify = "TETHER_STARTUP_NOTIFY_FD=" + std::to_string(kNotifyFd);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(notify.data());
  env.push_back(nullptr);
  int pipeFds[2];
  Run run;
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, pipeFds[1], kNotifyFd);  // dup2 clears close-on-exec
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), env.data()) == 0) {
    close(pipeFds[1]);
    char byte = 0;
    const bool shown = read(pipeFds[0], &byte, 1) == 1;  // 0: the program ended without a frame
    const auto firstFrame = std::chrono::steady_clock::now();
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    run.seconds = std::chrono::duration<double>(firstFrame - t0).count();
    run.exitSeconds = std::chrono::duration<double>(end - t0).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    run.ok = shown && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else {
    close(pipeFds[1]);
  }
  close(pipeFds[0]);
  posix_spawn_file_actions_destroy(&files);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The programs take turns, so that a machine whose load comes and goes weighs on them alike.
void BM_StartUp(benchmark::State& state) {
  const std::vector<std::string> bare = {TETHER_BARE_WINDOW};
  const std::vector<std::string> menu = {TETHER_GAME_BINARY, "--frames", "1", "--data-dir",
                                         "/tmp/tetherline-bench-startup"};
  std::vector<std::string> level = menu;
  level.insert(level.end(), {"--scene", "1"});
  std::vector<double> bareSeconds, menuSeconds, levelSeconds, bareExit, menuExit, barePeak, gamePeak;
  bool ok = true;
  for (auto _ : state) {
    const Run b = Spawn(bare);
    const Run m = Spawn(menu);
    const Run l = Spawn(level);
    ok = ok && b.ok && m.ok && l.ok;
    bareSeconds.push_back(b.seconds);
    menuSeconds.push_back(m.seconds);
    levelSeconds.push_back(l.seconds);
    bareExit.push_back(b.exitSeconds);
    menuExit.push_back(m.exitSeconds);
    barePeak.push_back(b.peakMiB);
    gamePeak.push_back(l.peakMiB);
    state.SetIterationTime(m.seconds);
  }
  if (!ok) state.SkipWithError("a program failed or showed no frame (is there a display?)");
  const double bareMedian = std::max(Median(bareSeconds), 1e-9);
  state.counters["bare_median_ms"] = bareMedian * 1e3;
  state.counters["game_median_ms"] = Median(menuSeconds) * 1e3;
  state.counters["ratio"] = Median(menuSeconds) / bareMedian;
  state.counters["level1_median_ms"] = Median(levelSeconds) * 1e3;
  state.counters["level1_ratio"] = Median(levelSeconds) / bareMedian;
  // The whole run, exit included (what this benchmark measured before the programs reported
  // their first frame).
  state.counters["bare_exit_median_ms"] = Median(bareExit) * 1e3;
  state.counters["game_exit_median_ms"] = Median(menuExit) * 1e3;
  state.counters["bare_peak_rss_mib"] = Median(barePeak);
  state.counters["game_peak_rss_mib"] = Median(gamePeak);
}

BENCHMARK(BM_StartUp)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
