#!/usr/bin/env bash
# usage: run_window_audio_test.sh TETHERLINE GUI_DIR — needs a display (scripts/test.sh runs ctest
# under xvfb-run). The real game in a real window plays level 2 through OpenAL Soft's wave output
# (a WAV file instead of a sound card) while a press reaches it through the window system and
# is recorded (--record). The file holds the level music from the start and the hook sound just
# after the press. The music is turned down to a third so that the hook stands out of it.
# Then once more with no device to open.
set -euo pipefail
bin=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/setup.sh --tests installs it)"; exit 1; }
mkdir -p "$work/data"
echo '{"musicVolume": 30}' >"$work/data/prefs.json"
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$work/out.wav" >"$work/alsoft.conf"

# A small window keeps Mesa's software rendering cheap; what is checked is heard, not seen.
ALSOFT_CONF="$work/alsoft.conf" "$bin" --scene 2 --window 480x270 --data-dir "$work/data" --record "$work/input.txt" \
  >"$work/game.log" 2>&1 &
pid=$!
win=$(xdotool search --sync --onlyvisible --name "Tetherline" | head -n 1)
shown=$(date +%s.%N)
sleep 2.5
pressed=$(date +%s.%N)
xdotool mousemove --window "$win" 240 150 mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 2
kill -TERM "$pid"
wait "$pid" || { cat "$work/game.log"; echo "the game failed"; exit 1; }
if grep -q "no audio device" "$work/game.log"; then cat "$work/game.log"; echo "the window opened no audio device"; exit 1; fi
grep -E "^[0-9]+ down" "$work/input.txt" >/dev/null || { cat "$work/input.txt"; echo "the press was not recorded"; exit 1; }
echo "recorded input: $(tr '\n' ';' <"$work/input.txt")"

python3 - "$here" "$work/out.wav" "$(python3 -c "print($pressed - $shown)")" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from wav_level import read, level

rec, after_shown = read(sys.argv[2]), float(sys.argv[3])
step = 0.05

# The music starts with the level, when the window first shows a frame.
t = 0.0
while level(*rec, t, t + step) <= 0.002:
    assert level(*rec, t, t + step) >= 0, "no sound at all in the recording"
    t += step
start = t
music = level(*rec, start + 0.3, start + after_shown - 0.2)
print("music from %.2f s in the file, level %.4f before the press" % (start, music))
assert music > 0.002, "no level music was heard"

# The hook: the loudest 50 ms against the half second before it, from just before the press
# to a little after (the game takes the press on its next frame).
due = start + after_shown
best, at = 0.0, None
t = due - 0.3
while t < due + 1.0:
    ratio = level(*rec, t, t + step) / max(level(*rec, t - 0.5, t), 1e-6)
    if ratio > best:
        best, at = ratio, t
    t += step
print("hook sound %.2f s after the press (at %.2f s in the file), %.1f times the music before it"
      % (at - due, at, best))
assert best > 3, "no sound stands out of the music after the press"
assert -0.3 <= at - due <= 0.8, "the sound that stands out is not near the press"
print("audio: the windowed game plays the level music and the hook sound at the press")
PY

# Without a device (OpenAL offered a driver that does not exist): one info line, and the game
# plays on silent.
printf '[general]\ndrivers=nosuchdriver\n' >"$work/none.conf"
ALSOFT_CONF="$work/none.conf" "$bin" --scene 2 --window 480x270 --data-dir "$work/data" --frames 30 --dt 0.0166667 \
  >"$work/silent.log" 2>&1 || { cat "$work/silent.log"; echo "the game without a device failed"; exit 1; }
[[ $(grep -c "no audio device" "$work/silent.log") -eq 1 ]] || { cat "$work/silent.log"; echo "expected one line about the missing device"; exit 1; }
echo "audio: without a device the game says so once and plays on silent"
