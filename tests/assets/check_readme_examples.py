#!/usr/bin/env python3
"""Code examples in README.md that name a file on their first line (`// src/...`) are copies of
that file: their lines must appear in it, in order and together (spaces aside).
usage: check_readme_examples.py SOURCE_DIR"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
text = (root / "README.md").read_text()
blocks = re.findall(r"```cpp\n(.*?)```", text, re.S)
checked, failures = 0, []
for block in blocks:
    lines = block.rstrip("\n").split("\n")
    named = re.match(r"//\s*(\S+\.(?:cpp|h))\s*$", lines[0])
    if not named:
        continue
    checked += 1
    source = root / named.group(1)
    if not source.exists():
        failures.append(f"{named.group(1)}: the file the example names does not exist")
        continue
    want = [" ".join(l.split()) for l in lines[1:]]
    have = [" ".join(l.split()) for l in source.read_text().split("\n")]
    if not any(have[i:i + len(want)] == want for i in range(len(have))):
        failures.append(f"{named.group(1)}: the README example is not in the file:\n  " + "\n  ".join(lines[1:]))
for f in failures:
    print(f)
if failures:
    sys.exit(1)
if not checked:
    sys.exit("README has no example that names its file")
print(f"{checked} README examples match their files")
