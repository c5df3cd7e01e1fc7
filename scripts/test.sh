#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: unit, command line, GUI (under Xvfb),
# audio, .NET save-file interop, the fuzzers briefly, and the unit tests again under ASan+UBSan.
# usage: scripts/test.sh [--soak]
#   --soak: also the long soak (300 level loads under ASan + UBSan), and each fuzzer for a minute
#           instead of 15 s
set -euo pipefail
soak=0
for a in "$@"; do
  case $a in
    --soak) soak=1 ;;
    *) echo "usage: scripts/test.sh [--soak]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc)

cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTETHER_WERROR=ON >/dev/null
cmake --build build/ci -j"$jobs"
(cd build/ci && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j"$jobs" --timeout 600)

# One clang build serves the sanitizers and the fuzzers: ASan + UBSan everywhere, coverage
# instrumentation for libFuzzer in the libraries, the fuzz targets linked with its runtime.
CC=clang CXX=clang++ cmake -S . -B build/asan-fuzz -DCMAKE_BUILD_TYPE=Sanitize -DTETHER_FUZZ=ON \
  -DTETHER_WERROR=ON -DTETHER_BENCH=OFF >/dev/null
cmake --build build/asan-fuzz -j"$jobs"
(cd build/asan-fuzz && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" -L 'unit|cli' --timeout 900)
if [[ $soak -eq 1 ]]; then tests/cli/run_soak.sh build/asan-fuzz/tetherline --long; fi

# Each fuzz target from its seeds and the shipped data files: briefly by default, a minute with --soak.
fuzz_seconds=15
if [[ $soak -eq 1 ]]; then fuzz_seconds=60; fi
scripts/run_fuzzers.sh build/asan-fuzz "$fuzz_seconds"
echo "All tests passed."
