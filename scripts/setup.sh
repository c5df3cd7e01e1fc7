#!/usr/bin/env bash
# Installs what building, playing and testing Tetherline need on Debian 12. Idempotent:
# only missing packages are installed, through sudo when not run as root.
set -euo pipefail

BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libbox2d-dev libopenal-dev
  libepoxy-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev)
TEST_PACKAGES=(xvfb xauth xdotool libgl1-mesa-dri mesa-utils-bin clang libclang-rt-14-dev mono-mcs mono-runtime python3)

want=("${BUILD_PACKAGES[@]}")
if [[ "${1:-}" == "--tests" ]]; then want+=("${TEST_PACKAGES[@]}"); fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
if ((${#missing[@]} == 0)); then exit 0; fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
