#!/usr/bin/env bash
# The best-run ghost and the "Show me" demonstration through the real binary, headless, on the
# shipped levels. A finish of level 1 by the autopilot keeps its run beside the save file; a
# later attempt shows the ghost on that path (the autopilot's run is deterministic, so the
# ghost stands where the character stood at the same frame); the setting hides it; a changed
# level file drops it. Three deaths on level 2 bring the death panel's offer; a click on it
# plays the level by itself to the finish, banking and saving nothing, its coin counter standing
# at 0; a tap hands it back.
# usage: run_best_run_tests.sh TETHERLINE ASSETS
set -uo pipefail
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() {  # data dir, dump name, args...
  local data=$1 dump=$2
  shift 2
  "$bin" --headless --data-dir "$data" --dump "$work/$dump.json" "$@" 2>"$work/$dump.err" ||
    { fail "the $dump run failed"; cat "$work/$dump.err"; }
}

# --- The ghost --------------------------------------------------------------------------------
run "$work/ghost" finish --autopilot --scene level01 --frames 1100
[[ -f $work/ghost/BestRun-level01.dat ]] || fail "a finish of level 1 kept no best run"
grep -q "best run of level01" "$work/finish.err" || fail "the finish did not say it kept the run"
cp "$work/ghost/BestRun-level01.dat" "$work/kept.dat"

# The same autopilot runs again, stopped early (an unfinished attempt keeps nothing), and
# attempts without input.
for f in 60 150; do
  run "$work/ghost" "racing$f" --autopilot --scene level01 --frames "$f"
  run "$work/ghost" "still$f" --scene level01 --frames "$f"
done
cmp -s "$work/kept.dat" "$work/ghost/BestRun-level01.dat" || fail "an unfinished attempt replaced the best run"

python3 - "$work" <<'PY' || failures=$((failures + 1))
import json, sys
work = sys.argv[1]
def objects(name):
    objs = json.load(open(f"{work}/{name}.json"))["objects"]
    # The character's sprite by its parent: other objects may be called "Sprite" too.
    return {("Sprite" if o.get("parent") == "Player" and o["name"] == "Sprite" else o["name"]): o
            for o in objs if o["name"] != "Sprite" or o.get("parent") == "Player"}
def ghost(dump):
    g = dump["BestRunGhost"]
    assert g["active"] and g["components"]["BestRunGhost"]["status"] == "playing", g
    return g["position"][:2]
# Beside the autopilot replaying its own best run, the ghost moves with the character.
path = []
for f in (60, 150):
    dump = objects(f"racing{f}")
    (gx, gy), (px, py) = ghost(dump), dump["Sprite"]["position"][:2]
    assert abs(gx - px) < 0.05 and abs(gy - py) < 0.05, f"frame {f}: ghost at {gx, gy}, character at {px, py}"
    path.append(gx)
assert path[1] > path[0] + 3, f"the ghost did not move on: x {path}"
# Without input the character falls behind; the ghost runs on ahead of it.
still = [ghost(objects(f"still{f}"))[0] for f in (60, 150)]
lagging = objects("still150")["Sprite"]["position"][0]
assert still[1] > still[0] + 3 and still[1] > lagging + 1, f"ghost x {still}, character x {lagging}"
print(f"ghost on the path: x {path[0]:.2f} then {path[1]:.2f}; ahead of a waiting character: {still[1]:.2f} > {lagging:.2f}")
PY

# The setting hides it.
python3 -c "import json,sys; p=sys.argv[1]; d=json.load(open(p)); d['bestRunGhost']=0; json.dump(d,open(p,'w'))" \
  "$work/ghost/prefs.json"
run "$work/ghost" off --scene level01 --frames 30
python3 -c "
import json,sys
g=next(o for o in json.load(open(sys.argv[1]))['objects'] if o['name']=='BestRunGhost')
assert not g['active'] and g['components']['BestRunGhost']['status']=='off', g" "$work/off.json" ||
  fail "the ghost showed with the setting off"

# A level file that changed drops the run instead of replaying it.
cp -r "$assets" "$work/assets"
echo " " >>"$work/assets/scenes/level01.json"
run "$work/ghost" stale --assets "$work/assets" --scene level01 --frames 30
[[ -e $work/ghost/BestRun-level01.dat ]] && fail "a run of an older level file was kept"
grep -q "played on another version of the level and is dropped" "$work/stale.err" ||
  fail "the stale run was not reported"

# --- "Show me" --------------------------------------------------------------------------------
# Without input the character dies on level 2; the third death shows the offer by frame 1100.
echo "1200 click ShowMeButton" >"$work/show.txt"
run "$work/demo" demo --scene level02 --frames 4000 --input "$work/show.txt"
for line in "demonstration of level02" "the demonstration reached the finish" "demonstration over"; do
  grep -q "$line" "$work/demo.err" || fail "the demonstration did not log \"$line\""
done
grep -q "coins banked" "$work/demo.err" && fail "the demonstration banked coins"
[[ -e $work/demo/BestRun-level02.dat ]] && fail "the demonstration's run was kept as the best run"
python3 - "$work/demo.json" <<'PY' || failures=$((failures + 1))
import json, sys
d = json.load(open(sys.argv[1]))
objs = {o["name"]: o for o in d["objects"]}
holder = objs["GameController"]["components"]["GameController"]
assert d["scene"]["name"] == "level02", d["scene"]
assert holder["coins"] == 0 and holder["data"]["coins"] == 0, "coins were kept"
assert not any(holder["levels"][2:]), "the demonstration marked a level done"
assert d["prefs"].get("levelAt", 1) <= 2, d["prefs"]
assert not objs["GameplayController"]["components"]["GameplayController"]["demonstration"]
print("demonstration played to the finish; nothing kept; the player's attempt is back")
PY

# Halfway through, the pilot has taken coins; the counter does not show what will not be banked.
run "$work/midway" midway --scene level02 --frames 1600 --input "$work/show.txt"
python3 - "$work/midway.json" <<'PY' || failures=$((failures + 1))
import json, sys
objs = {o["name"]: o for o in json.load(open(sys.argv[1]))["objects"]}
gc = objs["GameplayController"]["components"]["GameplayController"]
assert gc["demonstration"] and gc["coins"] > 0, "the pilot took no coins by then: %s" % gc
shown = objs["CoinsText"]["components"]["Text"]["text"]
assert shown == "0", "the counter shows %s coins during the demonstration" % shown
print("demonstration: the pilot's %d coins stay off the counter" % gc["coins"])
PY

printf '1200 click ShowMeButton\n1500 tap\n' >"$work/tap.txt"
run "$work/tap" tap --scene level02 --frames 1600 --input "$work/tap.txt"
grep -q "the player took over from the demonstration" "$work/tap.err" || fail "a tap did not end the demonstration"
grep -q "the demonstration reached the finish" "$work/tap.err" && fail "the demonstration went on after the tap"

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
exit $((failures > 0))
