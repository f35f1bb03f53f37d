# Sourced by the display benchmarks. start_xvfb: a private Xvfb at 1920 x 1080 with a black root window, so
# that an observer sees nothing but what the program draws; sets $display and $server (its pid) and stops it
# when the script exits.
start_xvfb() {
    local number=93
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
    display=:$number
    Xvfb "$display" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 &
    server=$!
    trap 'kill $server 2>/dev/null || true' EXIT
    for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
}
