#!/usr/bin/env python3
"""A level seen whole: one long picture from the start to the finish, with the way the autopilot
takes through it drawn over it in magenta. Both come from the real game: a headless autopilot run
writes the character's path (--trace), then windowed runs under Xvfb hold the camera over the
course, a part at a time, and draw that path (--overview, --overview-from) for a screenshot each;
the parts are put side by side.

    tools/levels/overview.py [--tiles PIXELS] BUILD/tetherline OUT_DIR [LEVEL...]   (default: 1 to 32)

writes OUT_DIR/levelNN.png (and OUT_DIR/levelNN.trace); with --tiles, also the picture cut into
pieces of that many pixels (levelNN-1.png, ...). The pictures are for review; keep them
out of git. Needs xvfb-run."""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# Pixels per metre of the picture, and the widest part pictured in one window.
PIXELS_PER_METRE = 24
PART_WIDTH = 4000
VIEW_HEIGHT = 16.0  # metres: the overview camera's orthographic size (8) twice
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
        # The course in parts no wider than PART_WIDTH pixels (wider frames are cut short by some
        # drivers), pictured one by one and put side by side.
        width_m = (max_x - min_x) + 2 * MARGIN
        w, h = int(width_m * PIXELS_PER_METRE), int(VIEW_HEIGHT * PIXELS_PER_METRE)
        parts = -(-w // PART_WIDTH)
        part_w = -(-w // parts)
        rows = [b""] * h
        for k in range(parts):
            shot = os.path.join(data, f"part{k}.png")
            subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {part_w + 64}x{h + 64}x24", binary, "--scene",
                            str(number), "--data-dir", data, "--window", f"{part_w}x{h}", "--overview", trace,
                            "--overview-from", str(min_x - MARGIN + k * part_w / PIXELS_PER_METRE),
                            "--screenshot", shot, "--at-frame", "3", "--frames", "4"],
                           check=True, stderr=subprocess.DEVNULL)
            pw, ph, bpp, part = read_png(shot)
            if (pw, ph) != (part_w, h):
                raise RuntimeError(f"{shot}: {pw}x{ph}, expected {part_w}x{h}")
            rows = [r + p for r, p in zip(rows, part)]
        picture = os.path.join(out_dir, f"level{number:02d}.png")
        write_png(picture, part_w * parts, h, bpp, rows)
        w = part_w * parts
    reached = max(p[0] for p in path) >= finish
    print(f"level {number:2d}: {picture} ({w}x{h}; the path {'reaches' if reached else 'does NOT reach'} the finish)")
    return picture


def read_png(path):
    """Width, height, bytes per pixel and the unfiltered rows of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures")
            bpp = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def write_png(path, w, h, bpp, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", w, h, 8, 2 if bpp == 3 else 6, 0, 0, 0)
    body = zlib.compress(b"".join(b"\0" + r for r in rows))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", body) + chunk(b"IEND", b""))


def tiles(picture, width):
    """Cuts a long picture into pieces of at most `width` pixels (NAME-1.png, ...), for viewers
    that shrink a long picture to a thin strip."""
    w, h, bpp, rows = read_png(picture)
    count = -(-w // width)
    for i in range(count):
        x0, x1 = i * width, min(w, (i + 1) * width)
        write_png(picture.replace(".png", f"-{i + 1}.png"), x1 - x0, h, bpp, [r[x0 * bpp:x1 * bpp] for r in rows])
    return count


def main():
    args = sys.argv[1:]
    tile = None
    if "--tiles" in args:
        i = args.index("--tiles")
        tile = int(args[i + 1])
        del args[i:i + 2]
    if len(args) < 2:
        sys.exit(__doc__)
    binary, out_dir = os.path.abspath(args[0]), args[1]
    os.makedirs(out_dir, exist_ok=True)
    for n in [int(a) for a in args[2:]] or range(1, 33):
        picture = overview(binary, out_dir, n)
        if tile:
            print(f"          cut into {tiles(picture, tile)} pieces of {tile} pixels")


if __name__ == "__main__":
    main()
