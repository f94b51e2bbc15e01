#!/usr/bin/env bash
# Builds the game's delivered files next to the program of a build folder:
# the four faces baked from Rye and Old Standard TT, the manifest
# desk-delivery.json naming them, and the fonts' licences in data/.
#
#   scripts/build_delivery.sh BUILD_FOLDER [FONT_CACHE]
#
# The font packages are fetched once with npm into FONT_CACHE (by default
# BUILD_FOLDER/font-cache). When they cannot be fetched this says so in one
# line and exits 0: the game then runs on its built-in lettering (or on a
# delivery built earlier). A font that fails to bake is an error (exit 1) and
# leaves the old delivery as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/build_delivery.sh BUILD_FOLDER [FONT_CACHE]}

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
stage="$build/delivery.new"

say_fallback() {
  local kept="the game keeps its built-in lettering"
  [ -f "$game/desk-delivery.json" ] && kept="the game keeps the delivery built before"
  echo "fonts: $1; $kept"
}

# Unpacks one font package into the cache, fetching it first when it is not
# there. Returns non-zero when it cannot be had.
fetch() {
  local key=$1 spec=${PACKAGE[$1]} tarball
  local unpacked="$cache/$key"
  [ -f "$unpacked/${FONT_FILE[$key]}" ] && [ -f "$unpacked/package/LICENSE" ] && return 0
  mkdir -p "$cache"
  command -v npm >/dev/null 2>&1 || return 1
  tarball=$(cd "$cache" &&
            timeout "$FETCH_SECONDS" npm pack --silent --ignore-scripts "${NPM_FETCH[@]}" \
              "$spec" 2>/dev/null | tail -n 1) || return 1
  [ -n "$tarball" ] && [ -f "$cache/$tarball" ] || return 1
  rm -rf "$unpacked.tmp" && mkdir -p "$unpacked.tmp"
  if ! tar -xzf "$cache/$tarball" -C "$unpacked.tmp" "${FONT_FILE[$key]}" package/LICENSE \
       2>/dev/null; then
    rm -rf "$unpacked.tmp" "${cache:?}/$tarball"
    return 1
  fi
  rm -rf "$unpacked" && mv "$unpacked.tmp" "$unpacked"
}

source scripts/packages.sh
ensure_command npm npm >/dev/null 2>&1 || true
for key in "${!PACKAGE[@]}"; do
  if ! fetch "$key"; then
    say_fallback "${PACKAGE[$key]} could not be fetched with npm"
    exit 0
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
cat >"$stage/desk-delivery.json" <<'EOF'
{
  "requests": [
    { "id": "ui-bill", "files": ["ui-bill.png", "ui-bill.json"] },
    { "id": "ui-bill-small", "files": ["ui-bill-small.png", "ui-bill-small.json"] },
    { "id": "ui-bill-large", "files": ["ui-bill-large.png", "ui-bill-large.json"] },
    { "id": "ui-text", "files": ["ui-text.png", "ui-text.json"] }
  ]
}
EOF

# Everything baked: only now does the game folder change.
mkdir -p "$game/data"
cp "$stage"/ui-*.png "$stage"/ui-*.json "$game/"
cp "$stage"/data/*_OFL.txt "$game/data/"
cp "$stage/desk-delivery.json" "$game/"
echo "fonts: delivered next to $game/gantrybell (Rye and Old Standard TT)"
