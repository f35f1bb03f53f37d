#!/usr/bin/env bash
# The saver's display cost against the floor, full screen in Xvfb at 1920 x 1080: several interleaved
# rounds of each, medians printed side by side with the ratio saver / floor.
# Usage: bench/display/run.sh [build dir] [rounds] [measure s]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-3}
measure=${3:-20}
warmup=3
cmake --build "$build" --target saver-display-bench floor-program >/dev/null

Xvfb :93 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display :93 >/dev/null 2>&1 && break; sleep 0.1; done

results=$(mktemp -d)
for round in $(seq "$rounds"); do
    DISPLAY=:93 XDG_CONFIG_HOME=$results/config XDG_CONFIG_DIRS=$results/xdg \
        "$build/bench/display/saver-display-bench" "$warmup" "$measure" "$server" > "$results/saver.$round"
    DISPLAY=:93 "$build/bench/display/floor-program" "$warmup" "$measure" "$server" > "$results/floor.$round"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
figure() { cat "$results"/$1.* | awk -v k="$2" '$1 == k { print $2 }' | median; }

printf '%-24s %10s %10s\n' figure saver floor
for key in saver_cpu_percent server_cpu_percent; do
    printf '%-24s %10s %10s\n' "$key" "$(figure saver $key)" "$(figure floor $key)"
done
saver_total=$(awk -v a="$(figure saver saver_cpu_percent)" -v b="$(figure saver server_cpu_percent)" 'BEGIN { print a + b }')
floor_total=$(awk -v a="$(figure floor saver_cpu_percent)" -v b="$(figure floor server_cpu_percent)" 'BEGIN { print a + b }')
printf '%-24s %10s %10s\n' "program+server_percent" "$saver_total" "$floor_total"
printf '%-24s %10s\n' "ratio_saver_to_floor" "$(awk -v a="$saver_total" -v b="$floor_total" 'BEGIN { printf "%.2f", a / b }')"
for key in count_ticks_per_s move_ticks_per_s cell_repaints_per_s cell_changes_per_s peak_rss_kib first_frame_ms; do
    printf '%-24s %10s\n' "$key" "$(figure saver $key)"
done
rm -rf "$results"
