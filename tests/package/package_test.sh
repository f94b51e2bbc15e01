#!/usr/bin/env bash
# package_test.sh SOURCE BUILD: packages the build folder with scripts/package.sh,
# unpacks the .deb into a temporary folder and checks it as a user's system
# would: dependencies, desktop entry, metainfo, icons, copyright, the link on
# the PATH, and the program's self-test finding the whole delivery beside it.
# Skipped (77) when the build holds no full delivery (fonts and sounds).
set -uo pipefail
source=$1 build=$2
game="$build/src/main"

fail() { echo "FAIL (package): $*" >&2; exit 1; }
if [ ! -f "$game/desk-delivery.json" ] || [ ! -f "$game/ui-text.json" ] || [ ! -d "$game/sounds" ]; then
  echo "skipped: no delivery next to $game/gantrybell (scripts/build_delivery.sh builds it)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source/scripts/package.sh" "$work/out" "$build" >"$work/package.log" 2>&1 ||
  fail "scripts/package.sh: $(cat "$work/package.log")"
debs=("$work"/out/gantrybell_*_amd64.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single gantrybell_<version>_amd64.deb in $(ls "$work/out")"
deb=${debs[0]}
root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb could not unpack $deb"

# Runtime libraries only: no compiler, no -dev package, no tool.
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package names no dependencies"
while read -r dependency; do
  [[ $dependency =~ ^lib[a-z0-9.+-]+( \(.*\))?$ ]] || fail "dependency '$dependency' is not a runtime library"
done < <(tr ',' '\n' <<<"$depends" | sed 's/^ *//')

entry=$(find "$root/usr/share/applications" -name '*.desktop')
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $(basename "$entry")"
grep -qx 'Categories=Game;' "$entry" || fail "the desktop entry is not in Game"
metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml')
[ -f "$metainfo" ] || fail "no AppStream metainfo"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli refuses $(basename "$metainfo"): $(cat "$work/appstream.log")"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 32 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no ${size} px icon $icon.png"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$icon.png at $size px is $(identify -format '%wx%h' "$png")"
done
copyright="$root/usr/share/doc/gantrybell/copyright"
grep -q '^License: OFL-1.1$' "$copyright" && grep -q '^Files: opt/gantrybell/sounds/\*$' "$copyright" ||
  fail "the copyright file names no font licence or no sounds"

# Every file the manifest names came along: fonts, sounds and paintings.
manifest="$root/opt/gantrybell/desk-delivery.json"
[ -f "$manifest" ] || fail "no desk-delivery.json beside the program"
while read -r path; do
  [ -f "$root/opt/gantrybell/$path" ] || fail "the manifest names $path, which the package lacks"
done < <(grep -oE '"[^"]+\.(png|json|ogg)"' "$manifest" | tr -d '"')

# The link on the PATH is relative, so this unpacked copy runs through it, and
# the program finds its folder by its real path: "files next to the program".
[ -L "$root/usr/bin/gantrybell" ] || fail "usr/bin/gantrybell is not a link"
[ "$(realpath "$root/usr/bin/gantrybell")" = "$(realpath "$root/opt/gantrybell/gantrybell")" ] ||
  fail "usr/bin/gantrybell points to $(readlink "$root/usr/bin/gantrybell")"
mkdir "$work/elsewhere"
verdict=$(cd "$work/elsewhere" && env -u ORLOP_GAME_ROOT APPDATA="$work/appdata" ORLOP_MUTE= \
          "$root/usr/bin/gantrybell" --selftest 2>&1) || fail "the self-test failed: $verdict"
for piece in '^selftest ok: ' 'files next to the program;' ' 4 delivered fonts loaded;' \
             ' ([0-9]+) of \1 sounds decode from delivered files'; do
  grep -Eq "$piece" <<<"$verdict" || fail "the self-test does not say '$piece': $(head -c 2000 <<<"$verdict")"
done
echo "ok (package): $(basename "$deb"), $(du -h "$deb" | cut -f1)"
