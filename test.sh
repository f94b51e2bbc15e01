#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests in a
# normal build (g++) and in an AddressSanitizer + UndefinedBehaviorSanitizer
# build (clang, which so proves that every target builds with both
# compilers), and the program's own self-test, both with the delivered files
# next to it (built by scripts/build_delivery.sh; the sanitizer build reuses
# the normal build's caches) and without any delivered files; then a short
# smoke run of every fuzz target, built in the sanitizer build. Exits non-zero
# on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${GANTRYBELL_PACKAGES[@]}" "${GANTRYBELL_FUZZ_PACKAGES[@]}" \
  "${GANTRYBELL_PACKAGING_PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 2)

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
scripts/build_delivery.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build (clang: every target, the fuzz targets among them)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DGANTRYBELL_FUZZ=ON
cmake --build build-fuzz -j "$jobs"
scripts/build_delivery.sh build-fuzz build/font-cache build/sound-cache
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs"

echo "== fuzz smoke"
tests/fuzz/fuzz.sh smoke

echo "all tests passed"
