# Installs everything the program and its tests need on Debian 12 (run as root). Sourced by the other scripts.
zorel_install_dependencies() {
    local packages=(
        cmake ninja-build g++ pkg-config valgrind
        qt6-base-dev libgl-dev libcurl4-openssl-dev libx11-dev libxcb1-dev libxfixes-dev
        fonts-liberation fontconfig
        libgtest-dev googletest
        xvfb xauth x11-utils x11-apps x11-xserver-utils xdotool imagemagick
        python3 python3-pyftpdlib tinyproxy
        clang-format
        clang-16 libfuzzer-16-dev libclang-rt-16-dev
        dpkg-dev file desktop-file-utils man-db lintian
    )
    local missing=()
    local package
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# zorel_configure <build dir> [cmake options...]
zorel_configure() {
    local dir=$1
    shift
    cmake -S "$ZOREL_ROOT" -B "$dir" -G Ninja "$@"
}

# zorel_build <build dir> [cmake options...]: every target
zorel_build() {
    zorel_configure "$@"
    cmake --build "$1" -j "$(nproc)"
}

# zorel_build_release <build dir>: the program in Release with Debian's hardening flags, no tests, and what its
# package holds besides (scripts/package.sh packages it; scripts/test.sh checks that package). Each library is
# compiled up to eight files at a time in one unit, which halves the time the optimised build takes.
zorel_build_release() {
    local dir=$1
    local -x DEB_BUILD_MAINT_OPTIONS=hardening=+all
    zorel_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DZOREL_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=ON \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    cmake --build "$dir" -j "$(nproc)" --target zorel-saver zorel-compressed-docs
}
