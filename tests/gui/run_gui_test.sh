#!/usr/bin/env bash
# usage: run_gui_test.sh TETHERLINE GUI_DIR — needs a display (scripts/test.sh runs ctest under xvfb-run).
set -euo pipefail
bin=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/setup.sh --tests installs it)"; exit 1; }

run_game() {  # screenshot, click?
  local shot=$1 click=$2
  # A small window keeps Mesa's software rendering cheap; the regions checked are fractions of it.
  "$bin" --scene "$(dirname "$bin")/assets/scenes/test_widgets.json" --data-dir "$work/data" --frames 240 \
    --window 640x360 --screenshot "$shot" --at-frame 200 \
    >"$work/game.log" 2>&1 &
  local pid=$!
  local win
  win=$(xdotool search --sync --onlyvisible --name "Tetherline" | head -n 1)
  sleep 1
  if [[ $click == yes ]]; then
    # The button sits at the centre of the window (see assets/scenes/test_widgets.json).
    xdotool mousemove --window "$win" 320 180 click 1
  fi
  wait "$pid" || { cat "$work/game.log"; echo "the game failed"; exit 1; }
  [[ -s $shot ]] || { cat "$work/game.log"; echo "no screenshot written"; exit 1; }
}

run_game "$work/before.png" no
run_game "$work/after.png" yes
before=$(python3 "$here/png_stats.py" "$work/before.png" 0.42 0.44 0.58 0.56)
after=$(python3 "$here/png_stats.py" "$work/after.png" 0.42 0.44 0.58 0.56)
echo "before: $before"
echo "after:  $after"
python3 - "$before" "$after" <<'PY'
import json, sys
b, a = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert a["colours"] > 20, "the screenshot looks blank (%d colours)" % a["colours"]
diff = sum(abs(x - y) for x, y in zip(a["regionMean"], b["regionMean"]))
assert diff > 30, "the clicked widget did not change (colour difference %.1f)" % diff
print("gui: the button changed its widget; the frame is a picture")
PY
