#!/usr/bin/env python3
"""Grows a level's layout piece by piece and keeps a piece only when the autopilot still
finishes the whole level with it (played headless from a fresh save). Prints the list of pieces
to put into make_levels.py's LATER_LEVELS. Each try is a full run of the level so far, so a
later piece that changes how an earlier one is played is caught too.

    tools/levels/fit_layouts.py BUILD/tetherline hook 10 24        # level 10, 24 hook pieces
    tools/levels/fit_layouts.py BUILD/tetherline spider 13 8
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import make_levels as ml  # noqa: E402

# Per kind of level: how a list of pieces becomes a level, and the pieces to try, most wanted first.
KINDS = {
    "hook": (lambda n, pieces: ml.hook_level(n, "fit", pieces), lambda n, i: rotate(ml.MIX, 3 * n + i) + ["rest"]),
    "hinge": (lambda n, pieces: ml.hinge_hook_level(n, "fit", pieces), lambda n, i: rotate([20, 22, 21, 24], n + i) + [26]),
    "spider": (lambda n, pieces: ml.spider_level(n, "fit", pieces),
               lambda n, i: rotate([(18, 2.5), (16, 2.0), (18, 2.0), (16, 2.5), (20, 2.5), (15, 2.5)], n + i)),
    "rope": (lambda n, pieces: ml.rope_level(n, "fit", pieces), lambda n, i: rotate(["rock", "peg", "high"], n + i)),
}


def rotate(items, k):
    """The pieces in their usual order, starting at the k-th: each level and each place tries them in its own turn."""
    k %= len(items)
    return items[k:] + items[:k]


def finishes(binary, number, make, pieces, work):
    lv, settings = make(number, pieces)
    path = os.path.join(work, "try.json")
    lv.write(settings, path)
    frames = int((lv.finish_x / 6 + 25) * 60)
    data = os.path.join(work, "data")
    subprocess.run(["rm", "-rf", data])
    dump = os.path.join(work, "dump.json")
    subprocess.run([binary, "--headless", "--autopilot", "--scene", path, "--data-dir", data, "--frames", str(frames),
                    "--dump", dump], stderr=subprocess.DEVNULL, check=False)
    d = json.load(open(dump))
    holder = next(o["components"]["GameController"] for o in d["objects"] if "GameController" in o["components"])
    return holder["data"]["coins"] > 0  # coins are banked only when the level is won


def main():
    binary, kind, number, count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    make, candidates = KINDS[kind]
    pieces = []
    with tempfile.TemporaryDirectory() as work:
        for i in range(count):
            for c in candidates(number, i):
                if finishes(binary, number, make, pieces + [c], work):
                    pieces.append(c)
                    break
            else:
                print(f"level {number}: no piece fits at {i}", file=sys.stderr)
                break
    print(f"{number}: {json.dumps(pieces)}")


main()
