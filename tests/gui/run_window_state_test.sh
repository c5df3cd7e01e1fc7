#!/usr/bin/env bash
# The window's size and place are remembered in the preferences file: a first windowed run is
# resized through the window system, a second run opens at that size (its screenshot has it)
# and where the first one was; fullscreen is remembered the same way, and F11 is stored as it is
# pressed (a run killed after it keeps it).
# usage: run_window_state_test.sh TETHERLINE — needs a display (scripts/test.sh runs ctest under xvfb-run).
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/setup.sh --tests installs it)"; exit 1; }
scene="$(dirname "$bin")/assets/scenes/test_widgets.json"
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }
pref() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], "none"))' "$work/data/prefs.json" "$1"; }

# First run: opens at the default size, is resized to 1000x560 and moved, then runs to its end.
"$bin" --scene "$scene" --data-dir "$work/data" --frames 400 >"$work/first.log" 2>&1 &
pid=$!
win=$(xdotool search --sync --onlyvisible --name "Tetherline" | head -n 1)
sleep 0.5
xdotool windowsize "$win" 1000 560
xdotool windowmove "$win" 130 90
wait "$pid" || { cat "$work/first.log"; echo "the first run failed"; exit 1; }
[[ $(pref windowWidth)x$(pref windowHeight) == 1000x560 ]] || { cat "$work/data/prefs.json"; echo "the size was not remembered"; exit 1; }
first_x=$(pref windowX)

# Second run: no size on the command line; the window and its picture are 1000x560.
"$bin" --scene "$scene" --data-dir "$work/data" --frames 40 --screenshot "$work/second.png" --at-frame 30 \
  >"$work/second.log" 2>&1 || { cat "$work/second.log"; echo "the second run failed"; exit 1; }
size=$(png_size "$work/second.png")
[[ $size == 1000x560 ]] || { echo "the second run opened at $size, not 1000x560"; exit 1; }
[[ $(pref windowX) == "$first_x" ]] || { echo "the place moved from $first_x to $(pref windowX)"; exit 1; }

# Fullscreen is remembered too, and the windowed size stays for when it is left.
"$bin" --scene "$scene" --data-dir "$work/data" --frames 20 --fullscreen >/dev/null 2>&1
[[ $(pref windowFullscreen) == 1 && $(pref windowWidth) == 1000 ]] || { cat "$work/data/prefs.json"; echo "fullscreen was not remembered"; exit 1; }
"$bin" --scene "$scene" --data-dir "$work/data" --frames 40 --screenshot "$work/third.png" --at-frame 30 >/dev/null 2>&1
size=$(png_size "$work/third.png")
screen=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}')
[[ -z $screen || $size == "$screen" ]] || { echo "the third run was not fullscreen ($size, screen $screen)"; exit 1; }

# F11 is written when it is pressed, not at exit: a run killed just after the key keeps it.
for expected in 0 1; do
  "$bin" --scene "$scene" --data-dir "$work/data" --frames 100000 >"$work/f11.log" 2>&1 &
  pid=$!
  win=$(xdotool search --sync --onlyvisible --name "Tetherline" | head -n 1)
  sleep 0.5
  xdotool key --window "$win" F11
  # Killed once the file has it (a loaded machine may take a while to draw the next frame).
  for _ in $(seq 1 100); do
    [[ $(pref windowFullscreen) == "$expected" ]] && break
    sleep 0.1
  done
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  [[ $(pref windowFullscreen) == "$expected" ]] || { cat "$work/f11.log" "$work/data/prefs.json"; echo "F11 to $expected was lost with the crash"; exit 1; }
done
echo "window: size ($(pref windowWidth)x$(pref windowHeight)), place ($first_x) and fullscreen remembered across runs, F11 at once"
