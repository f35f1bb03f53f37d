#!/usr/bin/env bash
# Installs what is needed, builds the saver in Release (with Debian's hardening flags, no tests) into
# build-release/ and makes its Debian package there; the last line printed is the path of the .deb.
set -euo pipefail
ZOREL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ZOREL_ROOT/scripts/deps.sh"
zorel_install_dependencies
cd "$ZOREL_ROOT"

build=$ZOREL_ROOT/build-release
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
zorel_configure "$build" -DCMAKE_BUILD_TYPE=Release -DZOREL_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j "$(nproc)" --target zorel-saver zorel-compressed-docs

out=$build/package
rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
ls "$out"/zorel-saver_*.deb
