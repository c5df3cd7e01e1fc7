#!/usr/bin/env python3
"""No shipped level has a seam in its ground: where two ground boxes meet edge to edge at the
same height, the character's box can catch on the corner of the second one and stand there for
good (it did before the finish of levels 8 and 18). A course's ground runs as one piece.

usage: check_ground_seams.py ASSETS_DIR"""
import glob
import json
import os
import sys


def ground_boxes(scene):
    for o in scene["objects"]:
        if o.get("template") == "Ground":
            (x, y), (w, h) = o["position"], o.get("scale", [1, 1])
            yield o["name"], x - w / 2, x + w / 2, y + h / 2


def seams(path):
    with open(path) as f:
        boxes = list(ground_boxes(json.load(f)))
    for name, _, right, top in boxes:
        for other, left, _, other_top in boxes:
            if other != name and abs(right - left) < 1e-3 and abs(top - other_top) < 1e-3:
                yield "%s: %s ends where %s begins, at x %g" % (os.path.basename(path), name, other, right)


def main():
    found = [s for path in sorted(glob.glob(os.path.join(sys.argv[1], "scenes", "level*.json"))) for s in seams(path)]
    for s in found:
        print("seam in the ground: " + s)
    if not glob.glob(os.path.join(sys.argv[1], "scenes", "level*.json")):
        print("no levels under " + sys.argv[1])
        return 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
