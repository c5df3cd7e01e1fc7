#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each (default 60), from its seed corpus and the
# shipped data files.
# usage: scripts/run_fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=("$build"/fuzz/fuzz_*)
[[ -x ${targets[0]} ]] || { echo "no fuzz targets in $build/fuzz"; exit 1; }
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus_src="$root/tests/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  log=$(mktemp)
  if [[ -d "$corpus_src" ]]; then cp -r "$corpus_src"/. "$work"/; fi
  # The shipped data files are seeds too: real scenes reach deep into the builder and the physics.
  case "$name" in
    fuzz_scene_loader) cp "$root"/assets/scenes/*.json "$work"/ ;;
    fuzz_input_script) cp "$root"/tests/data/input/*.txt "$work"/ ;;
  esac
  echo "fuzzing $name for ${seconds}s"
  (cd "$work" && "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" \
    > "$log" 2>&1) || { tail -n 40 "$log"; echo "$name found a crash"; exit 1; }
  rm -rf "$work" "$log"
done
