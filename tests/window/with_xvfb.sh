#!/usr/bin/env bash
# with_xvfb.sh COMMAND...: runs COMMAND against a private Xvfb and waits for
# that server to be gone before returning.
#
# Not xvfb-run: it picks a display number from the lock files in /tmp and does
# not wait for its server to exit, so a test starting straight after another
# could come up beside the old server while it was still shutting down, lose
# its socket to the old server's clean-up, and leave the game with no display
# (seen as "SDL chose its offscreen video driver" on a busy machine). Here the
# server claims a free number itself (-displayfd), never resets when its last
# client leaves (-noreset), and is reaped before the next test begins.
# XVFB_SCREEN (WIDTHxHEIGHTxDEPTH, default 1280x800x24) sizes the screen.
# XVFB_WINDOW_MANAGER=1 runs a small window manager (evilwm) on it first, for
# what only a window manager does, such as taking a window fullscreen.
set -uo pipefail

work=$(mktemp -d)
server= manager=
cleanup() {
  if [ -n "$manager" ]; then
    kill "$manager" 2>/dev/null
    wait "$manager" 2>/dev/null
  fi
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server accepts the cookie whatever display number it picks. Clients look
# theirs up by number as well as by address, so once the number is known they
# get an entry of their own for it (an entry for :0 alone only served :0).
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
touch "$work/auth" "$work/client-auth" "$work/display"   # read below before Xvfb may have opened it
xauth -q -f "$work/auth" add :0 . "$cookie"

Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$work/auth" -screen 0 "${XVFB_SCREEN:-1280x800x24}" \
  3>"$work/display" 2>"$work/server.log" &
server=$!

display=
for _ in $(seq 1 600); do   # up to 30 s on a busy machine
  # Only a whole line counts: the number is followed by a newline when ready.
  if read -r display <"$work/display" && [[ $display =~ ^[0-9]+$ ]]; then break; fi
  display=
  kill -0 "$server" 2>/dev/null || { echo "Xvfb failed to start: $(cat "$work/server.log")" >&2; exit 1; }
  sleep 0.05
done
[ -n "$display" ] || { echo "Xvfb did not report a display within 30 s" >&2; exit 1; }

xauth -q -f "$work/client-auth" add ":$display" . "$cookie"
export DISPLAY=":$display" XAUTHORITY="$work/client-auth"

if [ "${XVFB_WINDOW_MANAGER:-}" = 1 ]; then
  # The server's built-in "fixed" font: evilwm's own default needs font packages.
  evilwm -fn fixed 2>"$work/manager.log" &
  manager=$!
  for _ in $(seq 1 200); do   # managing once it names itself on the root window
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$manager" 2>/dev/null || { echo "evilwm failed: $(cat "$work/manager.log")" >&2; exit 1; }
    sleep 0.05
  done
fi

"$@"
