#!/usr/bin/env bash
# Rewarded videos through the real binary, headless, where scripted input ends each video
# (`F ad finished|skipped|failed`), on level 1's finished panel and in the main menu. On the panel the autopilot plays and presses
# continue; the script keeps pressing the panel's video button and reporting the video, so a
# finished video doubles the level's coins once however often it is watched, and skipped or
# failed ones leave them as they are. The banked total is read from the save file.
# usage: run_ad_tests.sh TETHERLINE
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Presses of a button that is not shown yet, and reports with no video pending, are warned
# about and do nothing: the script need not know when the panel comes up.
level_script() {  # result
  for ((f = 0; f < 1100; f += 10)); do
    echo "$f click VideoButton"
    echo "$((f + 4)) ad $1"
    echo "$((f + 6)) ad $1"  # a duplicate report of the same showing
  done
}

banked() {  # name, result ("none": no video)
  local name=$1 result=$2 args=()
  if [[ $result != none ]]; then level_script "$result" >"$work/$name.txt"; args=(--input "$work/$name.txt"); fi
  "$bin" --headless --autopilot --scene level01 --frames 1100 --data-dir "$work/$name" --dump "$work/$name.json" \
    "${args[@]}" 2>"$work/$name.err" || { echo "FAIL: the $name run failed"; cat "$work/$name.err"; return 1; }
  python3 - "$work/$name.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
holder = next(o["components"]["GameController"] for o in d["objects"] if "GameController" in o["components"])
assert d["scene"]["index"] == 2, "the level was not finished: scene %s" % d["scene"]
assert holder["data"]["coins"] == holder["coins"], "banked coins not saved"
print(holder["coins"])
PY
}

plain=$(banked plain none) || failures=$((failures + 1))
for result in finished skipped failed; do
  got=$(banked "$result" "$result") || { failures=$((failures + 1)); continue; }
  want=$plain
  [[ $result == finished ]] && want=$((plain * 2))
  if [[ $got -eq $want && $plain -gt 0 ]]; then
    echo "level 1, videos $result: $got coins banked (without a video: $plain)"
  else
    echo "FAIL: level 1, videos $result: $got coins banked, expected $want"; failures=$((failures + 1))
  fi
done
grep -q "You Get A Reward" "$work/finished.err" || { echo "FAIL: no reward line"; failures=$((failures + 1)); }
grep -q "You DONT Get A Reward" "$work/skipped.err" || { echo "FAIL: no skip line"; failures=$((failures + 1)); }
grep -q "The ad did not finish due to an error." "$work/failed.err" || { echo "FAIL: no error line"; failures=$((failures + 1)); }

# In the main menu: the video button, then the report. A finished video adds 30 coins to the save
# file, once, even when the report comes twice; skipped and failed ones add nothing.
menu_coins() {  # name, script lines...
  local name="menu-$1"
  shift
  printf '%s\n' "$@" >"$work/$name.txt"
  "$bin" --headless --scene 0 --frames 40 --data-dir "$work/$name" --input "$work/$name.txt" \
    --dump "$work/$name.json" 2>"$work/$name.err" || { echo "FAIL: menu run $name"; cat "$work/$name.err"; return 1; }
  python3 - "$work/$name.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
holder = next(o["components"]["GameController"] for o in d["objects"] if "GameController" in o["components"])
assert holder["data"]["coins"] == holder["coins"], "coins not saved"
print(holder["coins"])
PY
}
check_menu() {  # name, expected, script lines...
  local name=$1 want=$2
  shift 2
  local got
  got=$(menu_coins "$name" "$@") || { failures=$((failures + 1)); return; }
  if [[ $got -eq $want ]]; then echo "menu, $name: $got coins saved"
  else echo "FAIL: menu, $name: $got coins saved, expected $want"; failures=$((failures + 1)); fi
}
check_menu finished 30 "5 click VideoButton" "10 ad finished"
check_menu "finished twice" 30 "5 click VideoButton" "10 ad finished" "12 ad finished"
check_menu skipped 0 "5 click VideoButton" "10 ad skipped"
check_menu failed 0 "5 click VideoButton" "10 ad failed"
check_menu "skipped, then finished" 30 "5 click VideoButton" "10 ad skipped" "15 click VideoButton" "20 ad finished"
check_menu "no button" 0 "10 ad finished"
grep -q "^\[info\] Reward$" "$work/menu-finished.err" || { echo "FAIL: no menu reward line"; failures=$((failures + 1)); }

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
echo "rewarded videos: all passed"
