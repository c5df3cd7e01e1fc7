#!/usr/bin/env python3
"""Reads a WAV file that OpenAL Soft's wave output wrote and prints how fast the sound swings
over time: zero crossings per second in half-second windows (silent windows print as -).

    pitch_timeline.py OUT.wav [--check]

With --check it exits 1 unless the recording holds a slow stretch of at least a second in which
the sound swings at most a third as fast as before it, and swings at least half as fast again
after it: what the music does when a level's finish slows time (pitch 0.07, then 1)."""
import struct
import sys


def read_wav(path):
    """16-bit PCM, plain or "extensible" (which the wave module refuses): rate and left channel."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(path + ": not a WAV file")
    at, rate, channels, bits, samples = 12, 0, 0, 0, None
    while at + 8 <= len(data):
        cid, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + (size or len(data))]
        if cid == b"fmt ":
            _, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
        elif cid == b"data":
            if bits != 16:
                raise SystemExit("expected 16-bit samples")
            body = body[:len(body) // 2 * 2]
            samples = struct.unpack("<%dh" % (len(body) // 2), body)[::channels]
            break
        at += 8 + size + (size & 1)
    if samples is None:
        raise SystemExit(path + ": no samples")
    return rate, samples


def windows(path, seconds=0.5):
    rate, samples = read_wav(path)
    size = int(rate * seconds)
    out = []
    for start in range(0, len(samples) - size, size):
        chunk = samples[start:start + size]
        loud = max(abs(s) for s in chunk)
        if loud < 300:
            out.append(None)
            continue
        crossings = sum(1 for a, b in zip(chunk, chunk[1:]) if (a < 0) != (b < 0))
        out.append(crossings / seconds)
    return out


def median(values):
    v = sorted(values)
    return v[len(v) // 2] if v else 0


def check(rates):
    heard = [(i, r) for i, r in enumerate(rates) if r is not None]
    if len(heard) < 8:
        return False, "hardly anything audible"
    typical = median([r for _, r in heard])
    # The longest run of windows that swing at most a quarter as fast as the recording does
    # typically: the slowed music.
    best, run = [], []
    for i, r in heard:
        if r <= typical / 4:
            run.append((i, r))
            if len(run) > len(best):
                best = list(run)
        else:
            run = []
    if len(best) < 2:
        return False, "no slow stretch (typically %.0f/s)" % typical
    first, last = best[0][0], best[-1][0]
    before = median([r for i, r in heard if i < first])
    after = median([r for i, r in heard if i > last])
    slow = median([r for _, r in best])
    ok = before > 0 and slow <= before / 3 and after >= before / 2
    return ok, "%.0f/s before, %.0f/s for %.1f s from %.1f s, %.0f/s after" % (
        before, slow, (last - first + 1) * 0.5, first * 0.5, after)


def main():
    rates = windows(sys.argv[1])
    print(" ".join("-" if r is None else "%.0f" % r for r in rates))
    if "--check" in sys.argv:
        ok, why = check(rates)
        print(("ok  " if ok else "FAIL") + " music pitch: " + why)
        sys.exit(0 if ok else 1)


main()
