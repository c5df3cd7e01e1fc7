#!/usr/bin/env bash
# Bad inputs through the real binary: each class of bad data file must end in exit 3 with a message
# naming the file, object and field (never a crash or a hang), and each damaged save or preferences
# file must be kept aside or its progress kept.
# usage: run_bad_input_tests.sh TETHERLINE
set -uo pipefail
bin=$1
assets="$(dirname "$bin")/assets"
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the game with a time limit (a hang is a failure too) and checks the exit status and message.
expect() {  # status, description, words (|-separated), game arguments...
  local want=$1 what=$2 words=$3
  shift 3
  timeout 60 "$bin" --headless --frames 30 "$@" >"$work/out.txt" 2>"$work/err.txt"
  local got=$?
  if [[ $got -ne $want ]]; then
    fail "$what: exit $got, expected $want"; tail -c 600 "$work/err.txt"; return
  fi
  local IFS='|'
  for word in $words; do
    grep -qF -- "$word" "$work/err.txt" || { fail "$what: the message lacks '$word'"; tail -c 600 "$work/err.txt"; return; }
  done
  echo "ok: $what"
}

# A copy of the shipped physics scene with one value changed (python: a statement on `objects`).
variant() {  # name, python statement
  python3 - "$assets/scenes/test_physics.json" "$work/$1.json" "$2" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
objects = scene["objects"]
exec(sys.argv[3])
json.dump(scene, open(sys.argv[2], "w"))
PY
}

# --- Numbers: finite and inside the field's documented range -------------------------------------
variant inf_position 'objects[2]["position"] = [1e39, 4]'
variant huge_scale 'objects[2]["scale"] = 1e20'
variant huge_mass 'objects[2]["components"][0]["mass"] = 1e39'
variant negative_mass 'objects[2]["components"][0]["mass"] = -1'
variant huge_size 'objects[2]["components"][1]["size"] = [1e30, 1]'
variant huge_radius 'objects[3]["components"][1]["radius"] = 1e7'
variant huge_frequency 'objects[4]["components"][0]["frequency"] = 1e30'
variant huge_rotation 'objects[2]["rotation"] = 1e38'
variant huge_any 'objects[3]["components"][0]["gravityScale"] = 3.4e38'
cat >"$work/overflow_literal.json" <<'EOF'
{ "objects": [ { "name": "Far", "position": [1e400, 0] } ] }
EOF
expect 3 "non-finite position" "inf_position.json|'Crate'|'position'|found 1e+39" --scene "$work/inf_position.json"
expect 3 "scale beyond its range" "'Crate'|'scale'|from -1000 to 1000" --scene "$work/huge_scale.json"
expect 3 "mass beyond float" "'Crate'|'Rigidbody2D'|'mass'|kg" --scene "$work/huge_mass.json"
expect 3 "negative mass" "'Crate'|'Rigidbody2D'|'mass'" --scene "$work/negative_mass.json"
expect 3 "collider size beyond its range" "'Crate'|'BoxCollider2D'|'size'|metres" --scene "$work/huge_size.json"
expect 3 "radius beyond its range" "'Ball'|'CircleCollider2D'|'radius'" --scene "$work/huge_radius.json"
expect 3 "spring frequency beyond its range" "'Anchor'|'SpringJoint2D'|'frequency'|Hz" --scene "$work/huge_frequency.json"
expect 3 "rotation beyond its range" "'Crate'|'rotation'|degrees" --scene "$work/huge_rotation.json"
expect 3 "a number no field allows" "'Ball'|'Rigidbody2D'|'gravityScale'" --scene "$work/huge_any.json"
expect 3 "number literal beyond double" "overflow_literal.json" --scene "$work/overflow_literal.json"

# --- Template cycles and deep nesting ------------------------------------------------------------
mkdir -p "$work/cyc/templates" "$work/cyc/scenes"
cp "$assets/project.json" "$work/cyc/"
echo '{ "name": "Loop", "children": [ { "template": "Loop" } ] }' >"$work/cyc/templates/Loop.json"
echo '{ "name": "A", "children": [ { "template": "B" } ] }' >"$work/cyc/templates/A.json"
echo '{ "name": "B", "template": "A" }' >"$work/cyc/templates/B.json"
echo '{ "objects": [ { "template": "Loop" } ] }' >"$work/cyc/scenes/self.json"
echo '{ "objects": [ { "name": "Start", "children": [ { "template": "A" } ] } ] }' >"$work/cyc/scenes/pair.json"
expect 3 "template that includes itself" "Loop.json|'template'|'Loop' -> 'Loop'" \
  --assets "$work/cyc" --scene "$work/cyc/scenes/self.json"
expect 3 "templates that include each other" "B.json|'B'|'template'|'A' -> 'B' -> 'A'" \
  --assets "$work/cyc" --scene "$work/cyc/scenes/pair.json"
python3 -c "
n = 30000
open('$work/deep.json', 'w').write('{\"objects\": [' + '{\"name\": \"n\", \"children\": [' * n + '{\"name\": \"n\"}' + ']}' * n + ']}')"
expect 3 "children nested 30000 deep" "deep.json|'children'|levels deep" --scene "$work/deep.json"

# --- Paths that are not regular files --------------------------------------------------------------
mkdir "$work/folder.json"
mkfifo "$work/pipe.json" "$work/pipe.txt"
ln -s "$work/pipe.txt" "$work/link.txt"
printf '0 quit\n' >"$work/fine.txt"
expect 3 "scene path that is a directory" "folder.json|not a regular file" --scene "$work/folder.json"
expect 3 "scene path that is a FIFO" "pipe.json|not a regular file" --scene "$work/pipe.json"
expect 3 "input script that is a FIFO" "pipe.txt|not a regular file" --scene 1 --input "$work/pipe.txt"
expect 3 "input script that links to a FIFO" "link.txt|not a regular file" --scene 1 --input "$work/link.txt"
expect 3 "input script that is a directory" "folder.json|not a regular file" --scene 1 --input "$work/folder.json"

# --- Input-script frame numbers --------------------------------------------------------------------
printf '# fine\n0 down\n9223372036854775807 tap\n' >"$work/top.txt"
printf '99999999999999999999 down\n' >"$work/beyond.txt"
printf '1000000001 up\n' >"$work/late.txt"
expect 3 "frame number at the top of its type" "top.txt:3|from 0 to 1000000000" --scene 1 --input "$work/top.txt"
expect 3 "frame number beyond its type" "beyond.txt:1|from 0 to 1000000000" --scene 1 --input "$work/beyond.txt"
expect 3 "frame number beyond the sane range" "late.txt:1" --scene 1 --input "$work/late.txt"

# --- Arguments ---------------------------------------------------------------------------------------
expect 2 "empty data directory" "--data-dir needs a directory" --data-dir "" --scene 1

# --- The save file and the preferences ------------------------------------------------------------
# A first run leaves a save record with coins (the autopilot finishes level 1).
timeout 120 "$bin" --headless --autopilot --scene level01 --frames 1300 --data-dir "$work/play" 2>/dev/null
[[ -f "$work/play/GameData.dat" ]] || fail "the autopilot run left no save file"
fresh() {  # a data directory holding a copy of that first run's save file
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  cp "$work/play/GameData.dat" "$work/$1/"
}
holder() {  # dump, python expression on `h` (the GameController) and `d` (the dump)
  python3 - "$1" "$2" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
h = next(o["components"]["GameController"] for o in d["objects"] if "GameController" in o["components"])
sys.exit(0 if eval(sys.argv[2]) else 1)
PY
}

# Unparseable preferences: kept aside, and "levelAt" recovered from the levels the save record marks.
fresh prefs
python3 - "$work/prefs/GameData.dat" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = data.find(bytes([32, 0, 0, 0, 1]))  # the levels array: 32 booleans
assert at > 0
for i in range(20): data[at + 5 + i] = 1  # levels 1 to 20 marked
open(path, "wb").write(data)
PY
printf '{"levelAt": 20' >"$work/prefs/prefs.json"
expect 0 "unparseable preferences" "prefs.json.bad|recovered as 20" --scene level02 --data-dir "$work/prefs" \
  --dump "$work/prefs.dump.json"
cmp -s <(printf '{"levelAt": 20') "$work/prefs/prefs.json.bad" || fail "the unparseable preferences are not kept"
holder "$work/prefs.dump.json" 'd["prefs"].get("levelAt") == 20' || fail "levelAt is not recovered from the save record"

# A corrupt byte in a member name: what is there loads, the original is kept, a warning says so.
fresh member
python3 - "$work/member/GameData.dat" <<'PY'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
assert data.count(b"\x05coins") == 1
open(path, "wb").write(data.replace(b"\x05coins", b"\x05coinz"))
PY
cp "$work/member/GameData.dat" "$work/member.original"
expect 0 "save record lacking a member" "lacks coins|GameData.dat.bad" --scene level02 --data-dir "$work/member" \
  --dump "$work/member.dump.json"
cmp -s "$work/member.original" "$work/member/GameData.dat.bad" || fail "the record lacking a member is not kept"
holder "$work/member.dump.json" 'h["highScore"] > 0' || fail "the members that are there are not loaded"

# The save file is a directory and a kept copy exists already: the next number is used, saves work.
mkdir -p "$work/dir/GameData.dat"
echo older >"$work/dir/GameData.dat.bad"
expect 0 "save file that is a directory" "GameData.dat.bad.1" --scene level02 --data-dir "$work/dir"
[[ -d "$work/dir/GameData.dat.bad.1" && -f "$work/dir/GameData.dat" ]] || fail "the directory is not moved aside"
[[ "$(cat "$work/dir/GameData.dat.bad")" == older ]] || fail "the older kept copy is replaced"

# The save file and the preferences as FIFOs: refused without blocking, kept aside.
mkdir -p "$work/fifo"
mkfifo "$work/fifo/GameData.dat" "$work/fifo/prefs.json"
expect 0 "save file and preferences that are FIFOs" "GameData.dat.bad|prefs.json.bad" --scene level02 \
  --data-dir "$work/fifo"
[[ -p "$work/fifo/GameData.dat.bad" && -f "$work/fifo/GameData.dat" ]] || fail "the FIFO save file is not moved aside"

# A save file the game may not read is left alone, and a save that fails is logged. Root reads
# everything, so these run as an unprivileged user where one is available.
as_user=()
if [[ $EUID -ne 0 ]]; then as_user=(env)
elif command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [[ ${#as_user[@]} -gt 0 ]] && "${as_user[@]}" test -x "$bin"; then
  fresh locked
  chmod 777 "$work/locked"
  chmod 000 "$work/locked/GameData.dat"
  cp "$work/locked/GameData.dat" "$work/locked.original" 2>/dev/null || cp "$work/play/GameData.dat" "$work/locked.original"
  timeout 60 "${as_user[@]}" "$bin" --headless --frames 30 --scene level02 --data-dir "$work/locked" 2>"$work/err.txt"
  grep -qF "cannot read the save file" "$work/err.txt" || fail "an unreadable save file is not reported"
  [[ ! -e "$work/locked/GameData.dat.bad" ]] || fail "a save file that could not be opened is moved aside"
  chmod 644 "$work/locked/GameData.dat"
  cmp -s "$work/play/GameData.dat" "$work/locked/GameData.dat" || fail "a save file that could not be opened is replaced"
  mkdir -p "$work/readonly"
  chmod 755 "$work/readonly"  # owned by another user: not writable
  [[ $EUID -ne 0 ]] && chmod 555 "$work/readonly"
  timeout 60 "${as_user[@]}" "$bin" --headless --frames 30 --scene level02 --data-dir "$work/readonly" 2>"$work/err.txt"
  grep -qF "cannot save progress" "$work/err.txt" || fail "a failed save is not logged"
  echo "ok: unreadable save file left alone, failed save logged"
else
  echo "skipped: unreadable save file and failed save (no unprivileged user to run as)"
fi

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
echo "bad inputs: all passed"
