#!/usr/bin/env bash
# Installs what is needed, builds and runs every test; then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the thread-sharing tests under ThreadSanitizer.
set -euo pipefail
ZOREL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ZOREL_ROOT/scripts/deps.sh"
zorel_install_dependencies
jobs=$(nproc)

zorel_build "$ZOREL_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$ZOREL_ROOT/build" --output-on-failure -j "$jobs"

zorel_build "$ZOREL_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DZOREL_SANITIZE=address
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$ZOREL_ROOT/tests/support/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$ZOREL_ROOT/build-asan" --output-on-failure -j "$jobs"

cmake -S "$ZOREL_ROOT" -B "$ZOREL_ROOT/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOREL_SANITIZE=thread
mapfile -t tsan_tests < <(ctest --test-dir "$ZOREL_ROOT/build-tsan" -L tsan -N | sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build "$ZOREL_ROOT/build-tsan" -j "$jobs" --target "${tsan_tests[@]}"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir "$ZOREL_ROOT/build-tsan" --output-on-failure -L tsan
