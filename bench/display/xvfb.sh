# Sourced by the display benchmarks. start_xvfb: a private Xvfb at 1920 x 1080 with a black root window, so
# that an observer sees nothing but what the program draws; sets $display and $server (its pid) and stops it
# when the script exits. With ZOREL_MONITORS=2 the screen is 3840 x 1080, split into two RandR monitors of
# 1920 x 1080 side by side, the left one the primary.
start_xvfb() {
    local monitors=${ZOREL_MONITORS:-1}
    local number=93
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
    display=:$number
    if [ "$monitors" = 2 ]; then
        # Without -noreset the monitors would vanish whenever the last client left.
        Xvfb "$display" -screen 0 3840x1080x24 -br +extension RANDR -noreset -nolisten tcp >/dev/null 2>&1 &
    else
        Xvfb "$display" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 &
    fi
    server=$!
    trap 'kill $server 2>/dev/null || true' EXIT
    for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
    if [ "$monitors" = 2 ]; then
        DISPLAY=$display xrandr --setmonitor '*A' 1920/508x1080/286+0+0 screen >/dev/null
        DISPLAY=$display xrandr --setmonitor B 1920/508x1080/286+1920+0 none >/dev/null
    fi
}
