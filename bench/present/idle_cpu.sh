#!/usr/bin/env bash
# What the game costs sitting on its title, as a player leaves it: the share
# of one core used by the whole game process and by the X server showing it,
# and how often the frame loop went to sleep (each voluntary context switch of
# the main thread is a wait; a loop that spun would show few).
#
#   bench/present/idle_cpu.sh GAME [SCALE [SECONDS]]
#
# Runs GAME --scale SCALE (default 1) on a private Xvfb of 3840 x 2160, waits
# four seconds for start-up, then measures SECONDS (default 20). The game uses
# whatever delivery sits next to it and stays unmuted, as a player's would
# (under Xvfb there is usually no sound device, so nothing is mixed). Nothing
# asserts on the figures; they are read by people, like the benchmarks.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  [ $# -ge 1 ] || { echo "usage: $0 GAME [SCALE [SECONDS]]" >&2; exit 2; }
  here=$(cd "$(dirname "$0")" && pwd)
  XVFB_SCREEN=3840x2160x24 exec "$here/../../tests/window/with_xvfb.sh" \
    "$here/idle_cpu.sh" --inside "$(realpath "$1")" "${2:-1}" "${3:-20}"
fi
game=$2 scale=$3 seconds=$4

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export APPDATA="$work/appdata"   # never touch the real save

"$game" --scale "$scale" >/dev/null 2>&1 &
pid=$!
server=$(pgrep -P "$PPID" -x Xvfb)   # with_xvfb.sh started both
sleep 4
kill -0 "$pid" 2>/dev/null || { echo "the game ended during start-up" >&2; exit 1; }

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }   # user + system
waits() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
game0=$(ticks "$pid") server0=$(ticks "$server") waits0=$(waits "$pid") start=$(date +%s.%N)
sleep "$seconds"
game1=$(ticks "$pid") server1=$(ticks "$server") waits1=$(waits "$pid") end=$(date +%s.%N)

awk -v hz="$(getconf CLK_TCK)" -v t="$(echo "$end - $start" | bc -l)" -v s="$scale" \
    -v g=$((game1 - game0)) -v x=$((server1 - server0)) -v w=$((waits1 - waits0)) 'BEGIN {
  printf "title at --scale %s for %.0f s: game %.1f %% of a core (its main thread waited %.0f times a second), X server %.1f %%\n",
         s, t, 100 * g / hz / t, w / t, 100 * x / hz / t
}'
