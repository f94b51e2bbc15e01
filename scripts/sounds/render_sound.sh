#!/usr/bin/env bash
# Renders one of the game's sounds from its recipe into an Ogg Vorbis file.
#
#   scripts/sounds/render_sound.sh RECIPE OUT.ogg
#
# Needs sox, espeak-ng and fluidsynth on the path, SCORE_MIDI (the score_midi
# tool) and SOUNDFONT (a General MIDI soundfont) in the environment. The
# recipe format is described in assets/sounds/README.md. The same recipe
# always makes the same file: sox runs in its repeatable mode and every
# "random" choice comes from a generator seeded by the recipe's name.
set -euo pipefail

recipe=$1 out=$2
: "${SCORE_MIDI:?the score_midi tool}" "${SOUNDFONT:?a General MIDI soundfont}"

RATE=44100
# Every layer enters the mix this far down, so that a dozen loud voices sum
# without clipping; the finished sound is brought to its level afterwards.
LAYER_HEADROOM_DB=-18
# The highest peak a finished file may have before encoding: the encoder's
# small overshoots must stay under the -1 dBFS the level check allows.
PEAK_CEILING_DB=-1.6
# Non-looping sounds end on a short fade, never on a cut-off sample.
END_FADE=0.01
# Below this (under its peak) a sound's last stretch counts as silence and is trimmed.
TAIL_SILENCE=-60d
# Vorbis quality per channel count: effects are short and mono.
declare -A QUALITY=([1]=4 [2]=5)
# Target loudness (whole-file RMS, dBFS) and channels of each group, unless
# the recipe says otherwise. The levels leave the game's mix headroom: the
# show music loud, a sting, a cheer and the murmur of the house together stay
# under full scale, so the game's limiter only ever catches a rare pile-up
# (tools/mixdown measures it). A sound the game plays louder keeps its peak
# that much lower in its recipe, so none peaks above -7 dBFS as played.
declare -A GROUP_LEVEL=([music]=-21 [crowd]=-25 [effects]=-26)
declare -A GROUP_CHANNELS=([music]=2 [crowd]=2 [effects]=1)
# The band's synthesiser: loud enough to use the float samples well, below
# clipping with every voice at once; a middling hall's reverberation.
BAND_GAIN=0.5
# Only the samples the score plays are read from the soundfont, not all of it.
SAMPLES_IN_USE=(-o synth.dynamic-sample-loading=1)
HALL=(-o synth.reverb.room-size=0.55 -o synth.reverb.damp=0.4 -o synth.reverb.width=1
      -o synth.reverb.level=0.7)
# The voices of a crowd: accents of the British Isles, men and women, young and old.
CROWD_VOICES=(en-gb+m1 en-gb+m2 en-gb+m3 en-gb+m4 en-gb+m6 en-gb+m7 en-gb+f1 en-gb+f2 en-gb+f3
              en-gb+f4 en-gb-x-rp+m3 en-gb-x-rp+f2 en-gb-scotland+m2 en-gb-x-gbclan+m1
              en-gb-x-gbcwmd+f3 en-gb+grandpa en-gb+grandma en-gb-x-rp+m5)

folder=$(dirname "$recipe")
name=$(basename "$recipe" .recipe)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

FLOAT=(-e floating-point -b 32)
sx() { sox -R -V1 "$@"; }
fail() { echo "$name: $*" >&2; exit 1; }

# --- a small deterministic generator, seeded from the sound's name ----------
rng=$(printf '%s' "$name" | cksum | cut -d' ' -f1)
# random N: sets $r to a whole number 0..N-1.
random() {
  rng=$(((rng * 1103515245 + 12345) % 2147483648))
  r=$(((rng >> 8) % $1))
}
# between LOW HIGH: sets $x to a decimal between LOW and HIGH.
between() {
  random 10000
  x=$(awk -v a="$1" -v b="$2" -v r="$r" 'BEGIN { printf "%.4f", a + (b - a) * r / 10000 }')
}

# samples S: prints the sample count of S seconds.
samples() { awk -v s="$1" -v rate="$RATE" 'BEGIN { printf "%d", s * rate + 0.5 }'; }

# place IN OUT AT GAIN PAN: brings a layer to the sound's channels, pans it
# (-1 left .. 1 right), and moves it to its time and gain in the mix.
place() {
  local in=$1 layer_out=$2 at=$3 gain=$4 pan=$5 spread=()
  if [ "$channels" = 2 ]; then
    if [ "$(soxi -c "$in")" = 1 ]; then
      read -r left right < <(awk -v p="$pan" \
        'BEGIN { a = (p + 1) * 3.14159265 / 4; printf "%.4f %.4f\n", cos(a), sin(a) }')
      spread=(remix "1v$left" "1v$right")
    fi
  else
    spread=(remix -)
  fi
  sx "$in" -r "$RATE" "${FLOAT[@]}" "$layer_out" "${spread[@]}" \
    gain "$(awk -v g="$gain" -v h="$LAYER_HEADROOM_DB" 'BEGIN { print g + h }')" pad "$at"
}

# --- the sources a layer can come from -----------------------------------------
# Each writes $1 (any rate and channel count) from the rest of its arguments.

# synth FILE LENGTH TYPE... [effects...]: sox's own synthesiser.
source_synth() {
  local file=$1; shift
  # shellcheck disable=SC2068  # the recipe's words are sox's arguments
  sx -n -r "$RATE" -c 1 "${FLOAT[@]}" "$file" synth $@
}

# say FILE VOICE PITCH SPEED "words" [effects...]
source_say() {
  local file=$1 voice=$2 pitch=$3 speed=$4 words=$5; shift 5
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$work/said.wav" "$words"
  # shellcheck disable=SC2068
  sx "$work/said.wav" "${FLOAT[@]}" "$file" $@
}

# score FILE SCORE [effects...]: played by the General MIDI band.
source_score() {
  local file=$1 score=$folder/$2; shift 2
  [ -f "$score" ] || fail "no score $score"
  "$SCORE_MIDI" "$score" "$work/score.mid" >"$work/score.length"
  fluidsynth -q -n -i -C 0 -R 1 "${SAMPLES_IN_USE[@]}" "${HALL[@]}" -O float -g "$BAND_GAIN" -r "$RATE" \
    -F "$work/score.wav" "$SOUNDFONT" "$work/score.mid" \
    >/dev/null 2>&1 || fail "fluidsynth could not play $score"
  # shellcheck disable=SC2068
  sx "$work/score.wav" "${FLOAT[@]}" "$file" $@
}

# crowd FILE COUNT SPREAD PHRASES [effects...]: COUNT people each say a line
# of the PHRASES file, starting within SPREAD seconds, in their own voice,
# pitch, pace and place along the rows; the effects shape each voice (a
# laugh's falling pitch), the recipe's master line the whole house.
source_crowd() {
  local file=$1 count=$2 spread=$3 phrases=$folder/$4; shift 4
  [ -f "$phrases" ] || fail "no phrase list $phrases"
  local lines=() i voice pitch speed at pan gain inputs=()
  mapfile -t lines < <(grep -v '^\s*\(#\|$\)' "$phrases")
  for ((i = 0; i < count; i++)); do
    random "${#lines[@]}"; local line=${lines[$r]}
    random "${#CROWD_VOICES[@]}"; voice=${CROWD_VOICES[$r]}
    random 60; pitch=$((20 + r))
    random 70; speed=$((135 + r))
    between 0 "$spread"; at=$x
    between -0.9 0.9; pan=$x
    between -6 0; gain=$x
    espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$work/said.wav" "$line"
    # shellcheck disable=SC2068
    sx "$work/said.wav" "${FLOAT[@]}" "$work/voice.wav" $@
    place "$work/voice.wav" "$work/voice-$i.wav" "$at" "$gain" "$pan"
    inputs+=(-v 1 "$work/voice-$i.wav")
  done
  mix "$file" "${inputs[@]}"
}

# claps FILE COUNT SECONDS [effects...]: COUNT pairs of hands, each clapping
# at its own pace, pitch and place: a sharp noise burst that dies in a few
# hundredths of a second, band-passed where that pair of palms rings.
source_claps() {
  local file=$1 count=$2 seconds=$3; shift 3
  local i rate band width at pan gain phase lead inputs=()
  for ((i = 0; i < count; i++)); do
    between 3.4 5.6; rate=$x
    between 900 2600; band=$x
    between 0.8 1.6; width=$x
    between 0 0.3; at=$x
    between -0.95 0.95; pan=$x
    between -7 0; gain=$x
    random 100; phase=$r
    # Every sox run draws the same noise: a lead-in of its own length, cut
    # off again, gives each pair of hands noise of its own.
    between 0 2; lead=$x
    sx -n -r "$RATE" -c 1 "${FLOAT[@]}" "$work/hands.wav" \
      synth "$(awk -v a="$seconds" -v b="$lead" 'BEGIN { print a + b }')" whitenoise \
      synth exp amod "$rate" 0 "$phase" 2 90 bandpass "$band" "${width}q" highpass 300 trim "$lead"
    place "$work/hands.wav" "$work/hands-$i.wav" "$at" "$gain" "$pan"
    inputs+=(-v 1 "$work/hands-$i.wav")
  done
  mix "$work/claps.wav" "${inputs[@]}"
  # shellcheck disable=SC2068
  sx "$work/claps.wav" "$file" $@
}

# mix OUT [-v 1 IN]...: sums the inputs at full weight (one input is copied).
mix() {
  local mixed=$1; shift
  if [ $# -eq 3 ]; then sx "$3" "${FLOAT[@]}" "$mixed"; return; fi
  sx -m "$@" "${FLOAT[@]}" "$mixed"
}

# --- reading the recipe --------------------------------------------------------
peak_ceiling=$PEAK_CEILING_DB
group= length= loop=() score_end= level= channels= master=() layers=()
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%%#*}
  read -r -a words <<<"$line" || true
  [ ${#words[@]} -eq 0 ] && continue
  case ${words[0]} in
    group) group=${words[1]} ;;
    length) length=${words[1]} ;;
    loop) loop=("${words[1]}" "${words[2]}") ;;
    plays) ;;  # how the game plays it: for the check, not the build
    level)  # level RMS [peak MAX]: a sound the game plays louder keeps its peak lower
      level=${words[1]}
      [ "${words[2]:-}" = peak ] && peak_ceiling=${words[3]:?"$name: level RMS peak MAX"}
      ;;
    channels) channels=${words[1]} ;;
    master) master=("${words[@]:1}") ;;
    synth | say | score | crowd | claps) layers+=("$line") ;;
    *) fail "unknown recipe line: $line" ;;
  esac
done <"$recipe"
[ -n "${GROUP_LEVEL[$group]:-}" ] || fail "group must be music, crowd or effects"
level=${level:-${GROUP_LEVEL[$group]}}
channels=${channels:-${GROUP_CHANNELS[$group]}}
[ ${#layers[@]} -gt 0 ] || fail "the recipe has no layers"

# --- the layers, placed and mixed ------------------------------------------------
inputs=()
for i in "${!layers[@]}"; do
  read -r kind at gain pan rest <<<"${layers[$i]}"
  case $kind in
    say)
      [[ $rest =~ ^([^\ ]+)\ +([0-9]+)\ +([0-9]+)\ +\"([^\"]*)\"\ *(.*)$ ]] ||
        fail "say AT GAIN PAN VOICE PITCH SPEED \"words\" [effects]: ${layers[$i]}"
      # shellcheck disable=SC2086  # the effects are separate words
      source_say "$work/source.wav" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" \
        "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}" ${BASH_REMATCH[5]}
      ;;
    *)
      # shellcheck disable=SC2086
      "source_$kind" "$work/source.wav" $rest
      ;;
  esac
  # A loop that ends with the score ends where its last bar does.
  if [ "$kind" = score ]; then
    score_end=$(awk -v a="$at" -v l="$(cat "$work/score.length")" 'BEGIN { print a + l }')
  fi
  place "$work/source.wav" "$work/layer-$i.wav" "$at" "$gain" "$pan"
  inputs+=(-v 1 "$work/layer-$i.wav")
done
mix "$work/mix.wav" "${inputs[@]}"
sx "$work/mix.wav" "$work/mastered.wav" "${master[@]}"

# --- loop, length and level ------------------------------------------------------
if [ ${#loop[@]} -eq 2 ]; then
  # The stretch the game loops: everything that rings on past its end is
  # folded back onto its start, as it would sound the second time round, so
  # the seam is just another moment of the sound.
  [ "${loop[1]}" = score ] && loop[1]=${score_end:?"$name: loop ... score needs a score layer"}
  start=$(samples "${loop[0]}") end=$(samples "${loop[1]}")
  stretch=$((end - start))
  total=$(soxi -s "$work/mastered.wav")
  if [ "$total" -lt "$end" ]; then
    sx "$work/mastered.wav" "$work/mastered-long.wav" pad 0 "$((end - total))s"
    mv "$work/mastered-long.wav" "$work/mastered.wav"
    total=$end
  fi
  folds=(-v 1 "$work/fold-0.wav")
  sx "$work/mastered.wav" "$work/fold-0.wav" trim 0s "${end}s"
  for ((from = end, k = 1; from < total; from += stretch, k++)); do
    sx "$work/mastered.wav" "$work/fold-$k.wav" trim "${from}s" "${stretch}s" pad "${start}s"
    folds+=(-v 1 "$work/fold-$k.wav")
  done
  mix "$work/shaped.wav" "${folds[@]}"   # each fold ends at or before the stretch's end
elif [ -n "$length" ]; then
  sx "$work/mastered.wav" "$work/shaped.wav" pad 0 "$length" trim 0 "$length" fade 0 "$length" "$END_FADE"
else
  # Brought near full scale first, so that "silence" means far below its peak.
  sx "$work/mastered.wav" "$work/trimmed.wav" norm -3 reverse silence 1 0.002 "$TAIL_SILENCE" reverse
  sx "$work/trimmed.wav" "$work/shaped.wav" fade 0 -0 "$END_FADE"
fi

read -r rms peak < <(sox "$work/shaped.wav" -n stats 2>&1 |
  awk '/^RMS lev dB/ { r = $4 } /^Pk lev dB/ { p = $4 } END { print r, p }')
gain=$(awk -v t="$level" -v r="$rms" -v p="$peak" -v c="$peak_ceiling" \
  'BEGIN { g = t - r; if (p + g > c) g = c - p; printf "%.3f", g }')
sx "$work/shaped.wav" -C "${QUALITY[$channels]}" "$work/out.ogg" gain "$gain"
mv "$work/out.ogg" "$out"   # only a finished sound ever appears
