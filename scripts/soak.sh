#!/usr/bin/env bash
# Soak run (not part of CI): the real program, release build, under a private
# Xvfb for MINUTES (default 10), played by random clicks, drags, holds, keys and
# focus changes. Fails when the game dies, when its memory grows, or when the
# save file is ever not a valid record exactly as the game writes it.
#
#   scripts/soak.sh [MINUTES]
#
# The first night is rehearsed (ORLOP_DEV=1 --rehearse nightend) so that the
# week ends, and is saved, within ten minutes of random play. Escape is never
# sent: on the title it quits, which is not a crash (right clicks cancel instead).
# SOAK_SEED fixes the random play and the show's seed; the work folder (RSS
# samples, the game's stderr, the save folder) is kept when SOAK_KEEP is set.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${1:-}" != --inside ]; then
  source scripts/packages.sh
  ensure_packages "${GANTRYBELL_PACKAGES[@]}"
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGANTRYBELL_BENCH=OFF >/dev/null
  cmake --build build-release -j "$(nproc 2>/dev/null || echo 2)" --target gantrybell save sim
  work=$(mktemp -d)
  trap '[ -n "${SOAK_KEEP:-}" ] && echo "work folder kept: $work" || rm -rf "$work"' EXIT
  # The save checker: the game's own reader decides validity, and the file must
  # be byte for byte what the game's writer makes of that record.
  g++ -std=c++20 -O1 -I src -o "$work/save_check" -x c++ - -x none \
    build-release/src/save/libsave.a build-release/src/sim/libsim.a <<'EOF'
#include <fstream>
#include <iostream>
#include <sstream>
#include "save/save.h"
int main() {
  const auto folder = save_folder();
  if (!folder) return 2;
  const auto file = *folder / SAVE_FILE_NAME;
  if (!std::filesystem::exists(file)) { std::cout << "absent\n"; return 0; }
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  const SaveData record = load();
  if (record == SaveData{} || save_text(record) != text.str()) {
    std::cout << "invalid\n" << text.str() << "\n";
    return 1;
  }
  std::cout << "weeks " << record.weeks_played << "\n";
  return 0;
}
EOF
  tests/window/with_xvfb.sh "$0" --inside "${1:-10}" "$work"
  exit 0
fi

# --- inside the private Xvfb ---------------------------------------------------
minutes=$2 work=$3
game=$root/build-release/src/main/gantrybell
seed=${SOAK_SEED:-$(date +%s)}
RANDOM=$((seed % 32768))
export APPDATA=$work/appdata
export ORLOP_GAME_ROOT=${ORLOP_GAME_ROOT:-$work/no-delivery}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}  # the mixer runs, into nothing
pid= other=
trap 'kill $pid $other 2>/dev/null' EXIT

fail() {
  echo "SOAK FAILED: $*" >&2
  [ -s "$work/err" ] && { echo "--- game stderr:" >&2; tail -n 20 "$work/err" >&2; }
  exit 1
}
source tests/window/game_window.sh

# A save from an earlier week, which the game must keep valid.
mkdir -p "$APPDATA/gantrybell"
printf '{\n  "version": 1,\n  "weeks_played": 2,\n  "best_score": 40,\n  "best_legend": 12,\n  "unlocked_props": [\n    "dove"\n  ],\n  "endings_seen": []\n}' \
  >"$APPDATA/gantrybell/save.json"

ORLOP_DEV=1 "$game" --seed "$seed" --rehearse nightend >"$work/out" 2>"$work/err" &
pid=$!
game_window "$pid" || fail "$why"
# Another window to hand the focus to.
xev -geometry 200x100+1000+600 >/dev/null 2>&1 &
other=$!
other_win=
for _ in $(seq 1 50); do
  other_win=$(xdotool search --name '^Event Tester$' 2>/dev/null | head -n 1) || true
  [ -n "$other_win" ] && break
  sleep 0.1
done

rand() { echo $((RANDOM % ($2 - $1 + 1) + $1)); }
nap() { sleep "$(printf '0.%02d' "$(rand "$1" "$2")")"; }  # hundredths, below one second
# Moves within the window, or a little past its right and bottom edges.
at() {
  local x=$1 y=$2
  shift 2
  ((x < 0)) && x=0
  ((y < 0)) && y=0
  xdotool mousemove --window "$win" $((x > 1000 ? 1000 : x)) $((y > 600 ? 600 : y)) "$@"
}
focus_game() { xdotool windowfocus "$win" 2>/dev/null || true; }
keys=(space Return 1 2 3)
declare -A done_count=()

one_action() {
  local roll x y i
  roll=$(rand 0 99) x=$(rand 0 959) y=$(rand 0 539)
  if ((roll < 30)); then
    at "$x" "$y" click 1; done_count[click]=$((${done_count[click]:-0} + 1))
  elif ((roll < 45)); then  # a hold, worked with small movements as a player's hand does
    at "$x" "$y" mousedown 1
    for i in $(seq 1 "$(rand 2 12)"); do
      at $((x + $(rand -6 6))) $((y + $(rand 0 40))); nap 5 20
    done
    xdotool mouseup 1; done_count[hold]=$((${done_count[hold]:-0} + 1))
  elif ((roll < 60)); then  # a drag somewhere else, as a prop to a machine
    local tx ty steps
    tx=$(rand 0 959) ty=$(rand 0 539) steps=$(rand 3 10)
    at "$x" "$y" mousedown 1
    for i in $(seq 1 "$steps"); do
      at $((x + (tx - x) * i / steps)) $((y + (ty - y) * i / steps)); sleep 0.05
    done
    xdotool mouseup 1; done_count[drag]=$((${done_count[drag]:-0} + 1))
  elif ((roll < 78)); then
    focus_game; xdotool key "${keys[$(rand 0 $((${#keys[@]} - 1)))]}"
    done_count[key]=$((${done_count[key]:-0} + 1))
  elif ((roll < 83)); then
    at "$x" "$y" click 3; done_count[right]=$((${done_count[right]:-0} + 1))
  elif ((roll < 90)) && [ -n "$other_win" ]; then  # focus away, sometimes in the middle of a hold
    ((roll % 2)) && at "$x" "$y" mousedown 1
    xdotool windowfocus "$other_win" 2>/dev/null || true
    nap 20 90
    xdotool mouseup 1; focus_game
    done_count[focus]=$((${done_count[focus]:-0} + 1))
  else
    nap 30 90
  fi
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }

check_save() {
  local verdict
  verdict=$(APPDATA="$APPDATA" "$work/save_check") || fail "save file: $verdict"
  if [ -e "$APPDATA/gantrybell/save.tmp" ]; then  # only ever there for the moment of a write
    sleep 1
    [ -e "$APPDATA/gantrybell/save.tmp" ] && fail "save.tmp left behind"
  fi
  if [ "$verdict" != "$last_verdict" ]; then
    echo "  $(((SECONDS - start) / 60)) min: save $verdict"
    [ "$verdict" != absent ] && ((++writes_seen))
    last_verdict=$verdict
  fi
}

echo "soak: $minutes min, seed $seed, game pid $pid"
focus_game
start=$SECONDS deadline=$((SECONDS + minutes * 60)) next_sample=$SECONDS
last_verdict="weeks 2" writes_seen=0
echo "seconds,rss_kb" >"$work/rss.csv"
while ((SECONDS < deadline)); do
  if ! kill -0 "$pid" 2>/dev/null; then
    rc=0
    wait "$pid" || rc=$?
    fail "the game ended (exit code $rc)"
  fi
  if ((SECONDS >= next_sample)); then
    echo "$((SECONDS - start)),$(rss_kb)" >>"$work/rss.csv"
    check_save
    next_sample=$((SECONDS + 10))
  fi
  one_action
done
kill -0 "$pid" 2>/dev/null || fail "the game ended"
check_save

# Memory: the first minute is start-up (sounds decoding, first weeks' pictures);
# after it the game allocates nothing per frame, so RSS must stay where it was.
summary=$(awk -F, 'NR > 1 && $1 >= 60 { n++; v[n] = $2; if ($2 > max) max = $2 }
  END { if (n < 3) { print "too few samples"; exit 1 }
        base = v[1]; last = v[n]
        printf "RSS after 1 min %d KB, max %d KB, at the end %d KB (%+d KB), %d samples\n",
               base, max, last, last - base, n
        exit (last - base > 4096 || max - base > 8192) }' "$work/rss.csv") ||
  fail "memory grew: $summary"
echo "$summary"
actions=""
for kind in "${!done_count[@]}"; do actions+=" $kind ${done_count[$kind]}"; done
echo "actions:$actions"
echo "save written $writes_seen times, last: $last_verdict"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "soak passed"
