#!/usr/bin/env bash
# usage: check_generated_assets.sh SOURCE_DIR — the levels, templates and menu in assets/ are what
# tools/levels/make_levels.py writes: it runs into a scratch directory and every file it
# writes must equal the committed one (run the generator and commit both when this fails).
set -euo pipefail
src=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/templates" "$out/scenes"
TETHER_LEVELS_OUT="$out" python3 "$src/tools/levels/make_levels.py"
count=0
status=0
while IFS= read -r file; do
  count=$((count + 1))
  if ! cmp -s "$out/$file" "$src/assets/$file"; then
    echo "assets/$file differs from what the generator writes:"
    diff -u "$src/assets/$file" "$out/$file" | head -20 || true
    status=1
  fi
done < <(cd "$out" && find . -name '*.json' | sed 's|^\./||' | sort)
[[ $count -gt 0 ]] || { echo "the generator wrote nothing"; exit 1; }
[[ $status -eq 0 ]] && echo "$count generated files equal the committed assets"
exit $status
