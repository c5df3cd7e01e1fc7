#!/usr/bin/env bash
# Focus loss in a real window: another window takes the focus (xdotool) during level 1; the
# level pauses as its pause button does (panel shown, time scale 0) and stays paused when the
# focus comes back; Esc then resumes and play carries on.
# usage: run_focus_test.sh TETHERLINE — needs a display (scripts/test.sh runs ctest under xvfb-run).
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/setup.sh --tests installs it)"; exit 1; }
root=$(xdotool search --maxdepth 0 --name "" 2>/dev/null | head -n 1 || true)
[[ -n $root ]] || root=$(xwininfo -root | awk '/Window id:/ {print $4}')

# play RUN RESUME: level 1 in fixed frames; the focus is taken away 4 s after the window shows
# and given back 1.5 s later; with RESUME=yes, Esc is pressed 1 s after that. 5 s later the game
# is asked to quit (SIGTERM is a quit request for SDL) and writes its dump. A small window keeps
# Mesa's software rendering cheap. A loaded machine
# draws few frames a second, so the checks ask only that time ran before and after the pause.
play() {
  local run=$1 resume=$2
  "$bin" --scene level01 --data-dir "$work/$run" --dt 0.0166667 --frames 100000 --window 480x270 --dump "$work/$run.json" \
    >"$work/$run.log" 2>&1 &
  local pid=$! win
  win=$(xdotool search --sync --onlyvisible --name "Tetherline" | head -n 1)
  xdotool windowfocus --sync "$win"
  sleep 4
  xdotool windowfocus "$root"  # the desktop takes the focus
  sleep 1.5
  xdotool windowfocus --sync "$win"
  if [[ $resume == yes ]]; then
    sleep 1
    xdotool key --window "$win" Escape
  fi
  sleep 5
  kill -TERM "$pid"
  wait "$pid" || { cat "$work/$run.log"; echo "the game failed"; exit 1; }
}

play paused no
play resumed yes
python3 - "$work/paused.json" "$work/resumed.json" <<'PY'
import json, sys
paused, resumed = (json.load(open(p)) for p in sys.argv[1:3])
def panel(d):
    def walk(objs):
        for o in objs:
            yield o
            yield from walk(o.get("children", []))
    return next(o for o in walk(d["objects"]) if o.get("name") == "PausePanel")
def shown(o):
    return o.get("active", o.get("activeSelf", True))
problems = []
if paused["scene"]["index"] != 1: problems.append("the paused run left level 1: %s" % paused["scene"])
if paused["timeScale"] != 0: problems.append("focus lost: time scale %s, expected 0" % paused["timeScale"])
if not shown(panel(paused)): problems.append("focus lost: the pause panel is hidden")
# Resumed, time runs again: at 1, or slower once a fast machine has reached the finish's slow motion.
if resumed["timeScale"] <= 0: problems.append("after Esc: time scale %s, expected it running" % resumed["timeScale"])
if shown(panel(resumed)): problems.append("after Esc: the pause panel still shows")
# Both runs stood still from the focus loss; the resumed one played on for 5 s of real time more.
if paused["time"] < 0.05: problems.append("paused at %.2f s: no play before the pause" % paused["time"])
if not resumed["time"] > paused["time"] + 0.2:
    problems.append("play did not carry on: game time %.2f s resumed against %.2f s paused" % (resumed["time"], paused["time"]))
print("FAIL: " + "; ".join(problems) if problems else
      "focus: lost focus paused level 1 at %.2f s with the panel shown; Esc resumed it to %.2f s" % (paused["time"], resumed["time"]))
sys.exit(1 if problems else 0)
PY
