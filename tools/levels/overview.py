#!/usr/bin/env python3
"""A level seen whole: one long picture from the start to the finish, with the way the autopilot
takes through it drawn over it in magenta. Both come from the real game: a headless autopilot run
writes the character's path (--trace), then a windowed run under Xvfb holds the camera over the
whole course and draws that path (--overview) for one screenshot.

    tools/levels/overview.py BUILD/tetherline OUT_DIR [LEVEL...]     (default: 1 to 32)

writes OUT_DIR/levelNN.png (and OUT_DIR/levelNN.trace). The pictures are for review; keep them
out of git. Needs xvfb-run."""
import json
import os
import subprocess
import sys
import tempfile

# Pixels per metre of the picture, and the most pixels a window may be wide (the GL limit of
# common drivers).
PIXELS_PER_METRE = 24
MAX_WIDTH = 16000
VIEW_HEIGHT = 13.0  # metres: the camera's orthographic size (6.5) twice
MARGIN = 12.0       # metres the overview shows beyond the camera's follow range (OverviewView)


def level_facts(assets, number):
    with open(os.path.join(assets, "scenes", f"level{number:02d}.json")) as f:
        scene = json.load(f)
    finish = next(o["position"][0] for o in scene["objects"] if o.get("template") == "WallDetect")
    follow = next(c for c in scene["objects"] if c.get("template") == "Level")["overrides"]["Main Camera"]
    follow = next(c for c in follow["components"] if c["type"] == "CameraFollow")
    return finish, follow["minX"], follow["maxX"]


def finishing_attempt(points, finish):
    """The attempt that reached the finish: a restart after a death puts the character back at the
    start, so the trace splits where x falls back by more than 20 m."""
    runs, run = [], []
    for x, y in points:
        if run and x < run[-1][0] - 20:
            runs.append(run)
            run = []
        run.append((x, y))
    if run:
        runs.append(run)
    done = [r for r in runs if max(p[0] for p in r) >= finish]
    return (done or sorted(runs, key=len))[0 if done else -1]


def overview(binary, out_dir, number):
    assets = os.path.join(os.path.dirname(binary), "assets")
    finish, min_x, max_x = level_facts(assets, number)
    with tempfile.TemporaryDirectory() as data:
        with open(os.path.join(data, "prefs.json"), "w") as f:
            json.dump({"levelAt": number}, f)
        trace = os.path.join(out_dir, f"level{number:02d}.trace")
        frames = int((finish / 6 + 25) * 60)  # a second per 6 m and the finish
        subprocess.run([binary, "--headless", "--autopilot", "--scene", str(number), "--data-dir", data,
                        "--frames", str(frames), "--trace", trace], check=True, stderr=subprocess.DEVNULL)
        with open(trace) as f:
            points = [tuple(map(float, line.split())) for line in f if line.strip()]
        path = finishing_attempt(points, finish)
        with open(trace, "w") as f:
            f.writelines(f"{x} {y}\n" for x, y in path)
        width_m = (max_x - min_x) + 2 * MARGIN
        ppm = min(PIXELS_PER_METRE, MAX_WIDTH / width_m)
        w, h = int(width_m * ppm), int(VIEW_HEIGHT * ppm)
        picture = os.path.join(out_dir, f"level{number:02d}.png")
        subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {w + 64}x{h + 64}x24", binary, "--scene", str(number),
                        "--data-dir", data, "--window", f"{w}x{h}", "--overview", trace, "--screenshot", picture,
                        "--at-frame", "3", "--frames", "4"], check=True, stderr=subprocess.DEVNULL)
    reached = max(p[0] for p in path) >= finish
    print(f"level {number:2d}: {picture} ({w}x{h}; the path {'reaches' if reached else 'does NOT reach'} the finish)")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    binary, out_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for n in [int(a) for a in sys.argv[3:]] or range(1, 33):
        overview(binary, out_dir, n)


if __name__ == "__main__":
    main()
