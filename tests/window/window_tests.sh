#!/usr/bin/env bash
# One window test case: window_tests.sh CASE GAME SEND_CLOSE
# Cases that need a display run inside with_xvfb.sh (see CMakeLists.txt).
set -uo pipefail
case_name=$1 game=$2 send_close=$3

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
pid=
export APPDATA="$work/appdata"   # never touch the real save
export ORLOP_MUTE=1
export ORLOP_GAME_ROOT="$work/empty-game-folder"
unset ORLOP_DEV

fail() { echo "FAIL ($case_name): $*" >&2; exit 1; }

# Starts the game in the background and waits for its window; sets $pid and $win.
start_game() {
  "$game" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  win=
  for _ in $(seq 1 300); do   # 30 s: a sanitizer build on a busy machine starts slowly
    win=$(xdotool search --pid "$pid" --onlyvisible --name 'Gantrybell' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game exited before its window appeared: $(cat "$work/err")"
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window appeared"
  sleep 0.5   # a few frames
}

# Waits for the game to end and checks its exit code.
expect_exit() {
  local want=$1 rc=
  for _ in $(seq 1 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; rc=$?
      break
    fi
    sleep 0.1
  done
  [ -n "$rc" ] || fail "the game did not end"
  pid=
  [ "$rc" = "$want" ] || fail "exit code $rc, wanted $want: $(cat "$work/err")"
}

shot() { import -window "$win" "png:$1" || fail "screenshot failed"; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

focus_and_key() {
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  sleep 0.2
  xdotool key "$1"
}

case $case_name in
  title_and_escape)
    start_game
    [ "$(xdotool getwindowname "$win")" = "Gantrybell" ] || fail "title is '$(xdotool getwindowname "$win")'"
    geometry=$(xwininfo -id "$win")
    grep -q 'Width: 960' <<<"$geometry" || fail "client width: $geometry"
    grep -q 'Height: 540' <<<"$geometry" || fail "client height: $geometry"
    focus_and_key Escape
    expect_exit 0
    ;;
  timing)
    start_game --timing
    title=
    for _ in $(seq 1 30); do
      title=$(xdotool getwindowname "$win")
      [ "$title" != "Gantrybell" ] && break
      sleep 0.1
    done
    pattern='^Gantrybell \| pictures [0-9]+ ms, sounds [0-9]+ ms, drawn [0-9]+ ms, window [0-9]+ ms, first frame [0-9]+ ms \| [0-4] fonts, [0-9]+ of [0-9]+ sounds from files$'
    [[ $title =~ $pattern ]] || fail "title '$title' is not the start-up report"
    "$send_close" "$win" || fail "could not send the close request"
    expect_exit 0
    ;;
  close_box)
    start_game
    "$send_close" "$win" || fail "could not send the close request"
    expect_exit 0
    ;;
  click_start)
    start_game
    shot "$work/title.png"
    xdotool mousemove --window "$win" 480 239 mousedown 1 sleep 0.1 mouseup 1
    for _ in $(seq 1 20); do   # the next frames may be slow to come under load
      sleep 0.25
      shot "$work/after.png"
      changed=$(differing_pixels "$work/title.png" "$work/after.png")
      [ "${changed:-0}" -gt 1000 ] && break
    done
    [ "${changed:-0}" -gt 1000 ] || fail "a click on Start the week changed only ${changed:-0} pixels"
    "$send_close" "$win"
    expect_exit 0
    ;;
  rehearse_nightend)
    start_game
    shot "$work/title.png"
    "$send_close" "$win"; expect_exit 0
    ORLOP_DEV=1 start_game --rehearse nightend --seed 5
    shot "$work/nightend.png"
    # Until the night-end card is drawn, the burnt fuse of the last trick is
    # what sets this frame apart from the title's full one.
    changed=$(differing_pixels "$work/title.png" "$work/nightend.png")
    [ "${changed:-0}" -gt 100 ] || fail "the rehearsed window looks like the title (${changed:-0} pixels differ)"
    "$send_close" "$win"
    expect_exit 0
    ;;
  no_display)
    # Without XDG_RUNTIME_DIR the Wayland library has its own complaint; the
    # player sees only our one line.
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$game" >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" = 1 ] || fail "exit code $rc without a display, wanted 1"
    [ "$(wc -l <"$work/err")" = 1 ] && grep -q '^could not open the window: ' "$work/err" ||
      fail "stderr: $(cat "$work/err")"
    ;;
  rehearse_refused)
    "$game" --timing --rehearse x --seed 3 >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" = 2 ] || fail "exit code $rc, wanted 2"
    [ "$(cat "$work/err")" = "--rehearse is a developer option (set ORLOP_DEV to use it)" ] ||
      fail "stderr: $(cat "$work/err")"
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
