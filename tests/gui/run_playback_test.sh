#!/usr/bin/env bash
# A recorded run played back in a real window gives the same game as headless: the autopilot
# plays level 1 headless while its presses are recorded; the recording is then played in a
# window and the game state of both runs is compared.
# usage: run_playback_test.sh TETHERLINE — needs a display (scripts/test.sh runs ctest under xvfb-run).
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then echo "no DISPLAY: run under xvfb-run (scripts/test.sh does)"; exit 1; fi
frames=500
"$bin" --headless --autopilot --scene level01 --data-dir "$work/a" --frames $frames --record "$work/rec.txt" \
  --dump "$work/headless.json" 2>/dev/null
grep -q ' down' "$work/rec.txt" || { echo "the recording holds no presses"; exit 1; }
# A small window (16:9 as the headless picture) keeps Mesa's software rendering cheap; what is
# compared is the game, not its pixels.
"$bin" --scene level01 --data-dir "$work/b" --frames $frames --window 480x270 --input "$work/rec.txt" --dump "$work/window.json" \
  2>"$work/window.log" || { cat "$work/window.log"; exit 1; }
python3 - "$work/headless.json" "$work/window.json" <<'PY'
import json, sys
def game_state(path):
    d = json.load(open(path))
    keep = ("Player", "grapplinggun", "GameplayController", "Rigidbody2D", "GameController", "Coin", "Hinge")
    out = {"frame": d["frame"], "scene": d["scene"], "time": d["time"], "prefs": d["prefs"]}
    for o in d["objects"]:
        comps = {k: v for k, v in o["components"].items() if k in keep}
        if comps or o["tag"] in ("Player", "hinge", "Coin"):
            out.setdefault(o["name"], []).append({"position": o["position"], "components": comps})
    return out
a, b = game_state(sys.argv[1]), game_state(sys.argv[2])
if a != b:
    for k in sorted(set(a) | set(b)):
        if a.get(k) != b.get(k):
            print("differs:", k, "\n headless:", json.dumps(a.get(k))[:400], "\n window:  ", json.dumps(b.get(k))[:400])
            break
    sys.exit("the windowed playback is not the headless run")
player = a["Player"][0]["position"]
print("playback: windowed and headless runs agree after %d frames (character at x %.2f)" % (a["frame"], player[0]))
PY
