#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each (default 60), from its seed corpus and the
# shipped data files. A target fuzzes on one core for that wall time, so as many run side by side
# as there are cores (FUZZ_JOBS overrides it): each still gets its SECONDS of a core.
# usage: scripts/run_fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=("$build"/fuzz/fuzz_*)
[[ -x ${targets[0]} ]] || { echo "no fuzz targets in $build/fuzz"; exit 1; }
parallel=${FUZZ_JOBS:-$(nproc)}

fuzz() {  # target
  local target=$1 name work log
  name=$(basename "$target")
  local corpus_src="$root/tests/fuzz/corpus/${name#fuzz_}"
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
    > "$log" 2>&1) || { tail -n 40 "$log"; echo "$name found a crash"; return 1; }
  rm -rf "$work" "$log"
}

failed=0
running=0
for target in "${targets[@]}"; do
  if ((running >= parallel)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz "$target" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
