#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${GANTRYBELL_PACKAGES[@]}"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGANTRYBELL_BENCH=OFF
cmake --build build-release -j "$(nproc 2>/dev/null || echo 2)"
exec build-release/src/main/gantrybell "$@"
