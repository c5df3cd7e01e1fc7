#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints one table: every shipped level played by the
# autopilot (median, p99 and worst frame, the worst also in CPU time, allocations and draw calls per frame, Box2D's share),
# the growth of a frame with the level (rounds in turns), the first load against a reload, start-up against a
# bare SDL2 + OpenGL ES 3 window (the two in turns), and the resident-memory drift over 64 level
# loads in a window. Figures are ratios where a baseline is measured in the run.
#   scripts/bench.sh [build dir]      (default build/bench, made as Release; an existing build
#                                      dir keeps its build type; needs Xvfb when there is no display)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
jobs=${BENCH_JOBS:-$(( $(nproc) > 6 ? 6 : $(nproc) ))}
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" >/dev/null
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTETHER_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$jobs" --target level_frame_bench startup_bench rss_drift_bench >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bench/level_frame_bench" --benchmark_format=json --benchmark_out="$out/level.json" >/dev/null
display=()
[ -z "${DISPLAY:-}" ] && display=(xvfb-run -a -s "-screen 0 1920x1080x24")
"${display[@]}" "$build/bench/startup_bench" --benchmark_format=json --benchmark_out="$out/startup.json" >/dev/null
"${display[@]}" "$build/bench/rss_drift_bench" --benchmark_format=json --benchmark_out="$out/rss.json" >/dev/null 2>&1
python3 - "$out/level.json" "$out/startup.json" "$out/rss.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
start = json.load(open(sys.argv[2]))
ctx = level["context"]
print(f"Tetherline benchmarks, {ctx['date'][:10]}, {ctx['num_cpus']} cores at {ctx['mhz_per_cpu']} MHz "
      f"(budget of a 120 Hz frame: 8333 us)")
print()
print("| level | frames | median | p99 | max | max / 120 Hz budget | max CPU time | allocs/frame | draw calls median (max) | Box2D share |")
print("|---|---|---|---|---|---|---|---|---|---|")
by = {b["name"].split("/iterations")[0]: b for b in level["benchmarks"]}
for name, b in by.items():
    if not name.startswith("Level/"): continue
    print(f"| {name[6:]} | {b['frames']:.0f} | {b['median_us']:.1f} us | {b['p99_us']:.1f} us | {b['max_us']:.1f} us "
          f"| {b['max_us'] / 8333:.3f} | {b['max_cpu_us']:.1f} us | {b['allocs_per_frame']:.2f} | {b['draw_calls_median']:.0f} ({b['draw_calls_max']:.0f}) "
          f"| {100 * b['box2d_share']:.1f} % |")
print()
import statistics
def spread(values, fmt):
    return f"{fmt(statistics.median(values))} ({fmt(min(values))}–{fmt(max(values))})"
growth = [b for n, b in by.items() if n.startswith("Growth/")]
rounds = sorted({int(b["round"]) for b in growth})
print(f"| growth (one layout repeated; {len(rounds)} rounds of 1×, 4×, 16× in turns: median round (range)) | objects "
      f"| median frame | median CPU time | objects ÷ 1× | frame ÷ 1× | CPU time ÷ 1× | renderers looked at (median frame) |")
print("|---|---|---|---|---|---|---|---|")
at = {(int(b["copies"]), int(b["round"])): b for b in growth}
for copies in sorted({int(b["copies"]) for b in growth}):
    runs = [at[(copies, r)] for r in rounds]
    base = [at[(1, r)] for r in rounds]
    us = lambda v: f"{v:.1f} us"
    ratio = lambda v: f"{v:.1f}"
    print(f"| {copies}× | {runs[0]['objects']:.0f} | {spread([b['median_us'] for b in runs], us)} "
          f"| {spread([b['median_cpu_us'] for b in runs], us)} | {runs[0]['objects'] / base[0]['objects']:.1f} "
          f"| {spread([b['median_us'] / a['median_us'] for a, b in zip(base, runs)], ratio)} "
          f"| {spread([b['median_cpu_us'] / a['median_cpu_us'] for a, b in zip(base, runs)], ratio)} "
          f"| {statistics.median(b['looked_at_median'] for b in runs):.0f} |")
print()
for n, b in by.items():
    if n.startswith("FirstLoad/"):
        print(f"first load of {n[10:]}: {b['first_load_ms']:.1f} ms; reload {b['reload_ms']:.1f} ms; "
              f"ratio {b['first_load_ms'] / max(b['reload_ms'], 1e-9):.1f}")
def measured(doc, name):
    for b in doc["benchmarks"]:
        if b["name"].startswith(name) and "error_occurred" not in b:
            return b
    return None
up = measured(start, "BM_StartUp")
if up:
    print(f"start to first frame: game (main menu) {up['game_median_ms']:.0f} ms, bare window {up['bare_median_ms']:.0f} ms, "
          f"ratio {up['ratio']:.2f}; straight into level 1 {up['level1_median_ms']:.0f} ms, ratio {up['level1_ratio']:.2f}")
    print(f"peak RSS: game (level 1) {up['game_peak_rss_mib']:.0f} MiB, bare window {up['bare_peak_rss_mib']:.0f} MiB, "
          f"ratio {up['game_peak_rss_mib'] / up['bare_peak_rss_mib']:.2f}")
else:
    print("start-up: not measured (no display?)")
drift = measured(json.load(open(sys.argv[3])), "BM_RssDrift")
if drift:
    print(f"RSS drift over {drift['loads']:.0f} level loads, windowed: {drift['drift_mib']:+.2f} MiB "
          f"(after a first round over every level: {drift['warm_rss_mib']:.0f} MiB, which that round grew by "
          f"{drift['first_round_mib']:.1f} MiB)")
else:
    print("RSS drift: not measured (no display?)")
PY
