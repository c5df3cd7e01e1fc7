// Memory drift: the game wired as it runs windowed (SDL window, GL renderer, OpenAL, the app's
// services, the heap set up as its main does), loading the shipped levels one after another and
// drawing a few frames of each. The first round over every level fills what is kept for good
// (sprites, sounds, parsed templates); after it, the resident set should stay flat. Reported:
// resident memory after that first round and its growth over the next 64 loads (besides, what
// the first round added after the first load). Needs a display (Xvfb will do).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/system/DurableWriter.h"
#include "platform/system/HeapPolicy.h"
#include "platform/system/Platform.h"
#include "support/LevelPlaythrough.h"

namespace {

using namespace tether;

constexpr int kMeasuredLoads = 64;
constexpr int kFramesPerLoad = 2;

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_RssDrift(benchmark::State& state) {
  auto assets = std::make_shared<Assets>(TETHER_BENCH_ASSETS);
  const std::vector<std::string> levels = test::ShippedLevels(*assets);
  CommandLine options;
  options.dataDir = "/tmp/tetherline-bench-rss";
  PlatformOptions po;  // a small window: software GL draws it quickly, and its size does not drift
  po.width = 640;
  po.height = 360;
  std::string error;
  std::unique_ptr<Platform> platform = CreateSdlPlatform(po, error);
  if (!platform || levels.empty()) {
    state.SkipWithError(("no window: " + error).c_str());
    for (auto _ : state) {
    }
    return;
  }
  double first = 0, warm = 0, end = 0;
  for (auto _ : state) {
    auto sounds = std::make_unique<SoundBank>(assets->root());
    sounds->RenderInBackground();
    World world(WorldSetup{assets, *options.dataDir, 1});
    world.services().sounds = std::move(sounds);
    AppServices app(world, *platform, options);
    auto play = [&](const std::string& level) {
      world.LoadSceneNow(level);
      for (int f = 0; f < kFramesPerLoad; ++f) {
        platform->PumpEvents(world.input());
        world.RunFrame(platform->WaitForNextFrame());
      }
    };
    for (const std::string& level : levels) {
      play(level);
      if (first == 0) first = ResidentMiB();
    }
    warm = ResidentMiB();
    for (int i = 0; i < kMeasuredLoads; ++i) play(levels[static_cast<std::size_t>(i) % levels.size()]);
    end = ResidentMiB();
  }
  DurableWriter::Shared().Flush();
  state.counters["first_load_rss_mib"] = first;
  state.counters["first_round_mib"] = warm - first;
  state.counters["warm_rss_mib"] = warm;
  state.counters["drift_mib"] = end - warm;
  state.counters["loads"] = kMeasuredLoads;
}

BENCHMARK(BM_RssDrift)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The heap set up as the game's main sets it (big blocks back when freed, free pages back
  // after every load): without it the allocator's moving threshold kept the sound workers'
  // freed buffers here, which the game does not.
  HeapPolicy::ReturnBigBlocks();
  HeapPolicy::ReturnFreePagesAfterLoads();
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
