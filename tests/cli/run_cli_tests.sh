#!/usr/bin/env bash
# usage: run_cli_tests.sh TETHERLINE DATA_DIR
set -uo pipefail
bin=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
scene="$(dirname "$bin")/assets/scenes/test_physics.json"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_status() {  # expected, description, command...
  local want=$1 what=$2
  shift 2
  "$@" >"$work/out.txt" 2>"$work/err.txt"
  local got=$?
  if [[ $got -ne $want ]]; then fail "$what: exit $got, expected $want"; cat "$work/err.txt"; fi
}

# Two runs with the same scene, input, seed and frame length give byte-identical dumps.
for run in 1 2; do
  expect_status 0 "headless run $run" "$bin" --headless --scene "$scene" --frames 120 \
    --input "$data/input/basic.txt" --data-dir "$work/data$run" --dump "$work/dump$run.json"
done
cmp -s "$work/dump1.json" "$work/dump2.json" || fail "dumps of two identical runs differ"
grep -q '"Crate"' "$work/dump1.json" || fail "the dump lacks the scene's objects"
grep -q '"Rigidbody2D"' "$work/dump1.json" || fail "the dump lacks component fields"
grep -q '"frame": 120' "$work/dump1.json" || fail "the dump does not show 120 frames"

# A recorded run plays back to the same state.
expect_status 0 "recording" "$bin" --headless --scene "$scene" --frames 120 --input "$data/input/basic.txt" \
  --record "$work/rec.txt" --data-dir "$work/data3" --dump "$work/dump3.json"
expect_status 0 "playback" "$bin" --headless --scene "$scene" --frames 120 --input "$work/rec.txt" \
  --data-dir "$work/data4" --dump "$work/dump4.json"
cmp -s "$work/dump3.json" "$work/dump4.json" || fail "playing back a recording gives another state"

# A scene by number and by name.
expect_status 0 "scene by number" "$bin" --headless --scene 1 --frames 2 --data-dir "$work/d"
expect_status 0 "scene by name" "$bin" --headless --scene level02 --frames 2 --data-dir "$work/d"

# Bad arguments: usage on stderr, exit 2.
expect_status 2 "unknown flag" "$bin" --headless --bogus
grep -q usage "$work/err.txt" || fail "no usage text for a bad argument"
expect_status 2 "bad frame count" "$bin" --headless --frames many
expect_status 2 "missing value" "$bin" --headless --scene
expect_status 2 "bad dt" "$bin" --headless --dt -1
for skill in 1.5 -0.1 nan fast; do
  expect_status 2 "autopilot skill $skill" "$bin" --headless --frames 1 --autopilot --autopilot-skill "$skill"
done
expect_status 2 "a skill without the autopilot" "$bin" --headless --frames 1 --autopilot-skill 0.5
expect_status 2 "overview without a window" "$bin" --headless --overview "$work/none.trace" --screenshot "$work/o.png"
expect_status 2 "overview without a screenshot" "$bin" --overview "$work/none.trace"
expect_status 2 "overview part without an overview" "$bin" --headless --overview-from 10

# The character's path, a point a frame, that the level overview draws; a bad one stops the run
# naming its line before any window opens.
expect_status 0 "trace" "$bin" --headless --scene 1 --frames 90 --data-dir "$work/d" --trace "$work/run.trace"
python3 - "$work/run.trace" <<'PY' || fail "the trace is not 90 points of a run to the right"
import sys
points = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
assert len(points) == 90 and points[-1][0] > points[0][0] + 3, points[:3] + points[-3:]
PY
printf '1 2\n3 four\n' >"$work/bad.trace"
expect_status 3 "bad trace" "$bin" --overview "$work/bad.trace" --screenshot "$work/o.png" --scene 1 --data-dir "$work/d"
grep -q "bad.trace line 2" "$work/err.txt" || { fail "the bad trace's message lacks its line"; cat "$work/err.txt"; }

# Bad data files: exit 3 with a message naming file, object, component and field.
check_bad() {  # file, words...
  local file=$1
  shift
  expect_status 3 "bad file $file" "$bin" --headless --scene "$data/bad/$file" --frames 1 --data-dir "$work/d"
  for word in "$@"; do
    grep -q -- "$word" "$work/err.txt" || { fail "message for $file lacks '$word'"; cat "$work/err.txt"; }
  done
}
check_bad unknown_field.json unknown_field.json "'Crate'" "'Rigidbody2D'" "'gravityScael'"
check_bad wrong_type.json "'Crate'" "'Rigidbody2D'" "'mass'"
check_bad dangling_reference.json "'Anchor'" "'SpringJoint2D'" "'connectedBody'" Nobody
check_bad not_json.json not_json.json
expect_status 3 "unknown scene" "$bin" --headless --scene nowhere --frames 1 --data-dir "$work/d"
printf '5 jump\n' >"$work/bad_input.txt"
expect_status 3 "bad input script" "$bin" --headless --scene "$scene" --input "$work/bad_input.txt" --frames 1 --data-dir "$work/d"
grep -q "bad_input.txt:1" "$work/err.txt" || fail "the input script error does not name file and line"

# Without --data-dir the save file goes to the platform's per-user directory: the XDG data
# directory on Linux; an earlier version's directory with progress in it is still read.
mkdir -p "$work/home"
env HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$bin" --headless --frames 3 >/dev/null 2>&1 \
  || fail "a run without --data-dir failed"
[[ -f $work/xdg/tetherline/GameData.dat ]] || fail "no save file in \$XDG_DATA_HOME/tetherline"
mkdir -p "$work/old/.local/share/tetherline"
printf '{"levelAt": 7}\n' >"$work/old/.local/share/tetherline/prefs.json"
env -u XDG_DATA_HOME HOME="$work/old" "$bin" --headless --frames 2 --dump "$work/old.json" >/dev/null 2>&1 \
  || fail "a run with an earlier data directory failed"
python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1]))["prefs"].get("levelAt") != 7)' "$work/old.json" \
  || fail "the earlier data directory's preferences were not found"

# Screen shapes and safe areas on the command line.
expect_status 0 "a portrait picture" "$bin" --headless --scene 1 --frames 2 --window 480x854 --safe-area 0,40,0,30 --data-dir "$work/d"
expect_status 2 "a window too small" "$bin" --headless --frames 1 --window 10x10
expect_status 2 "a safe area of three numbers" "$bin" --headless --frames 1 --safe-area 1,2,3

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
echo "command-line contract: all passed"
