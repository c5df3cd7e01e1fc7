#!/usr/bin/env python3
"""Prints the RMS level of a WAV file (16-bit PCM or 32-bit float, as OpenAL Soft's wave output
writes it) between two times in seconds: wav_level.py FILE FROM TO."""
import math
import struct
import sys


def read(path):
    data = open(path, "rb").read()
    pos, fmt, rate, channels, bits, body = 12, 1, 0, 0, 0, b""
    while pos + 8 <= len(data):
        kind, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        chunk = data[pos + 8:pos + 8 + size]
        if kind == b"fmt ":
            fmt, channels, rate = struct.unpack("<HHI", chunk[:8])
            bits = struct.unpack("<H", chunk[14:16])[0]
            if fmt == 0xFFFE:  # extensible: the sub-format's first two bytes
                fmt = struct.unpack("<H", chunk[24:26])[0]
        elif kind == b"data":
            body = data[pos + 8:]  # the writer may leave the size unset until it closes
        pos += 8 + size + (size & 1)
    width = bits // 8
    count = len(body) // width
    code = "f" if fmt == 3 else "h"
    samples = struct.unpack("<%d%s" % (count, code), body[:count * width])
    scale = 1.0 if fmt == 3 else 32768.0
    return rate, channels, [s / scale for s in samples]


def level(rate, channels, samples, start, end):
    """RMS between two times in seconds; -1 when the span is empty."""
    part = samples[int(start * rate) * channels:int(end * rate) * channels]
    return math.sqrt(sum(s * s for s in part) / len(part)) if part else -1


if __name__ == "__main__":
    print("%.6f" % level(*read(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])))
