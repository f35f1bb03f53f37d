#!/usr/bin/env bash
# What the saver's display costs the program per drift tick, counted in instructions by callgrind: exact and
# unaffected by whatever else the machine runs, where CPU time is not. The saver runs full screen in Xvfb at
# 1920 x 1080 as in run.sh, both counters moving; only the measured interval is counted. Prints the
# instructions per tick and the functions that cost most, and keeps callgrind's file for callgrind_annotate.
# With ZOREL_MONITORS=2 the screen is two monitors, as for run.sh.
# Usage: [ZOREL_MONITORS=2] bench/display/profile.sh [build dir] [measure s] [callgrind file] [idle]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
measure=${2:-10}
out=${3:-$(mktemp --tmpdir saver.XXXXXX.callgrind)}
cmake --build "$build" --target saver-display-bench >/dev/null

. "$root/bench/display/xvfb.sh"
start_xvfb

results=$(mktemp -d)
DISPLAY=$display XDG_CONFIG_HOME=$results/config XDG_CONFIG_DIRS=$results/xdg \
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*runMeasuredInterval*' \
    --callgrind-out-file="$out" "$build/bench/display/saver-display-bench" 3 "$measure" "$server" "${@:4}" \
    > "$results/figures" 2> "$results/valgrind.log"

ticks=$(awk '$1 == "move_ticks" { print $2 }' "$results/figures")
instructions=$(awk '$1 == "totals:" { print $2 }' "$out")
grep -E '^(move_ticks_per_s|cell_changes_per_s|x_requests_per_s|x_bytes_per_s) ' "$results/figures"
printf 'move_ticks %s\ninstructions %s\ninstructions_per_tick %.0f\n' "$ticks" "$instructions" \
    "$(awk -v i="$instructions" -v t="$ticks" 'BEGIN { print i / t }')"
echo "callgrind file: $out"
callgrind_annotate --inclusive=yes "$out" 2>/dev/null | sed -n '/^Ir/,$p' | head -n 40
rm -rf "$results"
