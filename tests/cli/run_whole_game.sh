#!/usr/bin/env bash
# The whole game from a fresh save, with no --scene: the autopilot starts in the main menu, opens
# the highest open level, plays it, and goes on through the milestone shops to the next one. The
# coins each level banks (the game logs them) must add up to the coins in the save file, and two
# whole runs must give the same dump.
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

python3 - "$work/game1.json" "$full" "$work/game1.err" "$won" <<'PY' || failures=$((failures + 1))
import json, sys
import re
d, full, won = json.load(open(sys.argv[1])), sys.argv[2] == "1", int(sys.argv[4])
log = open(sys.argv[3]).read()
# Each level won logs what it banks once.
banks = [int(n) for n in re.findall(r"(\d+) coins banked", log)]
banked = sum(banks)
# (a run cut in the second between a level's banking and its unlock has banked one more)
if len(banks) not in (won, won + 1):
    print("FAIL: %d levels won, %d bankings logged" % (won, len(banks)))
    sys.exit(1)
holder = next(o["components"]["GameController"] for o in d["objects"] if "GameController" in o["components"])
problems = []
at = d["prefs"].get("levelAt")
if full:
    if d["scene"]["index"] != 0:
        problems.append("ended in scene %s, not the menu" % d["scene"])
    # Continue on level 32's panel shows the finish panel and records the won game as 33.
    if at != 33:
        problems.append("levelAt is %s, expected 33" % at)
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
    problems.append("the save holds %s coins, levels 1 to %d banked %d" % (holder["data"]["coins"], won, banked))
print("whole game: %s" % ("; ".join(problems) if problems else
      "%d levels won, levelAt %s, %d coins saved, the sum the levels banked" % (won, at, banked)))
sys.exit(1 if problems else 0)
PY

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
