#!/usr/bin/env bash
# Soak: the autopilot plays every shipped level, then one process loads a level over and over (the
# pause panel's restart button, pressed by an input script). Every run must end cleanly with no
# sanitizer report, and the peak memory of the long run may not exceed that of a run with a third of
# the loads by more than a small margin (memory stays flat from load to load).
# Meant for the Sanitize build (ASan + UBSan); it runs on any build.
# usage: run_soak.sh TETHERLINE [--long]     default: 45 loads; --long: 300 loads
set -uo pipefail
bin=$1
loads=45
[[ ${2:-} == --long ]] && loads=300
assets="$(dirname "$bin")/assets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A small quarantine, so that freed memory is reused and the peak measures what is live.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16:detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"

clean() {  # description, stderr file, status
  if [[ $3 -ne 0 ]] || grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$2"; then
    fail "$1: exit $3"; grep -m 20 -E "Sanitizer|runtime error|ERROR|#[0-9] " "$2"
    return 1
  fi
}

# Every level the project lists (build numbers 1 and up), played by the autopilot to its end.
mapfile -t levels < <(python3 -c "
import json, sys
print('\n'.join(json.load(open(sys.argv[1]))['scenes'][1:]))" "$assets/project.json")
for level in "${levels[@]}"; do
  # A second per 6 m of course and 25 s for the finish and its panel.
  frames=$(python3 -c "
import json, sys
d = json.load(open(sys.argv[1]))
print(int((next(o['position'][0] for o in d['objects'] if o.get('template') == 'WallDetect') / 6 + 25) * 60))" \
    "$assets/scenes/$level.json")
  "$bin" --headless --autopilot --scene "$level" --frames "$frames" --data-dir "$work/play" \
    --dump "$work/$level.json" 2>"$work/err.txt"
  clean "autopilot on $level" "$work/err.txt" $? || continue
  python3 - "$work/$level.json" "$level" <<'PY' || fail "the autopilot did not finish $level"
import json, sys
d = json.load(open(sys.argv[1]))
sys.exit(0 if d["scene"]["name"] != sys.argv[2] else 1)
PY
done
echo "autopilot: ${#levels[@]} levels played"

# One process, many loads of the last level: pause, restart, repeat.
last=${levels[-1]}
script() {  # loads, file
  python3 - "$1" "$2" <<'PY'
import sys
loads, out = int(sys.argv[1]), sys.argv[2]
with open(out, "w") as f:
    for i in range(loads):
        frame = 60 + 40 * i
        f.write("%d click PauseButton\n%d click RestartButton\n" % (frame, frame + 15))
PY
}
peak() {  # loads: runs them, prints the peak resident memory in kB
  script "$1" "$work/restart$1.txt"
  python3 - "$bin" "$last" "$1" "$work" <<'PY'
import resource, subprocess, sys
bin, level, loads, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
frames = 60 + 40 * loads + 5
with open("%s/soak%d.err" % (work, loads), "w") as err:
    status = subprocess.call([bin, "--headless", "--scene", level, "--frames", str(frames),
                              "--input", "%s/restart%d.txt" % (work, loads), "--data-dir", work + "/soak",
                              "--dump", "%s/soak%d.json" % (work, loads)], stderr=err)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, status)
PY
}
read -r small small_status < <(peak $((loads / 3)))
read -r large large_status < <(peak "$loads")
clean "$((loads / 3)) loads" "$work/soak$((loads / 3)).err" "$small_status"
clean "$loads loads" "$work/soak$loads.err" "$large_status"
made=$(python3 -c "import json, sys; print(json.load(open(sys.argv[1]))['scene']['loads'])" "$work/soak$loads.json" 2>/dev/null)
[[ $made -eq $((loads + 1)) ]] || fail "the restart script made $made loads, expected $((loads + 1))"
# The margin covers allocator and quarantine noise; a leak of one level per load would pass it by far.
growth=$((large - small))
if [[ $growth -gt 24576 ]]; then fail "memory grows with loads: ${small} kB after $((loads / 3)), ${large} kB after $loads"
else echo "loads: $loads consecutive loads of $last, peak ${large} kB (${small} kB after $((loads / 3)))"; fi

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
echo "soak: all passed"
