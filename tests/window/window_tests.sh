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
source "$(dirname "$0")/game_window.sh"

# Starts the game in the background and waits for its window; sets $pid and $win.
start_game() {
  "$game" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  game_window "$pid" || fail "$why: $(cat "$work/err")"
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
# The count as a whole number: compare writes large counts as 2.01295e+06.
differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 | awk '/^[0-9.e+]+$/ { printf "%d\n", $1; next } { print }'
}

# The client area of $win is exactly WIDTH x HEIGHT.
expect_client_size() {
  local geometry
  geometry=$(xwininfo -id "$win")
  grep -q "Width: $1\$" <<<"$geometry" || fail "client width, wanted $1: $geometry"
  grep -q "Height: $2\$" <<<"$geometry" || fail "client height, wanted $2: $geometry"
}

# Crisp at scale 2: every 2 x 2 block is one canvas pixel, so halving the
# picture and doubling it again gives it back unchanged.
expect_doubled() {
  convert "$1" -sample 50% -sample 200% "$work/blocks.png"
  local blurred
  blurred=$(differing_pixels "$1" "$work/blocks.png")
  [ "$blurred" = 0 ] || fail "$(basename "$1") is not made of 2 x 2 blocks ($blurred pixels differ)"
}

# A click on "Start the week" at window pixel (X, Y) starts the week: the
# title's paper at window pixel (PAPER_X, PAPER_Y) gives way to the night card.
# (Counting changed pixels would not do: the cellar lamp flickers on the title.)
click_starts_week() {
  xdotool mousemove --window "$win" "$1" "$2" mousedown 1 sleep 0.1 mouseup 1
  expect_week_started "$3" "$4"
}

# The client area of $win is WIDTH x HEIGHT within a few seconds (a window
# manager answers a fullscreen request in its own time).
wait_client_size() {
  for _ in $(seq 1 50); do
    xwininfo -id "$win" | grep -q "Width: $1\$" && xwininfo -id "$win" | grep -q "Height: $2\$" &&
      return 0
    sleep 0.1
  done
  expect_client_size "$1" "$2"
}

# Where $win's client area sits on the screen, as "X Y".
window_place() {
  xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# The title sheet's paper, at canvas pixel (240, 400), shows at window pixel
# (X, Y) of IMAGE: the title is up and no week has started.
TITLE_PAPER=EADBB8
paper_at() { convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6; }
expect_title() {
  [ "$(paper_at "$1" "$2" "$3")" = "$TITLE_PAPER" ] || fail "$(basename "$1") no longer shows the title"
}

# After a click, the week starts: within a few frames the title's paper at
# window pixel (X, Y) gives way to the night card's stage.
expect_week_started() {
  for _ in $(seq 1 20); do
    sleep 0.25
    shot "$work/after.png"
    [ "$(paper_at "$work/after.png" "$1" "$2")" != "$TITLE_PAPER" ] && return 0
  done
  fail "a click on Start the week did not start it"
}

# Every pixel of a region of IMAGE (WxH+X+Y) is black.
expect_black() {
  local brightest
  brightest=$(convert "$1" -crop "$2" +repage -format '%[max]' info:)
  [ "$brightest" = 0 ] || fail "the bar $2 of $(basename "$1") is not black ($brightest)"
}

focus_and_key() {
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  sleep 0.2
  xdotool key "$1"
}

case $case_name in
  title_and_escape)
    start_game
    [ "$(xdotool getwindowname "$win")" = "Gantrybell" ] || fail "title is '$(xdotool getwindowname "$win")'"
    expect_client_size 960 540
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
    expect_title "$work/title.png" 240 400
    click_starts_week 480 239 240 400
    "$send_close" "$win"
    expect_exit 0
    ;;
  hover)
    # The menu line under a pointer that only moved (no button) lights up.
    start_game
    xdotool mousemove --window "$win" 480 321   # the Music line, band 302..335
    band=
    for _ in $(seq 1 20); do
      sleep 0.2
      shot "$work/hover.png"
      band=$(convert "$work/hover.png" -format '%[hex:p{340,310}]' info: 2>/dev/null)
      [ "${band:0:6}" = F2D58A ] && break
    done
    [ "${band:0:6}" = F2D58A ] || fail "the hovered menu line stayed ${band:-unreadable}"
    "$send_close" "$win"
    expect_exit 0
    ;;
  rehearse_nightend)
    start_game
    shot "$work/title.png"
    "$send_close" "$win"; expect_exit 0
    ORLOP_DEV=1 start_game --rehearse nightend --seed 5
    expect_title "$work/title.png" 240 400
    shot "$work/nightend.png"
    # The cellar where the title's paper would be: not the title.
    [ "$(paper_at "$work/nightend.png" 240 400)" != "$TITLE_PAPER" ] ||
      fail "the rehearsed window shows the title"
    "$send_close" "$win"
    expect_exit 0
    ;;
  sound_disk|sound_muted)
    # SDL's disk driver writes what the mixer sends to a file, as a sound card would play it.
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
    [ "$case_name" = sound_disk ] && unset ORLOP_MUTE
    start_game --seed 5
    focus_and_key space            # Start: the curtain rises on the first night
    sleep 0.3; xdotool key space   # Next: the first trick is announced
    sleep 0.3; xdotool key space   # Next: rigging, with the house murmuring
    sleep 3
    "$send_close" "$win"
    expect_exit 0
    sounding=0   # bytes of the file that are not silence
    [ -f "$work/sound.raw" ] && sounding=$(tr -d '\0' <"$work/sound.raw" | wc -c)
    if [ "$case_name" = sound_disk ]; then
      [ "$sounding" -gt 100000 ] || fail "only $sounding bytes of sound were written"
    else
      [ ! -s "$work/sound.raw" ] || fail "a muted run wrote $(stat -c %s "$work/sound.raw") bytes of sound"
    fi
    [ ! -s "$work/err" ] || fail "standard error: $(cat "$work/err")"
    ;;
  sound_no_device)
    # An unmuted run where ALSA has no device to give: an empty configuration
    # stands for a machine without a sound card. The game plays on in silence,
    # and ALSA's own list of what it tried stays off standard error.
    : >"$work/asound.conf"
    export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/asound.conf"
    unset ORLOP_MUTE
    start_game
    focus_and_key space   # the player's first sign opens the device
    sleep 1
    "$send_close" "$win"
    expect_exit 0
    [ ! -s "$work/err" ] || fail "standard error: $(cat "$work/err")"
    ;;
  scale_two)
    start_game --scale 2
    expect_client_size 1920 1080
    shot "$work/title.png"
    expect_doubled "$work/title.png"
    expect_title "$work/title.png" 480 800
    # "Start the week" at twice its canvas position; unscaled, this spot is
    # off the canvas's right edge and would start nothing.
    click_starts_week 960 478 480 800
    expect_doubled "$work/after.png"   # the night card's lettering too
    "$send_close" "$win"
    expect_exit 0
    ;;
  fullscreen)
    # A 1920 x 1080 screen with a window manager. Either key fills it with the
    # picture doubled, and gives the 960 x 540 window back where it was; the
    # Return of Alt+Return is the window's, so the week does not start.
    start_game
    place=$(window_place)
    for key in F11 alt+Return; do
      focus_and_key "$key"
      wait_client_size 1920 1080
      sleep 0.3
      shot "$work/full.png"
      expect_doubled "$work/full.png"
      expect_title "$work/full.png" 480 800
      if [ "$key" = alt+Return ]; then
        # "Start the week" at twice its canvas position starts the week.
        click_starts_week 960 478 480 800
      fi
      focus_and_key "$key"
      wait_client_size 960 540
      [ "$(window_place)" = "$place" ] || fail "$key gave the window back at $(window_place), not $place"
    done
    "$send_close" "$win"
    expect_exit 0
    ;;
  resized)
    # Made larger by hand, 2100 x 1200 holds the picture doubled with bars of
    # 90 and 60 pixels: the same title sheet, crisp, centred, and clicked where
    # it shows.
    start_game
    xdotool mousemove --window "$win" 10 10   # off the menu, so no line is lit
    sleep 0.3
    shot "$work/small.png"
    xdotool windowmove "$win" 0 0 windowsize "$win" 2100 1200   # all of it on the screen
    wait_client_size 2100 1200
    sleep 0.3
    shot "$work/large.png"
    for bar in 90x1200+0+0 90x1200+2010+0 2100x60+0+0 2100x60+0+1140; do
      expect_black "$work/large.png" "$bar"
    done
    convert "$work/large.png" -crop 1920x1080+90+60 +repage "$work/picture.png"
    expect_doubled "$work/picture.png"
    # The sheet itself, without the flickering lamp beside it.
    convert "$work/picture.png" -sample 50% -crop 580x390+190+40 +repage "$work/sheet-large.png"
    convert "$work/small.png" -crop 580x390+190+40 +repage "$work/sheet-small.png"
    differ=$(differing_pixels "$work/sheet-small.png" "$work/sheet-large.png")
    [ "$differ" = 0 ] || fail "the doubled title sheet differs from the window's in $differ pixels"
    click_starts_week $((90 + 960)) $((60 + 478)) $((90 + 480)) $((60 + 800))
    "$send_close" "$win"
    expect_exit 0
    ;;
  scale_auto)
    start_game --scale auto   # 1920 x 1080 fits in nine tenths of 2560 x 1440; 2880 x 1620 does not
    expect_client_size 1920 1080
    "$send_close" "$win"
    expect_exit 0
    ;;
  scale_refused)
    for value in 5 0 x; do
      "$game" --scale "$value" >"$work/out" 2>"$work/err"
      rc=$?
      [ "$rc" = 2 ] || fail "--scale $value: exit code $rc, wanted 2"
      [ "$(cat "$work/err")" = "--scale takes 1, 2, 3, 4 or auto, not \"$value\"" ] ||
        fail "--scale $value: stderr: $(cat "$work/err")"
      [ ! -s "$work/out" ] || fail "--scale $value wrote to stdout: $(cat "$work/out")"
    done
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
