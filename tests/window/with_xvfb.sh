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
set -uo pipefail

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A cookie valid for whatever display number the server picks (family "wild").
touch "$work/cookie" "$work/auth"
xauth -q -f "$work/cookie" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
xauth -q -f "$work/cookie" nlist | sed 's/^..../ffff/' | xauth -q -f "$work/auth" nmerge -

Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$work/auth" -screen 0 1280x800x24 \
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

DISPLAY=":$display" XAUTHORITY="$work/auth" "$@"
