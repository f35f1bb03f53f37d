#!/usr/bin/env bash
# Installs what is needed, builds and runs every test; then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the thread-sharing tests under ThreadSanitizer, and last the fuzzers of fuzz/
# (clang 16, libFuzzer) for ZOREL_FUZZ_SECONDS (default 60) each.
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

# Each fuzzer starts from a copy of its seed corpus, so a run leaves the repository as it was. A fault stops
# the script with the fuzzer's report; the input that found it is left in the work folder's artifacts/.
fuzz=$ZOREL_ROOT/build-fuzz
zorel_configure "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 -DZOREL_FUZZ=ON \
    -DZOREL_BUILD_TESTS=OFF
cmake --build "$fuzz" -j "$jobs" --target fuzz-statsfile fuzz-settingsfile
for reader in statsfile settingsfile; do
    work=$fuzz/work/$reader
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp "$ZOREL_ROOT/fuzz/corpus/$reader/"* "$work/corpus/"
    if ! ASAN_OPTIONS=quarantine_size_mb=64 "$fuzz/fuzz-$reader" -max_total_time="${ZOREL_FUZZ_SECONDS:-60}" \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1; then
        tail -n 60 "$work/log"
        echo "fuzz-$reader found a fault; the input is in $work/artifacts/" >&2
        exit 1
    fi
    echo "fuzz-$reader: $(grep -m1 '^Done' "$work/log")"
done
