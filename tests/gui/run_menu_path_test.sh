#!/usr/bin/env bash
# usage: run_menu_path_test.sh TETHERLINE GUI_DIR [SHOTS_DIR] — needs a display (scripts/test.sh
# runs ctest under xvfb-run). A player's path through the real window: menu → levels → level 2
# → pause → home → shop → settings, a screenshot of each panel (F12), the music volume slider
# dragged down by the mouse, quit from the menu. What OpenAL played goes to a WAV file, whose
# level must drop after the drag. SHOTS_DIR keeps the screenshots.
set -euo pipefail
bin=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${3:-$work/shots}
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/setup.sh --tests installs it)"; exit 1; }
mkdir -p "$work/data" "$shots"
echo '{"levelAt": 2}' >"$work/data/prefs.json"
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$work/out.wav" >"$work/alsoft.conf"

# A small window keeps Mesa's software rendering cheap: the positions below are given in a
# 1280x720 window and scaled to it.
width=640
ALSOFT_CONF="$work/alsoft.conf" "$bin" --window ${width}x$((width * 9 / 16)) --data-dir "$work/data" >"$work/game.log" 2>&1 &
pid=$!
win=$(xdotool search --sync --onlyvisible --name "Tetherline" | head -n 1)
started=$(date +%s.%N)
sleep 1.5
# Positions in a 1280x720 window: the 1920x1080 canvas at 2/3 (see tools/levels/menu.py).
at() { echo $((($1 * width + 640) / 1280)); }
click() { xdotool mousemove --window "$win" "$(at "$1")" "$(at "$2")" click 1; sleep "${3:-0.8}"; }
shot() { xdotool key --window "$win" F12; sleep 0.4; }
shot                              # 1 main panel
click 640 387                     # Play
shot                              # 2 levels panel
click 290 240 2.5                 # level 2
shot                              # 3 level 2
click 1220 53                     # pause
shot                              # 4 pause panel
click 867 473 2.8                 # Home
shot                              # 5 back in the menu
click 440 493                     # Shop
shot                              # 6 shop panel
click 640 553                     # Back
click 707 493 2.5                 # Settings
shot                              # 7 settings panel
drag_at=$(date +%s.%N)
xdotool mousemove --window "$win" "$(at 960)" "$(at 287)" mousedown 1
for x in 900 800 700 620 580; do xdotool mousemove --window "$win" "$(at "$x")" "$(at 287)"; sleep 0.05; done
xdotool mouseup 1
sleep 2.5
shot                              # 8 settings after the drag
click 1053 527                    # Back
click 640 567 1                   # Quit
wait "$pid" || { cat "$work/game.log"; echo "the game failed"; exit 1; }

ls "$work/data/screenshots" >/dev/null 2>&1 || { cat "$work/game.log"; echo "no screenshots written"; exit 1; }
cp "$work/data/screenshots/"*.png "$shots/"
[[ $(ls "$shots" | wc -l) -eq 8 ]] || { ls "$shots"; cat "$work/game.log"; echo "expected 8 screenshots"; exit 1; }
python3 - "$work/data/prefs.json" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
v = prefs.get("musicVolume", 100)
assert v < 40, "the dragged slider did not store a lower music volume: %r" % prefs
print("gui: the music volume slider was dragged to %d%%" % v)
PY
t=$(python3 -c "print($drag_at - $started)")
before=$(python3 "$here/wav_level.py" "$work/out.wav" "$(python3 -c "print($t - 1.6)")" "$(python3 -c "print($t - 0.2)")")
after=$(python3 "$here/wav_level.py" "$work/out.wav" "$(python3 -c "print($t + 1.0)")" "$(python3 -c "print($t + 2.4)")")
echo "music level before the drag $before, after $after"
python3 - "$before" "$after" <<'PY'
import sys
b, a = float(sys.argv[1]), float(sys.argv[2])
assert b > 0.003, "no music was heard before the drag (%f)" % b
assert a < 0.6 * b, "the music did not get quieter after the drag (%f -> %f)" % (b, a)
print("gui: the rendered music level fell to %.0f%% after the drag" % (100 * a / b))
PY
echo "gui: menu path walked through the window, 8 screenshots"
