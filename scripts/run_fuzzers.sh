#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds each, from its seed corpus.
# usage: scripts/run_fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=${2:-60}
root="$(cd "$(dirname "$0")/.." && pwd)"
for target in "$build"/fuzz/fuzz_*; do
  name=$(basename "$target")
  corpus_src="$root/tests/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  if [[ -d "$corpus_src" ]]; then cp -r "$corpus_src"/. "$work"/; fi
  echo "fuzzing $name for ${seconds}s"
  (cd "$work" && "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" \
    > "$work/log.txt" 2>&1) || { tail -n 40 "$work/log.txt"; echo "$name found a crash"; exit 1; }
  rm -rf "$work"
done
