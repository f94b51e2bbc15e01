#!/usr/bin/env bash
# Writes the Debian package gantrybell_<version>_amd64.deb into OUT_DIR.
#
#   scripts/package.sh OUT_DIR          a release build (build-release/, as
#                                       ./play.sh makes it) with its delivery
#   scripts/package.sh OUT_DIR BUILD    packages the build folder BUILD as it
#                                       is, with whatever delivery it holds
#
# The package holds the program with its whole game folder (the manifest,
# every file it names, data/) under /opt/gantrybell, a link on the PATH, the
# desktop entry, the icons, the AppStream metainfo and the copyright file (see
# packaging/). Install it with: sudo apt install ./gantrybell_*.deb
set -euo pipefail
out=$(realpath -m "${1:?usage: scripts/package.sh OUT_DIR [BUILD_FOLDER]}")
build=${2:+$(realpath -m "$2")}
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${GANTRYBELL_PACKAGES[@]}" "${GANTRYBELL_PACKAGING_PACKAGES[@]}"

if [ -z "$build" ]; then
  build=build-release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGANTRYBELL_BENCH=OFF
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target gantrybell icons
  scripts/build_delivery.sh "$build"
fi
[ -x "$build/src/main/gantrybell" ] && [ -d "$build/packaging/icons" ] ||
  { echo "no program or no icons in $build: build the targets gantrybell and icons first" >&2; exit 1; }

mkdir -p "$out"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$stage" >"$stage/cpack.log" 2>&1 ||
  { cat "$stage/cpack.log" >&2; exit 1; }
deb=$(find "$stage" -maxdepth 1 -name 'gantrybell_*.deb')
[ -n "$deb" ] || { cat "$stage/cpack.log" >&2; exit 1; }
mv "$deb" "$out/"
echo "package: $out/$(basename "$deb") ($(du -h "$out/$(basename "$deb")" | cut -f1))"
