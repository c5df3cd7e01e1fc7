#!/usr/bin/env bash
# Plays each level with the autopilot headless, the way a player comes to it: a fresh save whose
# "levelAt" opens the level, started in the menu (the autopilot opens the highest open level).
# Says whether it was finished (the level after it was unlocked) and how often the autopilot died
# on the way, and the time of its finishing run (the best-run record). Runs four levels at a time. Started from the menu, a level's physics steps fall on
# other frames than with --scene (the menu's frames leave part of a step over), so the autopilot
# may die where a --scene run does not.
# usage: tools/levels/check_levels.sh TETHERLINE [LEVEL...]     (default: 1 to 32)
set -uo pipefail
bin=$1; shift
levels=("$@"); [[ ${#levels[@]} -eq 0 ]] && levels=($(seq 1 32))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export bin work
printf '%s\n' "${levels[@]}" | xargs -P 4 -I{} bash -c '
  n={}
  # The course length sets the frames: a second per 6 m, and 25 s for the finish and its panel,
  # and one more run of the course: a death replays the level from its start.
  scene=$(dirname "$bin")/assets/scenes/level$(printf %02d $n).json
  frames=$(python3 -c "
import json, sys
d = json.load(open(sys.argv[1]))
x = next(o[\"position\"][0] for o in d[\"objects\"] if o.get(\"template\") == \"WallDetect\")
print(int((2 * x / 6 + 25) * 60))" "$scene")
  mkdir -p "$work/d$n" && echo "{\"levelAt\": $n}" >"$work/d$n/prefs.json"
  "$bin" --headless --autopilot --data-dir "$work/d$n" --frames $frames --dump "$work/$n.json" 2>"$work/$n.err"
  python3 - "$work/$n.json" $n "$work/$n.err" <<PY
import json, re, sys
d, n = json.load(open(sys.argv[1])), int(sys.argv[2])
at = d["prefs"].get("levelAt", 1)
log = open(sys.argv[3]).read()
deaths = log.count("autopilot: level %d restarted" % n)
run = re.search(r"best run of level%02d: ([0-9.]+) s" % n, log)
print("level %2d: %s (levelAt %s, scene %s, %d death(s), finishing run %s)" % (n, "finished" if at > n else "NOT finished",
      at, d["scene"]["index"], deaths, run.group(1) + " s" if run else "-"))
PY'
