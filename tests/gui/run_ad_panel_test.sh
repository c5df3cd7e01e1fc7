#!/usr/bin/env bash
# The desktop's rewarded video in a real window: the menu's video button opens the local
# stand-in's full-screen panel (its backdrop covers the menu); closing it early by its button
# adds no coins, watching it to the end adds 30. Needs a display (scripts/test.sh runs ctest
# under xvfb-run).
# usage: run_ad_panel_test.sh TETHERLINE GUI_DIR
set -euo pipefail
bin=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi

run_menu() {  # name, frames, screenshot frame, script lines...
  local name=$1 frames=$2 shot=$3
  shift 3
  printf '%s\n' "$@" >"$work/$name.txt"
  # A small window keeps Mesa's software rendering cheap; the regions checked are fractions of it.
  "$bin" --scene 0 --frames "$frames" --window 640x360 --data-dir "$work/$name" --input "$work/$name.txt" \
    --screenshot "$work/$name.png" --at-frame "$shot" --dump "$work/$name.json" >"$work/$name.log" 2>&1 \
    || { cat "$work/$name.log"; echo "the $name run failed"; exit 1; }
  python3 - "$work/$name.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
holder = next(o["components"]["GameController"] for o in d["objects"] if "GameController" in o["components"])
print(holder["data"]["coins"])
PY
}

# The placement is ready a second after start; the video lasts five (assets/project.json).
closed=$(run_menu closed 200 120 "90 click VideoButton" "150 click AdCloseButton")
watched=$(run_menu watched 440 430 "90 click VideoButton")
shown=$(python3 "$here/png_stats.py" "$work/closed.png" 0.02 0.8 0.2 0.95)
after=$(python3 "$here/png_stats.py" "$work/watched.png" 0.02 0.8 0.2 0.95)
echo "closed early: $closed coins; watched: $watched coins"
python3 - "$shown" "$after" "$closed" "$watched" <<'PY'
import json, sys
shown, after = json.loads(sys.argv[1]), json.loads(sys.argv[2])
closed, watched = int(sys.argv[3]), int(sys.argv[4])
assert max(shown["regionMean"]) < 30, "the video panel does not cover the menu: %s" % shown
assert max(after["regionMean"]) > 30, "the menu is not back after the video: %s" % after
assert closed == 0, "a video closed early paid %d coins" % closed
assert watched == 30, "a watched video paid %d coins, not 30" % watched
print("gui: the video panel covers the game; closed early pays nothing, watched pays 30")
PY
grep -q "You DONT Get A Reward" "$work/closed.log" || { echo "no skip line"; exit 1; }
