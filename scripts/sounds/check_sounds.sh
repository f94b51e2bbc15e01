#!/usr/bin/env bash
# Measures the game's rendered sounds and fails when any is out of range.
#
#   scripts/sounds/check_sounds.sh RECIPE_FOLDER SOUND_FOLDER
#
# For every recipe (RECIPE_FOLDER/<group>/<name>.recipe) the file
# SOUND_FOLDER/<name>.ogg must be there, decode, and:
# - peak at or below -1 dBFS, and not be silent;
# - within its group (music, crowd, effects), differ from the loudest and the
#   quietest of the group by no more than 6 dB RMS;
# - last at least as long as the game plays it (its loop, or its start and cut);
# - where the game loops it, run on across the seam without a click: the step
#   from the stretch's last sample to its first may be at most half as large
#   again as the largest step found within 10 ms either side of the seam. (The
#   rendered sound is seamless; the encoder's own noise at the two ends of
#   the file moves the seam's step a little. A cut through sound is a step
#   twice the size of its neighbours and more.)
# Prints one line per sound and a verdict; exits 1 on any failure.
set -euo pipefail

recipes=$1 sounds=$2

MAX_PEAK_DB=-1
SILENT_RMS_DB=-50
MAX_GROUP_SPREAD_DB=6
SEAM_WINDOW=441         # samples either side of a seam: 10 ms
SEAM_FACTOR=1.5
SEAM_FLOOR=0.002        # a step this small is no click even in near-silence
RATE=44100

failures=()
declare -A lowest highest quietest loudest
fail() { failures+=("$1"); }

# holds A OP B: true when the comparison holds for the decimals A and B.
holds() { awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }"; }

# samples SECONDS: the number of samples that long at the files' rate.
samples() { awk -v s="$1" -v r="$RATE" 'BEGIN { printf "%d", s * r + 0.5 }'; }

# recipe_value FILE KEY: the words after KEY on its line in the recipe.
recipe_value() { sed -n "s/^$2[[:space:]]\+\([^#]*\).*/\1/p" "$1" | head -n 1 | xargs; }

# seam_ok FILE START END: true when the loop END -> START joins without a click.
seam_ok() {
  local file=$1 start=$2 end=$3
  {
    sox "$file" -t dat - trim "$((end - SEAM_WINDOW))s" "${SEAM_WINDOW}s" | grep -v '^;'
    sox "$file" -t dat - trim "${start}s" "${SEAM_WINDOW}s" | grep -v '^;'
  } | awk -v n="$SEAM_WINDOW" -v factor="$SEAM_FACTOR" -v floor="$SEAM_FLOOR" '
    function abs(v) { return v < 0 ? -v : v }
    {
      for (c = 2; c <= NF; c++) {
        if (NR > 1) {
          step = abs($c - previous[c])
          if (NR == n + 1) seam[c] = step; else if (step > largest[c]) largest[c] = step
        }
        previous[c] = $c
      }
      channels = NF
    }
    END {
      for (c = 2; c <= channels; c++) {
        limit = largest[c] * factor > floor ? largest[c] * factor : floor
        if (seam[c] > limit) { printf "step %.4f at the seam, %.4f nearby\n", seam[c], largest[c]; exit 1 }
      }
    }'
}

count=0
for recipe in "$recipes"/*/*.recipe; do
  name=$(basename "$recipe" .recipe)
  file=$sounds/$name.ogg
  group=$(recipe_value "$recipe" group)
  count=$((count + 1))
  if [ ! -f "$file" ]; then
    fail "$name: not rendered"
    continue
  fi
  if ! stats=$(sox "$file" -n stats 2>&1) || ! frames=$(soxi -s "$file" 2>/dev/null); then
    fail "$name: does not decode"
    continue
  fi
  peak=$(awk '/^Pk lev dB/ { print $4 }' <<<"$stats")
  rms=$(awk '/^RMS lev dB/ { print $4 }' <<<"$stats")
  seconds=$(awk -v f="$frames" -v r="$RATE" 'BEGIN { printf "%.2f", f / r }')
  printf '%-22s %-8s peak %6s dB  rms %6s dB  %6s s\n' "$name" "$group" "$peak" "$rms" "$seconds"

  holds "$peak" '<=' "$MAX_PEAK_DB" || fail "$name: peaks at $peak dBFS, above $MAX_PEAK_DB"
  holds "$rms" '>' "$SILENT_RMS_DB" || fail "$name: silent (RMS $rms dBFS)"
  if [ -z "${lowest[$group]:-}" ] || holds "$rms" '<' "${lowest[$group]}"; then
    lowest[$group]=$rms quietest[$group]=$name
  fi
  if [ -z "${highest[$group]:-}" ] || holds "$rms" '>' "${highest[$group]}"; then
    highest[$group]=$rms loudest[$group]=$name
  fi

  # How long the game plays it: a loop's end, or its start plus its cut.
  read -r loop_start loop_end <<<"$(recipe_value "$recipe" loop)"
  read -r play_start cut <<<"$(recipe_value "$recipe" plays)"
  needed=$(awk -v e="${loop_end:-0}" -v s="${play_start:-0}" -v c="${cut:-0}" -v f="$frames" -v r="$RATE" \
    'BEGIN { if (e == "score") e = f / r; n = s + c; if (e > n) n = e; printf "%d", n * r + 0.5 }')
  [ "$frames" -ge "$needed" ] || fail "$name: lasts $seconds s, the game plays it for longer"
  if [ -n "${loop_end:-}" ]; then
    start=$(samples "$loop_start")
    end=$frames
    [ "$loop_end" = score ] || end=$(samples "$loop_end")
    if ! why=$(seam_ok "$file" "$start" "$end"); then
      fail "$name: clicks where its loop ${loop_start}-${loop_end} s comes round: $why"
    fi
  fi
done

for group in "${!lowest[@]}"; do
  spread=$(awk -v a="${highest[$group]}" -v b="${lowest[$group]}" 'BEGIN { printf "%.2f", a - b }')
  echo "$group: loudest ${loudest[$group]} ${highest[$group]} dB, quietest ${quietest[$group]} ${lowest[$group]} dB RMS (spread $spread dB)"
  holds "$spread" '<=' "$MAX_GROUP_SPREAD_DB" ||
    fail "$group: loudest and quietest differ by $spread dB RMS, more than $MAX_GROUP_SPREAD_DB"
done

if [ ${#failures[@]} -gt 0 ]; then
  printf 'sound check FAILED: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "sound check ok: $count sounds in range"
