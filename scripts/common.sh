# Shared by scripts/run and scripts/test: install what is missing, then build.
# Sourced, not run; expects $root to be the repository's top folder.

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    fontconfig fonts-dejavu-core
    # Faces metric-compatible with "Courier New" and "Arial"; the toolkit's Slovak texts;
    # the vector icon.
    fonts-liberation2 qt6-translations-l10n qt6-svg-dev
    # Spell checking: the library and the Slovak and English dictionaries.
    libhunspell-dev hunspell-sk hunspell-en-us
    # The session-end tests run the real program on an X server of their own and kill it.
    xvfb x11-utils xdotool
    # The version history's store (libgit2), and git for the test that reads it.
    libgit2-dev git
    # The installed tree's checks and the Debian package.
    appstream desktop-file-utils dpkg-dev file lintian
    # Trying the program on Wayland (weston's headless compositor) and on X11 with a
    # window manager.
    weston qt6-wayland openbox
)

ensure_packages() {
    local missing=()
    local p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Run as root or install sudo." >&2; exit 1; }
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    if [ ! -f "$root/build/build.ninja" ]; then
        cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$root/build"
}

# The checking build: clang with AddressSanitizer and UndefinedBehaviorSanitizer on every
# target, and the libFuzzer targets.
build_check() {
    if [ ! -f "$root/build-check/build.ninja" ]; then
        CXX=clang++ cmake -S "$root" -B "$root/build-check" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_FUZZ=ON
    fi
    cmake --build "$root/build-check"
}
