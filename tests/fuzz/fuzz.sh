#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them against seed corpora
# that the targets write themselves (fuzz_<name> --seeds=DIR).
#
#   tests/fuzz/fuzz.sh smoke                          a fixed, short number of runs per target
#   tests/fuzz/fuzz.sh campaign [SECONDS] [NAME...]   each target for SECONDS (default 600),
#                                                     keeping what it finds in build-fuzz/fuzz/corpus
#
# Extra libFuzzer flags go in FUZZ_FLAGS (for example FUZZ_FLAGS=-fork=2). A
# failing input is kept in build-fuzz/fuzz/artifacts/NAME/; run it again with
# build-fuzz/tests/fuzz/fuzz_NAME FILE.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
ensure_packages "${GANTRYBELL_PACKAGES[@]}" "${GANTRYBELL_FUZZ_PACKAGES[@]}"

mode=${1:-smoke}
shift || true
build=build-fuzz
work=$build/fuzz
jobs=$(nproc 2>/dev/null || echo 2)

# Runs per target in a smoke run: enough to pass every seed through each
# property and a first round of mutations. The pictures target prepares whole
# pictures under the sanitizers, a few dozen runs a second; the Ogg target
# decodes its short seeds thousands of times a second.
smoke_runs() {
  case $1 in
    pictures) echo 200 ;;
    ogg) echo 10000 ;;
    *) echo 2000 ;;
  esac
}

# The same folder is test.sh's sanitizer build, which builds every target in
# it: configure it the same way here, or the two would keep rebuilding it.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DGANTRYBELL_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

names=()
for binary in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$binary" ] && names+=("${binary##*/fuzz_}")
done
if [ "$mode" = campaign ] && [ $# -gt 1 ]; then
  names=("${@:2}")
fi

export UBSAN_OPTIONS=print_stacktrace=1

# run NAME CORPUS FLAGS...: the target over its seeds, new finds into CORPUS.
run() {
  local name=$1 corpus=$2
  shift 2
  local seeds=$work/seeds/$name artifacts=$work/artifacts/$name/ log=$work/$name.log
  rm -rf "$seeds"
  mkdir -p "$corpus" "$artifacts"
  "$build/tests/fuzz/fuzz_$name" --seeds="$seeds"
  local start=$SECONDS
  # shellcheck disable=SC2086
  if ! "$build/tests/fuzz/fuzz_$name" "$@" -artifact_prefix="$artifacts" ${FUZZ_FLAGS:-} \
    "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz $name FAILED (input kept in $artifacts, log in $log)" >&2
    return 1
  fi
  echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "$log" | tail -n 1 | cut -d' ' -f2) runs," \
    "$(ls "$corpus" | wc -l) inputs kept, $((SECONDS - start)) s"
}

case $mode in
  smoke)
    # What a smoke run adds to its corpora is not kept.
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    for name in "${names[@]}"; do
      run "$name" "$scratch/$name" -runs="$(smoke_runs "$name")" -seed=1 -timeout=60
    done
    ;;
  campaign)
    seconds=${1:-600}
    for name in "${names[@]}"; do
      run "$name" "$work/corpus/$name" -max_total_time="$seconds" -timeout=30
    done
    ;;
  *)
    echo "usage: $0 smoke | campaign [SECONDS] [NAME...]" >&2
    exit 2
    ;;
esac
