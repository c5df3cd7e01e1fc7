#!/usr/bin/env bash
# The level flow through the real binary, the shipped level 1 and menu, from recorded input:
# coins banked once whatever the panels' buttons do, taps under the pause panel leave time
# still, and a character carried past the exit still leaves the level after Continue.
# usage: run_flow_tests.sh TETHERLINE SCRIPTS_DIR
set -uo pipefail
bin=$1
scripts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME FRAMES: plays level 1 with SCRIPTS_DIR/NAME.txt, then reads the saved progress back
# in a second run on the same data directory.
run() {
  local name=$1 frames=$2
  if ! "$bin" --headless --scene level01 --data-dir "$work/$name" --frames "$frames" \
      --input "$scripts/$name.txt" --dump "$work/$name.json" 2>"$work/$name.err"; then
    echo "FAIL: $name: the run failed"; cat "$work/$name.err"; return 1
  fi
  "$bin" --headless --scene level02 --data-dir "$work/$name" --frames 1 --dump "$work/$name.saved.json" 2>/dev/null
}

# check NAME SCENE SAVED_COINS WHAT
check() {
  python3 - "$work/$1.json" "$work/$1.saved.json" "$2" "$3" "$1: $4" <<'PY'
import json, sys
end, saved = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
scene, coins, what = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
holder = next(o["components"]["GameController"] for o in saved["objects"] if "GameController" in o["components"])
problems = []
if end["scene"]["index"] != scene:
    problems.append("ended in scene %s, expected %d" % (end["scene"], scene))
if holder["coins"] != coins:
    problems.append("the save file holds %d coins, expected %d" % (holder["coins"], coins))
print(("FAIL: " if problems else "") + what + ("" if not problems else ": " + "; ".join(problems)))
sys.exit(1 if problems else 0)
PY
}

# The taps under the pause panel neither resume nor dash: the level does not finish under the
# panel, Continue is never shown, and Home from the pause panel goes home with nothing banked
# (the 23 coins were once credited twice here, 46 in the file).
run double_credit 1100 && check double_credit 0 0 "taps under the pause panel finish nothing; home banks nothing" || failures=$((failures + 1))
# Resumed first, the same taps finish the level: Continue banks its 23 coins once and the exit leads on.
run resume_then_finish 1300 && check resume_then_finish 2 23 "the finished level's 23 coins are banked once" || failures=$((failures + 1))
# Carried past the exit and off the end ground before Continue: Continue still leaves the level.
run overshoot 2400 && check overshoot 2 23 "past the exit, Continue still leads to level 2" || failures=$((failures + 1))

# paused NAME TIMESCALE PANEL MINTIME WHAT: the time scale, the pause panel and the game time at the end.
paused() {
  python3 - "$work/$1.json" "$2" "$3" "$4" "$1: $5" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
scale, panel, least, what = float(sys.argv[2]), sys.argv[3] == "shown", float(sys.argv[4]), sys.argv[5]
def walk(objs):
    for o in objs:
        yield o
        yield from walk(o.get("children", []))
shown = next(o for o in walk(d["objects"]) if o.get("name") == "PausePanel").get("active")
problems = []
if d["timeScale"] != scale: problems.append("time scale %s, expected %s" % (d["timeScale"], scale))
if shown != panel: problems.append("the pause panel is %s" % ("shown" if shown else "hidden"))
if d["time"] < least: problems.append("game time %.2f s, expected at least %.2f" % (d["time"], least))
if scale == 0 and d["time"] > 1.2: problems.append("game time %.2f s: the clock ran on while paused" % d["time"])
print(("FAIL: " if problems else "") + what + ("" if not problems else ": " + "; ".join(problems)))
sys.exit(1 if problems else 0)
PY
}
# Back pauses a level as its pause button does, and the pause panel's back (Resume) carries on.
run back_pauses 300 && paused back_pauses 0 shown 0.9 "Esc pauses the level" || failures=$((failures + 1))
run back_resumes 300 && paused back_resumes 1 hidden 2.0 "Esc again resumes and play carries on" || failures=$((failures + 1))

# In the menu, Start goes back as Esc and B do: the level select slides out again.
if "$bin" --headless --scene 0 --data-dir "$work/menu" --frames 160 --input "$scripts/menu_back.txt" \
    --dump "$work/menu.json" 2>"$work/menu.err"; then
  python3 - "$work/menu.json" <<'PY' || failures=$((failures + 1))
import json, sys
d = json.load(open(sys.argv[1]))
def walk(objs):
    for o in objs:
        yield o
        yield from walk(o.get("children", []))
at = {o["name"]: o["components"]["RectTransform"]["anchoredPosition"] for o in walk(d["objects"])
      if o.get("name") in ("MainPanel", "LevelsPanel")}
ok = at.get("MainPanel") == [0.0, 0.0] and at.get("LevelsPanel", [0.0])[0] != 0.0
print(("" if ok else "FAIL: ") + "menu_back: Start goes back from the level select" + ("" if ok else ": %s" % at))
sys.exit(0 if ok else 1)
PY
else
  echo "FAIL: menu_back: the run failed"; cat "$work/menu.err"; failures=$((failures + 1))
fi

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
