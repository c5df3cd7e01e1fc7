#!/usr/bin/env python3
"""Every tag that code compares or looks up is declared in assets/project.json, so that a typo
or a tag dropped from the project fails here rather than as a contact that never happens.
usage: check_tags.py SRC_DIR PROJECT_JSON"""
import json
import pathlib
import re
import sys

src, project = pathlib.Path(sys.argv[1]), json.load(open(sys.argv[2]))
declared = set(project["tags"])
# CompareTag("x"), FindGameObjectsWithTag("x"), tagIs("x"), tag == "x", tag != "x", ...
pattern = re.compile(r'(?:[Tt]ag\w*\s*\(\s*|\btag\s*[!=]=\s*)"([^"]*)"')
used = {}
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp") or "platform" in path.relative_to(src).parts[:1]:
        continue
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if line.lstrip().startswith("//"):
            continue
        for tag in pattern.findall(line):
            used.setdefault(tag, []).append(f"{path.relative_to(src)}:{number}")
missing = {t: where for t, where in used.items() if t not in declared}
for tag, where in sorted(missing.items()):
    print(f"tag '{tag}' is not declared in project.json (used at {', '.join(where)})")
if not used:
    sys.exit("no tag uses found: the pattern no longer matches the code")
if missing:
    sys.exit(1)
print(f"{len(used)} tags used in code, all declared")
