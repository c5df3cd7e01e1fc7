#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: unit, command line, GUI (under Xvfb),
# audio, .NET save-file interop, the fuzzers briefly, and the unit tests again under ASan+UBSan.
# usage: scripts/test.sh [--soak] [--full]
#   --soak: also the long soak (300 level loads under ASan + UBSan)
#   --full: also the whole game from a fresh save, menu to level 32 to the finish panel
set -euo pipefail
soak=0
full=0
for a in "$@"; do
  case $a in
    --soak) soak=1 ;;
    --full) full=1 ;;
    *) echo "usage: scripts/test.sh [--soak] [--full]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc)

cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTETHER_WERROR=ON >/dev/null
cmake --build build/ci -j"$jobs"
(cd build/ci && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j"$jobs" --timeout 600)

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Sanitize -DTETHER_WERROR=ON -DTETHER_BENCH=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
(cd build/sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" -L 'unit|cli' --timeout 900)
if [[ $soak -eq 1 ]]; then tests/cli/run_soak.sh build/sanitize/tetherline --long; fi
if [[ $full -eq 1 ]]; then tests/cli/run_whole_game.sh build/ci/tetherline --full; fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DTETHER_FUZZ=ON -DTETHER_TESTS=OFF \
  -DTETHER_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target fuzz_targets
scripts/run_fuzzers.sh build/fuzz 60
echo "All tests passed."
