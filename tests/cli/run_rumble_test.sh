#!/usr/bin/env bash
# Rumble through the real binary, headless, as the dump lists it: the autopilot's level 1 dashes
# and takes the big coin, the single-spike test level kills the character; with "rumble" off in the
# preferences neither run asks for any.
# usage: run_rumble_test.sh TETHERLINE ASSETS
set -uo pipefail
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

reasons() {  # name, rumble (1 or 0), arguments...
  local name=$1 on=$2
  shift 2
  mkdir -p "$work/$name"
  echo "{\"rumble\": $on}" >"$work/$name/prefs.json"
  "$bin" --headless --data-dir "$work/$name" --dump "$work/$name.json" "$@" 2>"$work/$name.err" ||
    { echo "FAIL: the $name run failed" >&2; cat "$work/$name.err" >&2; return 1; }
  python3 -c 'import json, sys; print(" ".join(sorted({h["reason"] for h in json.load(open(sys.argv[1]))["haptics"]})))' \
    "$work/$name.json"
}

expect() {  # what, got, wanted
  if [[ $2 == "$3" ]]; then echo "ok   $1"; else echo "FAIL $1: got '$2', wanted '$3'"; failures=$((failures + 1)); fi
}

expect "level 1: a dash and the big coin rumble" \
  "$(reasons play 1 --autopilot --scene level01 --frames 800)" "big coin dash"
expect "a spike: the death rumbles" "$(reasons spike 1 --scene "$assets/scenes/test_spike.json" --frames 300)" "death"
expect "rumble off: level 1 asks for none" "$(reasons play_off 0 --autopilot --scene level01 --frames 800)" ""
expect "rumble off: the death asks for none" \
  "$(reasons spike_off 0 --scene "$assets/scenes/test_spike.json" --frames 300)" ""
exit $((failures > 0))
