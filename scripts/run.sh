#!/usr/bin/env bash
# Installs what is needed, builds the saver (only the program, no tests) into build/zorel-saver and runs it in
# the mode given (default /s).
# Without a display it runs the saver for a few seconds in its own Xvfb and prints the path of a screenshot.
set -euo pipefail
ZOREL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ZOREL_ROOT/scripts/deps.sh"
zorel_install_dependencies
zorel_configure "$ZOREL_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$ZOREL_ROOT/build" -j "$(nproc)" --target zorel-saver

saver=$ZOREL_ROOT/build/zorel-saver
[ $# -gt 0 ] || set -- /s
if [ -n "${DISPLAY:-}" ]; then
    exec "$saver" "$@"
fi

shots=$ZOREL_ROOT/screenshots
mkdir -p "$shots"
size=${ZOREL_SCREEN:-1920x1080}
number=90
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
display=:$number
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display "$saver" "$@" &
app=$!
sleep "${ZOREL_SECONDS:-4}"
shot=$shots/saver-$size.png
DISPLAY=$display import -window root "$shot"
kill -TERM $app 2>/dev/null || true
wait $app 2>/dev/null || true
echo "Screenshot: $shot"
