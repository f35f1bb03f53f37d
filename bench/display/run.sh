#!/usr/bin/env bash
# The saver's display against the floor, full screen in Xvfb at 1920 x 1080, in several interleaved rounds;
# medians printed side by side, with the ratio saver / floor of the CPU both cost.
# Each round runs each program twice: once alone for the CPU figures, and once watched from outside by a
# program that reads the screen, for what a viewer sees (reading the screen costs the X server time, so
# the two are kept apart). With ZOREL_MONITORS=2 the screen is two monitors of 1920 x 1080: the saver puts a
# black window on the second, and the floor program drifts over both.
# Usage: [ZOREL_MONITORS=2] bench/display/run.sh [build dir] [rounds] [measure s]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-3}
measure=${3:-20}
warmup=3
settle=2
observe=5
cmake --build "$build" --target saver-display-bench floor-program screen-observer >/dev/null

. "$root/bench/display/xvfb.sh"
start_xvfb

results=$(mktemp -d)
# saver|floor <warm-up s> <measure s> [idle]
saver() {
    DISPLAY=$display XDG_CONFIG_HOME=$results/config XDG_CONFIG_DIRS=$results/xdg \
        "$build/bench/display/saver-display-bench" "$1" "$2" "$server" "${@:3}"
}
floor() { DISPLAY=$display "$build/bench/display/floor-program" "$1" "$2" "$server"; }
# watched <output> <program> [argument]: the program runs while the observer samples the screen.
watched() {
    "$2" 1 $((settle + observe + 3)) "${@:3}" >/dev/null &
    local program=$!
    DISPLAY=$display "$build/bench/display/screen-observer" "$settle" "$observe" > "$1"
    wait $program
}
for round in $(seq "$rounds"); do
    saver "$warmup" "$measure" > "$results/cpu-saver.$round"
    floor "$warmup" "$measure" > "$results/cpu-floor.$round"
    watched "$results/seen-saver.$round" saver
    # Nothing on the panel changes, so nothing but the drift itself sends anything to the X server.
    watched "$results/seen-idle.$round" saver idle
    watched "$results/seen-floor.$round" floor
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
figure() { cat "$results"/$1.* | awk -v k="$2" '$1 == k { print $2 }' | median; }

printf '%-24s %10s %10s\n' figure saver floor
for key in saver_cpu_percent server_cpu_percent x_requests_per_s x_bytes_per_s; do
    printf '%-24s %10s %10s\n' "$key" "$(figure cpu-saver $key)" "$(figure cpu-floor $key)"
done
saver_total=$(awk -v a="$(figure cpu-saver saver_cpu_percent)" -v b="$(figure cpu-saver server_cpu_percent)" 'BEGIN { print a + b }')
floor_total=$(awk -v a="$(figure cpu-floor saver_cpu_percent)" -v b="$(figure cpu-floor server_cpu_percent)" 'BEGIN { print a + b }')
printf '%-24s %10s %10s\n' "program+server_percent" "$saver_total" "$floor_total"
printf '%-24s %10s\n' "ratio_saver_to_floor" "$(awk -v a="$saver_total" -v b="$floor_total" 'BEGIN { printf "%.2f", a / b }')"
for key in count_ticks_per_s move_ticks_per_s cell_repaints_per_s cell_changes_per_s peak_rss_kib first_frame_ms; do
    printf '%-24s %10s\n' "$key" "$(figure cpu-saver $key)"
done
echo
printf '%-24s %10s %10s %10s\n' "seen_from_outside" saver saver_idle floor
for key in positions_per_s longest_still_ms largest_jump_px samples_per_s lost_samples; do
    printf '%-24s %10s %10s %10s\n' "$key" "$(figure seen-saver $key)" "$(figure seen-idle $key)" "$(figure seen-floor $key)"
done
rm -rf "$results"
