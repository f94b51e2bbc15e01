# Sourced by every script that builds or runs the game: installs the Debian
# packages it needs when any are missing (apt-get update once, then one install).

# Everything the game, its tests and its benchmarks build against or run with
# (the font baker's tests bake a DejaVu face; the window tests ask evilwm, a
# small window manager, for fullscreen). The delivered fonts come with
# npm (ensure_command npm npm, in scripts/build_delivery.sh).
GANTRYBELL_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libvorbis-dev libpng-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev libfreetype-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev evilwm
  fonts-dejavu-core
)

# The fuzz targets of tests/fuzz: clang with its sanitizer and libFuzzer runtimes.
GANTRYBELL_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# The tools that render the delivered sounds (scripts/build_sounds.sh); the
# game runs without them, on its synthesised sounds. The band plays from the
# FluidR3 General MIDI soundfont (MIT licence, its notice delivered in data/).
GANTRYBELL_SOUND_PACKAGES=(sox fluidsynth fluid-soundfont-gm espeak-ng)

# The tool that paints the delivered pictures from their SVG sources
# (scripts/build_pictures.sh); the game runs without it, on its drawn scenery.
GANTRYBELL_PICTURE_PACKAGES=(librsvg2-bin)

# What scripts/package.sh and its test need to make and check the Debian
# package: dpkg-shlibdeps for the dependencies, file for CPack's look at the
# program, and the desktop entry's and the metainfo's validators.
GANTRYBELL_PACKAGING_PACKAGES=(dpkg-dev file desktop-file-utils appstream)

# Prints the packages of the arguments that are not installed.
missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$pkg"
    fi
  done
}

# True when every package of the arguments is installed.
have_packages() {
  [ -z "$(missing_packages "$@")" ]
}

ensure_packages() {
  local missing=()
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Installs the Debian package $2 only when the command $1 is missing: npm may
# come with a Node.js of another make, which Debian's package would replace.
ensure_command() {
  command -v "$1" >/dev/null 2>&1 && return 0
  ensure_packages "$2"
}
