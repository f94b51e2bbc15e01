#!/usr/bin/env bash
# Paints the game's delivered pictures from their SVG sources in
# assets/pictures/ with rsvg-convert, writes the prop atlas's description
# m-props.json, and puts both in the game folder next to the program of a
# build folder, in pictures/.
#
#   scripts/build_pictures.sh BUILD_FOLDER
#
# Each painting is rendered into BUILD_FOLDER/picture-cache and rendered again
# only when its source or rsvg-convert has changed; the same sources give the
# same bytes. Without rsvg-convert (and no way to install it) this says so in
# one line and exits 0: the game then draws its own scenery. A painting that
# fails to render, or comes out at a size the game does not expect, is an
# error (exit 1) that leaves the pictures delivered before as they were.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/build_pictures.sh BUILD_FOLDER}

SOURCES=assets/pictures
cache=$build/picture-cache
game=$build/src/main            # the folder of the program, its game folder
delivered=$game/pictures

# Every painting and the size it must come out at. The game cuts fixed
# fractions of each; at these sizes every cut but the magician's (always a
# fifth) comes out at the size it is shown, so nothing is scaled twice and
# nothing more is decoded at start-up than the game needs.
declare -A SIZE=([m-stage]=1008x485 [m-fennick]=720x720 [m-ghost]=184x184
                 [m-embers]=459x458 [m-smoke]=366x356 [m-props]=320x480)

# The prop atlas: one sheet of 4 x 2 cells per frame, stacked in m-props.png.
#          frame     x  y    w   h
FRAMES=("dark      0  0    320 160"
        "farm      0  160  320 160"
        "medieval  0  320  320 160")

source scripts/packages.sh
if ! command -v rsvg-convert >/dev/null 2>&1; then
  if ! ensure_packages "${GANTRYBELL_PICTURE_PACKAGES[@]}" >/dev/null 2>&1 ||
     ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "pictures: rsvg-convert could not be installed; the game draws its own scenery"
    exit 0
  fi
fi
tool=$(rsvg-convert --version)

# The size a PNG's header claims, as WIDTHxHEIGHT.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d\n", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
                             $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

mkdir -p "$cache"
rendered=0
for name in "${!SIZE[@]}"; do
  source_file=$SOURCES/$name.svg
  key=$({ echo "$tool"; cat "$source_file"; } | sha256sum | cut -d' ' -f1)
  [ -f "$cache/$name.png" ] && [ "$(cat "$cache/$name.key" 2>/dev/null)" = "$key" ] && continue
  rm -f "$cache/$name.png" "$cache/$name.key"
  rsvg-convert "$source_file" -o "$cache/$name.png.tmp"
  size=$(png_size "$cache/$name.png.tmp")
  if [ "$size" != "${SIZE[$name]}" ]; then
    echo "pictures: $source_file comes out $size, not ${SIZE[$name]}" >&2
    rm -f "$cache/$name.png.tmp"
    exit 1
  fi
  mv "$cache/$name.png.tmp" "$cache/$name.png"
  echo "$key" >"$cache/$name.key"
  rendered=$((rendered + 1))
done

# The atlas description: only "/scales/1/frames" is read, "1" the full-size scale.
{
  echo '{'
  echo '  "image": "m-props.png",'
  echo '  "scales": {'
  echo '    "1": {'
  echo '      "frames": {'
  last=$((${#FRAMES[@]} - 1))
  for i in "${!FRAMES[@]}"; do
    read -r frame x y w h <<<"${FRAMES[$i]}"
    comma=,
    [ "$i" -eq "$last" ] && comma=
    echo "        \"$frame\": { \"rect\": [$x, $y, $w, $h] }$comma"
  done
  echo '      }'
  echo '    }'
  echo '  }'
  echo '}'
} >"$cache/m-props.json"

# Everything rendered: only now does the game folder change.
rm -rf "$delivered.new" && mkdir -p "$delivered.new"
for name in "${!SIZE[@]}"; do cp "$cache/$name.png" "$delivered.new/"; done
cp "$cache/m-props.json" "$delivered.new/"
rm -rf "$delivered" && mv "$delivered.new" "$delivered"
echo "pictures: ${#SIZE[@]} paintings and m-props.json delivered to $delivered" \
     "($rendered rendered, the rest up to date)"
