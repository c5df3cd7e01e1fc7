#!/usr/bin/env bash
# usage: own_display.sh COMMAND [ARGS...] — runs COMMAND on an X server of its own (Xvfb with
# Mesa, 1920x1080x24), so that window tests can run side by side: each finds only its own
# window, and focus, pointer and keys of one never reach another. Xvfb picks a free display
# number itself (-displayfd), so servers started at the same moment do not collide.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/setup.sh --tests installs it)"; exit 1; }
dir=$(mktemp -d)
xvfb=
cleanup() {
  if [[ -n $xvfb ]]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
# Xvfb writes the display number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 1 400); do
  [[ -s $dir/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$dir/xvfb.log"; echo "Xvfb did not start"; exit 1; }
  sleep 0.05
done
[[ -s $dir/display ]] || { cat "$dir/xvfb.log"; echo "Xvfb gave no display within 20 s"; exit 1; }
status=0
DISPLAY=":$(head -n 1 "$dir/display")" "$@" || status=$?
exit "$status"
