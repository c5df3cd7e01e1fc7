#!/usr/bin/env python3
"""How hard each level is for a person, measured with the autopilot.

Each level is started on its own (--scene N) and played by the autopilot at a few skills
(--autopilot-skill: a reaction delay and an uneven timing, deterministic for its seed), several
seeds per skill. A try counts as finished when the level banks its coins within the time
given; its deaths are the restarts of the level before that (or in the whole time, if it never
finishes). The table is printed as Markdown:

    tools/levels/difficulty.py build/rel/tetherline                  # every level
    tools/levels/difficulty.py build/rel/tetherline --levels 1-5 --seeds 2
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile


def level_frames(scenes, level, slack):
    """Frames a try may take: a second per 6 m of course and 20 s for the finish, times slack."""
    with open(os.path.join(scenes, "level%02d.json" % level)) as f:
        scene = json.load(f)
    end = next((o["position"][0] for o in scene["objects"] if o.get("template") == "WallDetect"), None)
    if end is None:
        raise SystemExit("level %d has no WallDetect: where does its course end?" % level)
    return int((end / 6 + 20) * 60 * slack)


def one_try(binary, level, skill, seed, frames):
    with tempfile.TemporaryDirectory() as data:
        cmd = [binary, "--headless", "--autopilot", "--scene", str(level), "--data-dir", data,
               "--frames", str(frames), "--seed", str(seed)]
        if skill < 1:
            cmd += ["--autopilot-skill", str(skill), "--autopilot-seed", str(seed)]
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        raise SystemExit("%s failed (%d): %s" % (" ".join(cmd), run.returncode, run.stderr[-500:]))
    log = run.stderr
    banked = re.search(r"\d+ coins banked", log)
    before = log[: banked.start()] if banked else log
    deaths = len(re.findall(r"autopilot: level %d restarted" % level, before))
    return level, skill, banked is not None, deaths


def parse_levels(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary", help="the tetherline binary (its assets/ beside it)")
    ap.add_argument("--levels", default="1-32", help="levels, e.g. 1-32 or 3,7,12-14")
    ap.add_argument("--skills", default="0.8,0.5", help="autopilot skills, 1 = perfect")
    ap.add_argument("--seeds", type=int, default=4, help="tries per level and skill")
    ap.add_argument("--slack", type=float, default=3, help="time per try, in multiples of a clean run")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()

    binary = os.path.abspath(args.binary)
    scenes = os.path.join(os.path.dirname(binary), "assets", "scenes")
    levels = parse_levels(args.levels)
    skills = [float(s) for s in args.skills.split(",")]
    for s in skills:
        if not 0 <= s <= 1:
            raise SystemExit("a skill is from 0 to 1, got %s" % s)
    tries = [(level, skill, seed) for level in levels for skill in skills for seed in range(1, args.seeds + 1)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(one_try, binary, level, skill, seed, level_frames(scenes, level, args.slack))
                   for level, skill, seed in tries]
        for f in concurrent.futures.as_completed(futures):
            level, skill, finished, deaths = f.result()
            results.setdefault((level, skill), []).append((finished, deaths))

    head = "| Level |" + "".join(" skill %s: finished | deaths |" % s for s in skills)
    print(head)
    print("|---|" + "---|---|" * len(skills))
    for level in levels:
        row = "| %d |" % level
        for s in skills:
            r = results[(level, s)]
            done = sum(1 for finished, _ in r if finished)
            row += " %d/%d | %.1f |" % (done, len(r), sum(d for _, d in r) / len(r))
        print(row)
    print("\n(%d seeds per level and skill; deaths are the mean restarts before the finish)" % args.seeds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
