#!/usr/bin/env bash
# Installs what is needed and runs every test: the program in Release as its package is built (build-release/),
# every test program under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/, with the package test
# against the Release build), the thread-sharing tests under ThreadSanitizer (build-tsan/), and last the fuzzers
# of fuzz/ (build-fuzz/) side by side for ZOREL_FUZZ_SECONDS (default 60) each. The sanitizer and fuzzer builds
# use clang 16; the last two are built while the AddressSanitizer tests run. Each phase prints its time.
set -euo pipefail
ZOREL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ZOREL_ROOT/scripts/deps.sh"
jobs=$(nproc)

phase_start=$SECONDS
phase_done() {
    echo "== $1: $((SECONDS - phase_start)) s"
    phase_start=$SECONDS
}

zorel_install_dependencies
phase_done "dependencies"

zorel_build_release "$ZOREL_ROOT/build-release"
phase_done "Release program build"

tsan=$ZOREL_ROOT/build-tsan
fuzz=$ZOREL_ROOT/build-fuzz
readers=(statsfile settingsfile)
build_tsan_tests() {
    zorel_configure "$tsan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-16 -DZOREL_SANITIZE=thread
    local tests
    mapfile -t tests < <(ctest --test-dir "$tsan" -L tsan -N | sed -n 's/^ *Test *#[0-9]*: //p')
    cmake --build "$tsan" -j "$jobs" --target "${tests[@]}"
}
build_fuzzers() {
    zorel_configure "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 -DZOREL_FUZZ=ON \
        -DZOREL_BUILD_TESTS=OFF
    cmake --build "$fuzz" -j "$jobs" --target "${readers[@]/#/fuzz-}"
}

zorel_build "$ZOREL_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-16 \
    -DZOREL_SANITIZE=address -DZOREL_PACKAGE_BUILD_DIR="$ZOREL_ROOT/build-release"
phase_done "AddressSanitizer build"

# Much of the tests' time is waiting for servers, windows and time limits. The ThreadSanitizer and fuzzer
# builds use what the tests leave of the processors: at the lowest priority, they yield to the tests at once.
mkdir -p "$tsan"
builds_log=$tsan/tsan-and-fuzzer-builds.log
(
    renice -n 19 -p "$BASHPID" >/dev/null
    build_tsan_tests
    build_fuzzers
) >"$builds_log" 2>&1 &
builds=$!
if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$ZOREL_ROOT/tests/support/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$ZOREL_ROOT/build-asan" --output-on-failure -j "$jobs"; then
    wait "$builds" || true
    exit 1
fi
phase_done "AddressSanitizer tests, with the ThreadSanitizer and fuzzer builds beside them"
if ! wait "$builds"; then
    cat "$builds_log"
    exit 1
fi
phase_done "rest of the ThreadSanitizer and fuzzer builds"

TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir "$tsan" --output-on-failure -L tsan -j "$jobs"
phase_done "ThreadSanitizer tests"

# Each fuzzer starts from a copy of its seed corpus, so a run leaves the repository as it was. A fault stops
# the script with the fuzzer's report; the input that found it is left in the work folder's artifacts/.
fuzz_reader() {
    local reader=$1
    local work=$fuzz/work/$reader
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp "$ZOREL_ROOT/fuzz/corpus/$reader/"* "$work/corpus/"
    ASAN_OPTIONS=quarantine_size_mb=64 "$fuzz/fuzz-$reader" -max_total_time="${ZOREL_FUZZ_SECONDS:-60}" \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1
}
pids=()
for reader in "${readers[@]}"; do
    fuzz_reader "$reader" &
    pids+=($!)
done
failed=0
for i in "${!readers[@]}"; do
    reader=${readers[$i]}
    work=$fuzz/work/$reader
    if wait "${pids[$i]}"; then
        echo "fuzz-$reader: $(grep -m1 '^Done' "$work/log")"
    else
        tail -n 60 "$work/log"
        echo "fuzz-$reader found a fault; the input is in $work/artifacts/" >&2
        failed=1
    fi
done
phase_done "fuzzers"
exit "$failed"
