#!/usr/bin/env bash
# The real binary in a window plays level 1 (a recorded play, level01_slow_finish.txt, that waits
# at the finish for the full bar) through OpenAL Soft's "wave" output
# (a WAV file instead of a sound card) to past its finish: the music's pitch drops to 0.07 while
# the finish slows time and comes back to 1 after it, which pitch_timeline.py reads from the
# recording. Needs a display (scripts/test.sh runs ctest under xvfb-run).
# usage: run_finish_music_test.sh TETHERLINE
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi
printf '[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n[wave]\nfile=%s\n' \
  "$work/finish.wav" >"$work/alsoft.conf"
# Fixed frames (--dt): the run plays the same as headless, where the finish's slow motion spans
# frames 520 to 700 of level 1. What is heard is checked, not what is seen: a small window keeps
# Mesa's software rendering cheap.
ALSOFT_CONF="$work/alsoft.conf" "$bin" --input "$here/level01_slow_finish.txt" --scene level01 --frames 900 \
  --dt 0.0166666667 --window 480x270 --data-dir "$work/data" --dump "$work/dump.json" >"$work/game.log" 2>&1 || { cat "$work/game.log"; exit 1; }
python3 - "$work/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
gc = next(o["components"]["GameplayController"] for o in d["objects"] if "GameplayController" in o["components"])
assert gc["canGo"], "level 1 was not finished in the run"
PY
python3 "$here/pitch_timeline.py" "$work/finish.wav" --check
