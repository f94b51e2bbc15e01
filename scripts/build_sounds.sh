#!/usr/bin/env bash
# Renders the game's delivered sounds from their sources in assets/sounds/
# into SOUND_CACHE (by default BUILD_FOLDER/sound-cache), one Ogg Vorbis file
# per recipe, and checks their levels and loop seams.
#
#   scripts/build_sounds.sh BUILD_FOLDER [SOUND_CACHE]
#
# A sound is rendered again only when its recipe, a file it names, the
# renderer or the score tool has changed. When the tools (sox, fluidsynth, a
# General MIDI soundfont, espeak-ng) cannot be installed this says so in one
# line and exits 0 with nothing rendered: the game then plays its synthesised
# sounds. A sound that fails to render, or a file out of range, is an error
# (exit 1). On success SOUND_CACHE/checked names the sounds that passed, and
# SOUND_CACHE/licences/ holds the notices that must travel with them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/build_sounds.sh BUILD_FOLDER [SOUND_CACHE]}
cache=${2:-$build/sound-cache}

SOURCES=assets/sounds
# The band's samples are the soundfont's: its MIT notice goes wherever the
# sounds go, under this name beside the fonts' licences.
export SOUNDFONT=/usr/share/sounds/sf2/FluidR3_GM.sf2
SOUNDFONT_NOTICE=/usr/share/doc/fluid-soundfont-gm/copyright
NOTICE_NAME=FluidR3GM_MIT.txt
TOOLS="sox, fluidsynth, the FluidR3 GM soundfont and espeak-ng"

source scripts/packages.sh
if ! have_packages "${GANTRYBELL_SOUND_PACKAGES[@]}"; then
  # One line either way: what is being installed, then how it went.
  printf 'sounds: installing %s ... ' "$TOOLS"
  if ! ensure_packages "${GANTRYBELL_SOUND_PACKAGES[@]}" >/dev/null 2>&1; then
    echo "they could not be installed; the game plays its synthesised sounds"
    exit 0
  fi
  echo "done"
fi

# What every sound depends on besides its own recipe: the renderer, the score
# tool's sources and the tools' versions.
shared_key=$(
  {
    cat scripts/sounds/render_sound.sh tools/score_midi/*.cpp tools/score_midi/*.h
    sox --version
    fluidsynth --version | head -n 1
    espeak-ng --version
    stat -c %s "$SOUNDFONT"
  } | sha256sum | cut -d' ' -f1
)

# recipe_key RECIPE: a digest of everything the sound is made from.
recipe_key() {
  local recipe=$1 folder word
  folder=$(dirname "$recipe")
  {
    echo "$shared_key"
    cat "$recipe"
    # The scores and phrase lists it names.
    for word in $(sed 's/#.*//' "$recipe"); do
      if [ -f "$folder/$word" ]; then cat "$folder/$word"; fi
    done
  } | sha256sum | cut -d' ' -f1
}

mkdir -p "$cache/licences"
cp "$SOUNDFONT_NOTICE" "$cache/licences/$NOTICE_NAME"
todo=()
declare -A keys
for recipe in "$SOURCES"/*/*.recipe; do
  name=$(basename "$recipe" .recipe)
  keys[$name]=$(recipe_key "$recipe")
  if [ ! -f "$cache/$name.ogg" ] || [ "$(cat "$cache/$name.key" 2>/dev/null)" != "${keys[$name]}" ]; then
    rm -f "$cache/$name.ogg" "$cache/$name.key"
    todo+=("$recipe" "$cache/$name.ogg")
  fi
done

all_keys=$(printf '%s\n' "${keys[@]}" | sort | sha256sum | cut -d' ' -f1)
if [ ${#todo[@]} -eq 0 ] && [ "$(head -n 1 "$cache/checked" 2>/dev/null)" = "$all_keys" ]; then
  echo "sounds: ${#keys[@]} up to date in $cache"
  exit 0
fi
rm -f "$cache/checked"

if [ ${#todo[@]} -gt 0 ]; then
  cmake --build "$build" --target score_midi >/dev/null
  export SCORE_MIDI=$build/tools/score_midi/score_midi
  started=$(date +%s)
  echo "sounds: rendering $((${#todo[@]} / 2)) of ${#keys[@]}"
  rendered=true
  printf '%s\n' "${todo[@]}" |
    xargs -d '\n' -n 2 -P "$(nproc 2>/dev/null || echo 2)" scripts/sounds/render_sound.sh ||
    rendered=false
  for ((i = 1; i < ${#todo[@]}; i += 2)); do
    name=$(basename "${todo[$i]}" .ogg)
    [ -f "${todo[$i]}" ] && echo "${keys[$name]}" >"$cache/$name.key"
  done
  $rendered || { echo "sounds: some sounds failed to render (see above)" >&2; exit 1; }
  echo "sounds: rendered in $(($(date +%s) - started)) s"
fi

scripts/sounds/check_sounds.sh "$SOURCES" "$cache" >"$cache/levels.txt" ||
  { cat "$cache/levels.txt"; exit 1; }
{
  echo "$all_keys"
  printf '%s\n' "${!keys[@]}" | sort
} >"$cache/checked"
tail -n 4 "$cache/levels.txt"
