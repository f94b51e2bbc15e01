#!/usr/bin/env bash
# Installs what is missing, builds the game and its delivered fonts, sounds
# and pictures in a release build, and starts the game with them.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${GANTRYBELL_PACKAGES[@]}"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGANTRYBELL_BENCH=OFF
cmake --build build-release -j "$(nproc 2>/dev/null || echo 2)" --target gantrybell
scripts/build_delivery.sh build-release ||
  echo "delivery: not all of it could be built (see above); the game starts with what its folder holds"
exec build-release/src/main/gantrybell "$@"
