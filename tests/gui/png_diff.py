#!/usr/bin/env python3
"""Compares two 8-bit PNGs of the same size pixel by pixel and prints JSON: the share of pixels
whose colour differs by more than a tolerance in some channel, and the largest difference."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_stats import read_png  # noqa: E402


def main():
    a_path, b_path = sys.argv[1], sys.argv[2]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    aw, ah, abpp, arows = read_png(a_path)
    bw, bh, bbpp, brows = read_png(b_path)
    if (aw, ah) != (bw, bh):
        raise SystemExit(f"sizes differ: {aw}x{ah} and {bw}x{bh}")
    differing, largest = 0, 0
    for ra, rb in zip(arows, brows):
        for x in range(aw):
            d = max(abs(ra[x * abpp + k] - rb[x * bbpp + k]) for k in range(3))
            largest = max(largest, d)
            if d > tolerance:
                differing += 1
    print(json.dumps({"share": differing / (aw * ah), "largest": largest}))


if __name__ == "__main__":
    main()
