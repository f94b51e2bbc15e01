# shellcheck shell=bash
# Sourced by tests/window/window_tests.sh and scripts/soak.sh.

# game_window PID: sets win to the id of the game's window once it shows, or
# fails with the reason in why: the game ended first, or no window showed
# within 30 s (a sanitizer build on a busy machine starts slowly).
game_window() {
  win='' why=''
  for _ in $(seq 1 300); do
    win=$(xdotool search --pid "$1" --onlyvisible --name Gantrybell 2>/dev/null | head -n 1) || true
    [ -n "$win" ] && return 0
    if ! kill -0 "$1" 2>/dev/null; then
      why="the game exited before its window appeared"
      return 1
    fi
    sleep 0.1
  done
  why="no window appeared"
  return 1
}
