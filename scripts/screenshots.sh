#!/usr/bin/env bash
# Writes the README's pictures of the game into docs/: the title, a trick being
# rigged, the night-end card and an ending, taken from the frame gallery drawn
# with the delivered files (the fonts, and the paintings once they are built),
# reduced to 256 colours so the repository stays small.
#
#   scripts/screenshots.sh [BUILD_FOLDER]     (default: build)
#
# The build folder needs the frame gallery built and its delivery made
# (scripts/build_delivery.sh BUILD_FOLDER). The same frames and files always
# give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
gallery="$build/tools/frame_gallery/frame_gallery"
game="$build/src/main"

if [ ! -x "$gallery" ]; then
  echo "screenshots: no frame gallery in $build (cmake --build $build --target frame_gallery)" >&2
  exit 1
fi
if [ ! -f "$game/desk-delivery.json" ]; then
  echo "screenshots: nothing delivered in $game (scripts/build_delivery.sh $build)" >&2
  exit 1
fi
command -v convert >/dev/null 2>&1 || { echo "screenshots: needs ImageMagick's convert" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$gallery" "$scratch" "$game" >/dev/null

mkdir -p docs
#        gallery frame  picture in docs/
SHOTS=("title          title"
       "rig            rigging"
       "nightend       night-end"
       "ending         ending")
for shot in "${SHOTS[@]}"; do
  read -r frame name <<<"$shot"
  from="$scratch/frame-delivered-$frame.png"
  [ -f "$from" ] || { echo "screenshots: the gallery drew no $from" >&2; exit 1; }
  convert "$from" -strip -dither FloydSteinberg -colors 256 "PNG8:docs/$name.png"
done
ls -l docs/*.png | awk '{print "screenshots: " $NF ", " $5 " bytes"}'
