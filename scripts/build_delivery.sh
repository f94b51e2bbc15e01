#!/usr/bin/env bash
# Builds the game's delivered files next to the program of a build folder:
# the four faces baked from Rye and Old Standard TT with the fonts' licences
# in data/, the sounds rendered from assets/sounds/ (scripts/build_sounds.sh)
# in sounds/, the paintings rendered from assets/pictures/
# (scripts/build_pictures.sh) in pictures/, and the manifest desk-delivery.json
# naming what the folder holds.
#
#   scripts/build_delivery.sh BUILD_FOLDER [FONT_CACHE [SOUND_CACHE]]
#
# The font packages are fetched once with npm into FONT_CACHE (by default
# BUILD_FOLDER/font-cache), the sounds rendered into SOUND_CACHE (by default
# BUILD_FOLDER/sound-cache). Fonts, sounds and pictures are delivered
# independently: when one cannot be made (no npm or network, no sound or
# picture tools) this says so in one line and the game runs on its built-in
# lettering, synthesised sounds or drawn scenery, or on what an earlier
# delivery left. A font that fails to bake, a sound that fails to render or
# check, or a painting that fails to render is an error (exit 1) that leaves
# that part of the old delivery as it was, and never stops the other parts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/build_delivery.sh BUILD_FOLDER [FONT_CACHE [SOUND_CACHE]]}

# The faces and their pixel sizes, all in this one table. Every text must fit
# its box at 960 x 540 with them: tests/font_baker/delivered_fonts_test.cpp
# measures the boxes, as the self-test's text-fit check does.
#        face       font  pixels
FACES=("Bill       rye   25"
       "BillSmall  rye   16"
       "BillLarge  rye   56"
       "Text       ost   15")

# npm package, the font file in it, and the name its licence takes in data/.
declare -A PACKAGE=([rye]=@fontsource/rye@5.3.0
                    [ost]=@fontsource/old-standard-tt@5.3.0)
declare -A FONT_FILE=([rye]=package/files/rye-latin-400-normal.woff2
                      [ost]=package/files/old-standard-tt-latin-400-normal.woff2)
declare -A LICENCE=([rye]=Rye_OFL.txt
                    [ost]=OldStandardTT_OFL.txt)
# A refused or silent registry is given up on quickly: the game runs without.
FETCH_SECONDS=120
NPM_FETCH=(--fetch-retries=1 --fetch-retry-mintimeout=2000 --fetch-retry-maxtimeout=5000
           --fetch-timeout=60000)

game="$build/src/main"   # the folder of the program, its game folder
cache=${2:-$build/font-cache}
sound_cache=${3:-$build/sound-cache}
stage="$build/delivery.new"
FACE_FILES=(ui-bill ui-bill-small ui-bill-large ui-text)

say_fallback() {
  local kept="the game keeps its built-in lettering"
  [ -f "$game/ui-text.json" ] && kept="the game keeps the fonts delivered before"
  echo "fonts: $1; $kept"
}

# Unpacks one font package into the cache, fetching it first when it is not
# there. Returns non-zero when it cannot be had.
fetch() {
  local key=$1 package=${PACKAGE[$1]} tarball
  local unpacked="$cache/$key"
  [ -f "$unpacked/${FONT_FILE[$key]}" ] && [ -f "$unpacked/package/LICENSE" ] && return 0
  mkdir -p "$cache"
  command -v npm >/dev/null 2>&1 || return 1
  tarball=$(cd "$cache" &&
            timeout "$FETCH_SECONDS" npm pack --silent --ignore-scripts "${NPM_FETCH[@]}" \
              "$package" 2>/dev/null | tail -n 1) || return 1
  [ -n "$tarball" ] && [ -f "$cache/$tarball" ] || return 1
  rm -rf "$unpacked.tmp" && mkdir -p "$unpacked.tmp"
  if ! tar -xzf "$cache/$tarball" -C "$unpacked.tmp" "${FONT_FILE[$key]}" package/LICENSE \
       2>/dev/null; then
    rm -rf "$unpacked.tmp" "${cache:?}/$tarball"
    return 1
  fi
  rm -rf "$unpacked" && mv "$unpacked.tmp" "$unpacked"
}

# Fetches, bakes and copies the four faces and their licences into the game folder.
deliver_fonts() {
  ensure_command npm npm >/dev/null 2>&1 || true
  for key in "${!PACKAGE[@]}"; do
    if ! fetch "$key"; then
      say_fallback "${PACKAGE[$key]} could not be fetched with npm"
      return 0
    fi
  done

  cmake --build "$build" --target font_baker >/dev/null
  trap 'rm -rf "$stage"' EXIT
  rm -rf "$stage" && mkdir -p "$stage/data"
  for row in "${FACES[@]}"; do
    read -r face key pixels <<<"$row"
    "$build/tools/font_baker/font_baker" "$cache/$key/${FONT_FILE[$key]}" "$pixels" "$face" \
      "$stage" >/dev/null
  done
  for key in "${!LICENCE[@]}"; do
    cp "$cache/$key/package/LICENSE" "$stage/data/${LICENCE[$key]}"
  done

  # Everything baked: only now does the game folder change.
  mkdir -p "$game/data"
  cp "$stage"/ui-*.png "$stage"/ui-*.json "$game/"
  cp "$stage"/data/*_OFL.txt "$game/data/"
  echo "fonts: delivered next to $game/gantrybell (Rye and Old Standard TT)"
}

# Renders and checks the sounds, then puts the checked ones in the game folder.
deliver_sounds() {
  scripts/build_sounds.sh "$build" "$sound_cache"
  [ -f "$sound_cache/checked" ] || return 0   # no sound tools: nothing to deliver
  local name
  rm -rf "$game/sounds.new" && mkdir -p "$game/sounds.new"
  tail -n +2 "$sound_cache/checked" | while read -r name; do
    cp "$sound_cache/$name.ogg" "$game/sounds.new/"
  done
  rm -rf "$game/sounds" && mv "$game/sounds.new" "$game/sounds"
  echo "sounds: delivered $(tail -n +2 "$sound_cache/checked" | wc -l) to $game/sounds"
}

# The manifest names whatever the game folder holds now, fresh or from before.
write_manifest() {
  local requests=() face file files
  for face in "${FACE_FILES[@]}"; do
    [ -f "$game/$face.png" ] && [ -f "$game/$face.json" ] &&
      requests+=("{ \"id\": \"$face\", \"files\": [\"$face.png\", \"$face.json\"] }")
  done
  for file in "$game"/sounds/*.ogg; do
    [ -f "$file" ] || continue
    file=$(basename "$file" .ogg)
    requests+=("{ \"id\": \"$file\", \"files\": [\"sounds/$file.ogg\"] }")
  done
  # A painting, with its description when it has one (the prop atlas).
  for file in "$game"/pictures/*.png; do
    [ -f "$file" ] || continue
    file=$(basename "$file" .png)
    files="\"pictures/$file.png\""
    [ -f "$game/pictures/$file.json" ] && files+=", \"pictures/$file.json\""
    requests+=("{ \"id\": \"$file\", \"files\": [$files] }")
  done
  [ ${#requests[@]} -gt 0 ] || return 0
  {
    echo '{'
    echo '  "requests": ['
    local last=$((${#requests[@]} - 1)) i
    for i in "${!requests[@]}"; do
      if [ "$i" -lt "$last" ]; then echo "    ${requests[$i]},"; else echo "    ${requests[$i]}"; fi
    done
    echo '  ]'
    echo '}'
  } >"$game/desk-delivery.json.new"
  mv "$game/desk-delivery.json.new" "$game/desk-delivery.json"
}

source scripts/packages.sh
# Each part runs in a subshell of its own, where set -e ends only that part:
# a failure in one still lets the other and the manifest go ahead. (Tested
# with || instead, set -e would be switched off inside the subshell.)
set +e
(set -e; deliver_fonts); fonts=$?
(set -e; deliver_sounds); sounds=$?
(set -e; scripts/build_pictures.sh "$build"); pictures=$?
set -e
[ $fonts -eq 0 ] || echo "fonts: baking failed (see above); the fonts delivered before stay"
[ $sounds -eq 0 ] || echo "sounds: the sound build failed (see above); the sounds delivered before stay"
[ $pictures -eq 0 ] ||
  echo "pictures: the picture build failed (see above); the pictures delivered before stay"
write_manifest
exit $((fonts != 0 || sounds != 0 || pictures != 0))
