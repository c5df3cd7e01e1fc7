#!/usr/bin/env bash
# The whole game from a fresh save, with no --scene: the autopilot starts in the main menu, opens
# the highest open level, plays it, and goes on through the milestone shops to the next one. Each
# level won on the way is also played alone from a fresh save; the coins those runs bank must add
# up to the coins in the whole run's save file, and two whole runs must give the same dump.
# usage: run_whole_game.sh TETHERLINE [--full]
#   default: the menu, then at least levels 1 to 3
#   --full:  the menu, levels 1 to 32 (the shop opening after 10, 15, 20, 25 and 30) and the
#            finish panel in the menu
set -uo pipefail
bin=$1
full=0
[[ ${2:-} == --full ]] && full=1
scenes="$(dirname "$bin")/assets/scenes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Frames a level may take: a second per 6 m of course and 20 s for the finish, its panel and the menu.
frames_of() {
  python3 - "$scenes/level$(printf %02d "$1").json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
x = next(o["position"][0] for o in d["objects"] if o.get("template") == "WallDetect")
print(int((x / 6 + 20) * 60))
PY
}
# "levelAt", the scene and the save file's coins at the end of a run.
state_of() {
  python3 -c "
import json, sys
d = json.load(open(sys.argv[1]))
h = next(o['components']['GameController'] for o in d['objects'] if 'GameController' in o['components'])
print(d['prefs'].get('levelAt', 1), d['scene']['index'], h['data']['coins'])" "$1"
}

if [[ $full -eq 1 ]]; then
  total=600
  for n in $(seq 1 32); do total=$((total + $(frames_of "$n"))); done
else
  total=$(( $(frames_of 1) + $(frames_of 2) + $(frames_of 3) ))
fi
for run in 1 2; do
  "$bin" --headless --autopilot --data-dir "$work/game$run" --frames "$total" --dump "$work/game$run.json" \
    2>"$work/game$run.err" || { echo "FAIL: whole run $run: exit $?"; tail -5 "$work/game$run.err"; failures=$((failures + 1)); }
done
if cmp -s "$work/game1.json" "$work/game2.json"; then echo "determinism: two whole runs agree"
else echo "FAIL: two whole runs differ"; failures=$((failures + 1)); fi
read -r level_at scene saved < <(state_of "$work/game1.json")
won=$((level_at - 1))
[[ $full -eq 1 && $scene -eq 0 ]] && won=32  # after the last level "levelAt" stays 32

# Each level won alone from a fresh save: the run is cut while the level after it is played
# (its frames shortened or lengthened until it is), so that it banks the one level's coins.
sum=0
for n in $(seq 1 "$won"); do
  f=$(frames_of "$n")
  coins=
  for attempt in 1 2 3 4 5 6 7 8; do
    "$bin" --headless --autopilot --scene "$n" --data-dir "$work/alone$n.$attempt" --frames "$f" \
      --dump "$work/alone$n.json" 2>/dev/null || break
    read -r at sc c < <(state_of "$work/alone$n.json")
    if [[ $n -eq 32 ]]; then done_=$([[ $sc -eq 0 ]] && echo 1 || echo 0); over=0
    else done_=$([[ $at -ge $((n + 1)) ]] && echo 1 || echo 0); over=$([[ $at -gt $((n + 1)) ]] && echo 1 || echo 0); fi
    if [[ $done_ -eq 1 && $over -eq 0 ]]; then coins=$c; break; fi
    if [[ $over -eq 1 ]]; then f=$((f * 4 / 5)); else f=$((f * 13 / 10)); fi
  done
  if [[ -z $coins ]]; then echo "FAIL: level $n alone: not won, or not cut after it"; failures=$((failures + 1)); continue; fi
  sum=$((sum + coins))
done

python3 - "$work/game1.json" "$full" "$sum" "$work/game1.err" "$won" <<'PY' || failures=$((failures + 1))
import json, sys
d, full, banked, won = json.load(open(sys.argv[1])), sys.argv[2] == "1", int(sys.argv[3]), int(sys.argv[5])
log = open(sys.argv[4]).read()
holder = next(o["components"]["GameController"] for o in d["objects"] if "GameController" in o["components"])
problems = []
at = d["prefs"].get("levelAt")
if full:
    if d["scene"]["index"] != 0:
        problems.append("ended in scene %s, not the menu" % d["scene"])
    # Continue on level 32's panel shows the finish panel and unlocks nothing further (only the
    # home button there writes 33).
    if at != 32:
        problems.append("levelAt is %s, expected 32" % at)
    panel = next((o for o in d["objects"] if o.get("name") == "FinishPanel"), None)
    if panel is None or not panel.get("activeInHierarchy"):
        problems.append("the finish panel is not shown")
    if "you win" not in log:
        problems.append("no \"you win\" in the log")
    if log.count("Lock") != 5:  # each milestone opens the shop in the menu once
        problems.append("%d milestone shop openings, expected 5" % log.count("Lock"))
elif won < 3:
    problems.append("levelAt is %s: levels 1 to 3 not all won" % at)
if holder["data"]["coins"] != banked:
    problems.append("the save holds %s coins, levels 1 to %d banked %d alone" % (holder["data"]["coins"], won, banked))
print("whole game: %s" % ("; ".join(problems) if problems else
      "%d levels won, levelAt %s, %d coins saved, as the levels banked alone" % (won, at, banked)))
sys.exit(1 if problems else 0)
PY

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
