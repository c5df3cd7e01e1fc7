#!/usr/bin/env bash
# The dash's ripple in a window, through the shipped shader: level 5's finish starts rings at
# frame ~897 of the autopilot's run (seed 5). At frame 930 they bend the picture against the same
# run with reduced motion (no rings); by frame 1000 they have left the view, the pass rests, and
# the two runs show the same picture again. No shader fails to build.
# usage: run_ripple_test.sh TETHERLINE GUI_DIR — needs a display (scripts/test.sh runs ctest under xvfb-run).
set -euo pipefail
bin=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi

pids=()
for kind in rings still; do
  for frame in 930 1000; do
    mkdir -p "$work/$kind-$frame"
    [[ $kind == still ]] && echo '{"reducedMotion": 1}' >"$work/$kind-$frame/prefs.json"
    # Each on an X server of its own: a window without the focus pauses its level.
    "$here/own_display.sh" "$bin" --scene level05 --autopilot --seed 5 --window 480x270 --data-dir "$work/$kind-$frame" \
      --frames $((frame + 1)) --at-frame "$frame" --screenshot "$work/$kind-$frame.png" \
      >"$work/$kind-$frame.log" 2>&1 &
    pids+=($!)
  done
done
for pid in "${pids[@]}"; do wait "$pid" || { cat "$work"/*.log; echo "a run failed"; exit 1; }; done
for f in "$work"/*.log; do
  if grep -q "does not build" "$f"; then cat "$f"; echo "a shader failed to build"; exit 1; fi
done

during=$(python3 "$here/png_diff.py" "$work/rings-930.png" "$work/still-930.png" 2)
after=$(python3 "$here/png_diff.py" "$work/rings-1000.png" "$work/still-1000.png" 0)
echo "rings on screen against none: $during"
echo "rings gone against none:      $after"
python3 - "$during" "$after" <<'PY'
import json, sys
during, after = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert during["share"] > 0.05, "the rings did not bend the picture (%.3f of the pixels differ)" % during["share"]
assert after["share"] == 0, "the rings left a trace after they ended (%.4f of the pixels differ)" % after["share"]
print("ripple: rings bend the window's picture and leave no trace once they are gone")
PY
