#!/usr/bin/env bash
# The autopilot plays levels 1 to 5 (and the introduction levels 7, 12 and 17) headless from what it sees; each run must end in the next
# scene with "levelAt" raised and the level's coins banked and saved. A second run on the same
# data directory must load the saved coins.
# usage: run_autopilot_tests.sh TETHERLINE
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

for level in 1 2 3 4 5; do
  data="$work/data$level"
  if ! "$bin" --headless --autopilot --scene "level0$level" --data-dir "$data" --frames 1300 \
      --dump "$work/l$level.json" 2>"$work/err$level.txt"; then
    echo "FAIL: level $level run failed"; cat "$work/err$level.txt"; failures=$((failures + 1)); continue
  fi
  next=$((level + 1))
  python3 - "$work/l$level.json" "$level" "$next" <<'PY' || failures=$((failures + 1))
import json, sys
dump, level, nxt = json.load(open(sys.argv[1])), int(sys.argv[2]), int(sys.argv[3])
holder = next(o["components"]["GameController"] for o in dump["objects"] if "GameController" in o["components"])
problems = []
if dump["scene"]["index"] != nxt:
    problems.append("scene %s loaded, expected %d" % (dump["scene"], nxt))
if dump["prefs"].get("levelAt") != level + 1:
    problems.append("levelAt is %s, expected %d" % (dump["prefs"].get("levelAt"), level + 1))
if holder["coins"] <= 0 or holder["data"]["coins"] != holder["coins"]:
    problems.append("coins not banked and saved: holder %s, file %s" % (holder["coins"], holder["data"]["coins"]))
if holder["highScore"] != holder["coins"] * 27 and holder["highScore"] <= 0:
    problems.append("no high score recorded")
print("level %d: %s" % (level, "; ".join(problems) if problems else
      "next scene %d, levelAt %d, %d coins banked" % (nxt, level + 1, holder["coins"])))
sys.exit(1 if problems else 0)
PY
done

# The introduction levels of the other swing mechanics (hinge hook, spider thread, wrapping
# rope): each is finished from a fresh save, its coins banked, and the exit leads to the next level.
scenes="$(dirname "$bin")/assets/scenes"
for level in 07 12 17; do
  data="$work/intro$level"
  if ! "$bin" --headless --autopilot --scene "level$level" --data-dir "$data" --frames 1500 \
      --dump "$work/intro$level.json" 2>"$work/intro$level.txt"; then
    echo "FAIL: level $level run failed"; cat "$work/intro$level.txt"; failures=$((failures + 1)); continue
  fi
  python3 - "$work/intro$level.json" "$level" <<'PY' || failures=$((failures + 1))
import json, sys
dump, level = json.load(open(sys.argv[1])), int(sys.argv[2])
holder = next(o["components"]["GameController"] for o in dump["objects"] if "GameController" in o["components"])
problems = []
if dump["scene"]["index"] != level + 1:
    problems.append("scene %s loaded, expected level %d" % (dump["scene"], level + 1))
# More than the big coin's 10: the coins on the way were taken too, and none was lost to a death.
if holder["coins"] <= 10 or holder["data"]["coins"] != holder["coins"]:
    problems.append("coins not banked and saved: holder %s, file %s" % (holder["coins"], holder["data"]["coins"]))
print("level %d: %s" % (level, "; ".join(problems) if problems else "finished, %d coins banked" % holder["coins"]))
sys.exit(1 if problems else 0)
PY
done
for run in 1 2; do
  "$bin" --headless --autopilot --scene "$scenes/level17.json" --data-dir "$work/rope$run" --frames 700 \
    --dump "$work/rope$run.json" 2>/dev/null
done
if cmp -s "$work/rope1.json" "$work/rope2.json"; then echo "determinism: two runs of level 17 agree"
else echo "FAIL: two autopilot runs of level 17 differ"; failures=$((failures + 1)); fi

# Play is deterministic: two autopilot runs of a level give the same state, bit for bit.
for run in 1 2; do
  "$bin" --headless --autopilot --scene level03 --data-dir "$work/same$run" --frames 600 --dump "$work/same$run.json" 2>/dev/null
done
if cmp -s "$work/same1.json" "$work/same2.json"; then echo "determinism: two runs of level 3 agree"
else echo "FAIL: two autopilot runs of level 3 differ"; failures=$((failures + 1)); fi

# The same in the rain: the weather's particles come from their own seed.
for run in 1 2; do
  "$bin" --headless --autopilot --scene level21 --data-dir "$work/rain$run" --frames 400 --dump "$work/rain$run.json" 2>/dev/null
done
if cmp -s "$work/rain1.json" "$work/rain2.json" && python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
counts = [o["components"]["ParticleEmitter"]["particleCount"] for o in d["objects"] if "ParticleEmitter" in o["components"]]
sys.exit(0 if len(counts) == 2 and min(counts) > 20 else 1)' "$work/rain1.json"; then
  echo "determinism: two runs of level 21 agree, rain and all"
else echo "FAIL: two autopilot runs of level 21 differ, or it has no rain"; failures=$((failures + 1)); fi

# Levels 13 and 14 straight after level 12: the slow motions of level 12 leave the physics step
# longer for the rest of the run, so that the spider thread pulls harder than in a fresh start
# and the hook's throws fly further.
"$bin" --headless --autopilot --scene level12 --data-dir "$work/chain12" --frames 6000 --dump "$work/chain12.json" 2>/dev/null
python3 - "$work/chain12.json" <<'PY' || failures=$((failures + 1))
import json, sys
d = json.load(open(sys.argv[1]))
step = d["fixedDeltaTime"]
if d["scene"]["index"] != 15 or d["prefs"].get("levelAt") != 15 or step <= 0.0201:
    print("FAIL: levels 12 to 14 in a row end in %s, levelAt %s, step %s" % (d["scene"], d["prefs"].get("levelAt"), step))
    sys.exit(1)
print("levels 12 to 14 in a row: all finished, the step at the end %.3f s" % step)
PY

# Level 19 straight after level 18: its long rows of spikes at the step the big coin leaves.
"$bin" --headless --autopilot --scene level18 --data-dir "$work/chain18" --frames 7300 --dump "$work/chain18.json" 2>/dev/null
python3 - "$work/chain18.json" <<'PY' || failures=$((failures + 1))
import json, sys
d = json.load(open(sys.argv[1]))
if d["prefs"].get("levelAt", 0) < 20 or d["fixedDeltaTime"] <= 0.0201:
    print("FAIL: levels 18 and 19 in a row: levelAt %s, in %s, step %s" % (d["prefs"].get("levelAt"), d["scene"], d["fixedDeltaTime"]))
    sys.exit(1)
print("levels 18 and 19 in a row: both finished at a %.3f s step" % d["fixedDeltaTime"])
PY

# Level 12 straight after level 11: its pulls throw the character high over the finish line;
# the finish still starts and ends (the level is not held at its bound for ever).
"$bin" --headless --autopilot --scene level11 --data-dir "$work/chain11" --frames 4500 --dump "$work/chain11.json" 2>/dev/null
python3 - "$work/chain11.json" <<'PY' || failures=$((failures + 1))
import json, sys
d = json.load(open(sys.argv[1]))
if d["prefs"].get("levelAt", 0) < 13:
    print("FAIL: levels 11 and 12 in a row: levelAt %s, in %s" % (d["prefs"].get("levelAt"), d["scene"])); sys.exit(1)
print("levels 11 and 12 in a row: both finished")
PY

# Levels reached from the menu, as a player comes to them (a save whose "levelAt" opens the
# level): the menu's frames put the physics steps on another phase than a --scene start, so the
# throws must hold up however the steps fall. 16 (a long mix), 28 and 30 (breaking hinges, bullets
# across the throws) once fell there, the same death on every try.
for level in 16 28 30; do
  mkdir -p "$work/menu$level" && echo "{\"levelAt\": $level}" >"$work/menu$level/prefs.json"
  frames=$(python3 -c "
import json, sys
d = json.load(open(sys.argv[1]))
print(int((next(o['position'][0] for o in d['objects'] if o.get('template') == 'WallDetect') / 6 + 20) * 60))" \
    "$scenes/level$level.json")
  "$bin" --headless --autopilot --data-dir "$work/menu$level" --frames "$frames" --dump "$work/menu$level.json" \
    2>"$work/menu$level.txt"
  python3 - "$work/menu$level.json" "$level" "$work/menu$level.txt" <<'PY' || failures=$((failures + 1))
import json, sys
d, level = json.load(open(sys.argv[1])), int(sys.argv[2])
deaths = open(sys.argv[3]).read().count("autopilot: level %d restarted" % level)
if d["prefs"].get("levelAt", 0) <= level:
    print("FAIL: level %d from the menu: levelAt %s, in %s, %d death(s)" % (level, d["prefs"].get("levelAt"), d["scene"], deaths))
    sys.exit(1)
print("level %d from the menu: finished, %d death(s)" % (level, deaths))
PY
done

# A person-like autopilot: the same seed replays the same run; another seed times its taps
# otherwise; each try's deaths are logged as restarts of the level.
skilled() {  # seed, output name
  "$bin" --headless --autopilot --autopilot-skill 0 --autopilot-seed "$1" --scene level04 --data-dir "$work/$2" \
    --frames 2500 --dump "$work/$2.json" 2>"$work/$2.txt"
}
skilled 9 skillA; skilled 9 skillB; skilled 10 skillC
if ! cmp -s "$work/skillA.json" "$work/skillB.json"; then echo "FAIL: two skilled runs with one seed differ"; failures=$((failures + 1))
elif cmp -s "$work/skillA.json" "$work/skillC.json"; then echo "FAIL: the skill's seed changes nothing"; failures=$((failures + 1))
else echo "skill: a seed replays its run, another seed plays otherwise"; fi
python3 - "$work/skillA.json" "$work/skillA.txt" <<'PY' || failures=$((failures + 1))
import json, re, sys
d, log = json.load(open(sys.argv[1])), open(sys.argv[2]).read()
restarts = len(re.findall(r"autopilot: level 4 restarted", log))
loads_of_4 = d["scene"]["loads"] - (1 if d["scene"]["index"] != 4 else 0)
# (this seed dies once on level 4 and then finishes it)
if restarts != loads_of_4 - 1 or restarts == 0 or d["scene"]["index"] != 5:
    print("FAIL: %d restarts logged, %d loads of level 4, ended in %s" % (restarts, loads_of_4, d["scene"])); sys.exit(1)
print("skill: %d restart(s) of level 4 logged, one per reload" % restarts)
PY
# Late presses on the wrapping rope: the rope is not yet attached when the pilot looks again.
"$bin" --headless --autopilot --autopilot-skill 0.2 --autopilot-seed 1 --scene level17 --data-dir "$work/lateRope" \
  --frames 1500 >/dev/null 2>&1 || { echo "FAIL: a late autopilot on the wrapping rope: exit $?"; failures=$((failures + 1)); }

# A late player (skill 0.5) gets through the first hinge-hook and spider-thread levels without a
# death: the hinge hook's pads leave room to land, and the thread is tapped as the spikes come
# near, so that the reaction delay still lands in time.
for level in 07 12; do
  "$bin" --headless --autopilot --autopilot-skill 0.5 --autopilot-seed 2 --scene "level$level" --data-dir "$work/late$level" \
    --frames 1500 2>"$work/late$level.txt" >/dev/null
  restarts=$(grep -c "autopilot: level $((10#$level)) restarted" "$work/late$level.txt")
  if ! grep -q "coins banked" "$work/late$level.txt" || [[ $restarts -ne 0 ]]; then
    echo "FAIL: a late player on level $level: $restarts restart(s), $(grep -c 'coins banked' "$work/late$level.txt") banked"
    failures=$((failures + 1))
  else echo "late player: level $level finished without a death"; fi
done

# The saved progress is what a later run starts from.
"$bin" --headless --scene level02 --data-dir "$work/data1" --frames 2 --dump "$work/reload.json" 2>/dev/null
python3 - "$work/l1.json" "$work/reload.json" <<'PY' || failures=$((failures + 1))
import json, sys
def holder(path):
    d = json.load(open(path))
    return next(o["components"]["GameController"] for o in d["objects"] if "GameController" in o["components"])
before, after = holder(sys.argv[1]), holder(sys.argv[2])
ok = after["coins"] == before["coins"] and after["highScore"] == before["highScore"]
print("reload: %s" % ("saved coins %d and high score %d are loaded" % (after["coins"], after["highScore"]) if ok else
      "loaded %s/%s, saved %s/%s" % (after["coins"], after["highScore"], before["coins"], before["highScore"])))
sys.exit(0 if ok else 1)
PY

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
