#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTETHER_TESTS=OFF -DTETHER_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/tetherline "$@"
