#!/usr/bin/env bash
# Installs what is needed, builds the saver in Release (with Debian's hardening flags, no tests) into
# build-release/ and makes its Debian package there; the last line printed is the path of the .deb.
set -euo pipefail
ZOREL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ZOREL_ROOT/scripts/deps.sh"
zorel_install_dependencies
cd "$ZOREL_ROOT"

build=$ZOREL_ROOT/build-release
zorel_build_release "$build"

out=$build/package
rm -rf "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
ls "$out"/zorel-saver_*.deb
