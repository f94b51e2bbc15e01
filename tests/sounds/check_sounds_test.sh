#!/usr/bin/env bash
# scripts/sounds/check_sounds.sh against small files made here: a set in
# range passes, and each kind of fault fails the check with its own line.
# Skipped (77) without sox.
set -uo pipefail
check=$1
command -v sox >/dev/null 2>&1 || { echo "no sox"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# recipe GROUP NAME [LINES...]: writes a recipe naming the file's group and settings.
recipe() {
  local group=$1 name=$2; shift 2
  mkdir -p "$work/recipes/$group"
  { echo "group $group"; printf '%s\n' "$@"; } >"$work/recipes/$group/$name.recipe"
}
# sound NAME SOX-EFFECTS...: renders NAME.ogg from sox's synthesiser.
sound() {
  local name=$1; shift
  mkdir -p "$work/sounds"
  sox -R -n -r 44100 -c 1 "$work/sounds/$name.ogg" "$@"
}
# expect WORDS: the check must fail, saying WORDS; or "ok" that it passes.
expect() {
  local out
  out=$("$check" "$work/recipes" "$work/sounds" 2>&1)
  local rc=$?
  if [ "$1" = ok ]; then
    [ $rc -eq 0 ] || { echo "FAIL: a set in range was refused: $out"; failed=1; }
  elif [ $rc -eq 0 ] || ! grep -qF "$1" <<<"$out"; then
    echo "FAIL: wanted a failure saying '$1', got (rc $rc): $out"
    failed=1
  fi
}

# In range: two effects 3 dB apart, a loop that runs on across its seam
# (a whole number of cycles of a tone), a cut the file outlasts.
recipe effects hum "loop 0 1"
sound hum synth 1 sine 441 gain -12
recipe effects tick "plays 0 0.5"
sound tick synth 0.6 sine 880 gain -15
expect ok

# Too loud, too quiet, too short, a loop whose seam cuts the tone a quarter
# of the way through a cycle, and a sound not rendered at all.
sound tick synth 0.6 sine 880 gain -0.2
expect "tick: peaks at"
sound tick synth 0.6 sine 880 gain -20
expect "effects: loudest and quietest differ by"
sound tick synth 0.3 sine 880 gain -15
expect "tick: lasts 0.30 s"
sound tick synth 0.6 sine 880 gain -15
sound hum synth 1 sine 441.25 gain -12
expect "hum: clicks where its loop 0-1 s comes round"
sound hum synth 1 sine 441 gain -12
rm "$work/sounds/tick.ogg"
expect "tick: not rendered"

[ $failed -eq 0 ] && echo "check_sounds: passes a set in range, refuses each fault"
exit $failed
