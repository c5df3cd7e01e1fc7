#!/usr/bin/env bash
# A windowed start: the world and its first scene are made on a worker while the window readies
# its first frame. A start with an empty cache (the atlas painted, the programs compiled) and the
# next one (both read from the cache) show the same pictures of the menu and of level 1 from
# their first frame on; so does a start whose kept programs went bad (compiled again and kept
# anew). A bad first scene still ends in exit 3 with its message.
# usage: run_window_start_test.sh TETHERLINE — needs a display (scripts/test.sh runs ctest under xvfb-run).
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi
export XDG_CACHE_HOME="$work/cache"

shots() {  # label: frames 0 and 20 of the menu and of level 1
  for scene in menu 1; do
    for frame in 0 20; do
      args=(--window 480x270 --data-dir "$work/data-$1" --frames $((frame + 1)) --at-frame "$frame")
      [[ $scene == menu ]] || args+=(--scene "$scene")
      TETHER_STARTUP_TRACE=1 "$bin" "${args[@]}" --screenshot "$work/$1-$scene-$frame.png" >"$work/$1-$scene-$frame.log" 2>&1 ||
        { cat "$work/$1-$scene-$frame.log"; echo "the $1 start of $scene failed"; exit 1; }
    done
  done
}
programs=$XDG_CACHE_HOME/tetherline/programs
shots cold
[[ -f $XDG_CACHE_HOME/tetherline/sprites.atlas ]] || { echo "the first start kept no atlas"; exit 1; }
compgen -G "$programs/*.program" >/dev/null || { echo "the first start kept no program"; exit 1; }
expect() {  # log, how its renderer got its programs
  grep -q "renderer ready (programs $2)" "$work/$1.log" || { cat "$work/$1.log"; echo "$1: programs not $2"; exit 1; }
}
expect cold-menu-0 compiled
shots warm
expect warm-menu-0 "from the cache"
for f in "$programs"/*.program; do printf 'X' | dd of="$f" bs=1 seek=100 conv=notrunc status=none; done
shots mended
expect mended-menu-0 compiled  # the spoilt binary is never given to the driver...
expect mended-1-20 "from the cache"  # ...and the one compiled instead is kept
for run in warm mended; do
  for scene in menu 1; do
    for frame in 0 20; do
      cmp -s "$work/cold-$scene-$frame.png" "$work/$run-$scene-$frame.png" ||
        { echo "$scene, frame $frame: the $run start shows another picture than the first"; exit 1; }
    done
  done
done

printf '{"objects": [{"name": "broken", "components": [{"type": "NoSuchComponent"}]}]}\n' >"$work/bad.json"
status=0
"$bin" --window 480x270 --data-dir "$work/data-bad" --frames 5 --scene "$work/bad.json" >"$work/bad.log" 2>&1 || status=$?
[[ $status == 3 ]] || { cat "$work/bad.log"; echo "a bad first scene in a window ended with $status, not 3"; exit 1; }
grep -q "bad data file: .*bad.json" "$work/bad.log" || { cat "$work/bad.log"; echo "no message names the bad scene"; exit 1; }
echo "window start: cold, cached and mended starts show the same menu and level 1; a bad first scene ends in exit 3"
