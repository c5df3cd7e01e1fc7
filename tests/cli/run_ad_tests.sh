#!/usr/bin/env bash
# Rewarded videos through the real binary, headless, where scripted input ends each video
# (`F ad finished|skipped|failed`). On level 1's finished panel the autopilot plays and presses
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

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
echo "rewarded videos: all passed"
