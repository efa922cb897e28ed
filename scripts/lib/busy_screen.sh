# A busy desktop on the X display $DISPLAY, for benchmarks that need a real screen to capture:
# a photo-like wallpaper, terminals full of anti-aliased coloured text, pictures and an X logo,
# all of it still, so that two captures of the screen give the same pixels. Source this file.
#   vistrel_busy_screen WIDTH HEIGHT WORKDIR   fills the screen (returns once it is drawn)
#   vistrel_busy_screen_stop                   closes everything it opened
VISTREL_BUSY_PIDS=()

vistrel_busy_screen() {
    local width="$1" height="$2" work="$3"
    local convert=/usr/bin/convert display=/usr/bin/display
    mkdir -p "$work"
    # The wallpaper: a plasma fractal, smooth colours with grain like a photograph.
    "$convert" -size "${width}x${height}" -seed 7 plasma:fractal -blur 0x3 "$work/wallpaper.png" || return 1
    # (display exits non-zero after setting the root background.)
    "$display" -window root "$work/wallpaper.png" </dev/null >/dev/null 2>&1 || true
    "$convert" -size 900x600 -seed 11 plasma:red-blue "$work/photo.png" || return 1
    "$convert" logo: -resize 600x450 "$work/logo.png" || return 1
    # Text the terminals print: the same every run.
    local text="$work/text.txt"
    { for f in /usr/include/stdio.h /usr/include/stdlib.h /usr/include/string.h; do cat "$f"; done; } >"$text"
    local columns=$((width / 7 / 4)) rows=$((height / 15 / 3))
    local x y i=0
    for y in 0 $((height / 2)); do
        for x in 0 $((width / 3)) $((2 * width / 3)); do
            local colour=$((31 + i % 6))
            xterm -fa "DejaVu Sans Mono" -fs 9 -geometry "${columns}x${rows}+$((x + 10))+$((y + 10))" \
                -bg "#fdfdf6" -fg "#202020" -title "busy-$i" \
                -e bash -c "printf '\\033[${colour}m'; tail -n $((rows - 1)) '$text' | cut -c1-$columns; printf '\\033[0m'; exec sleep infinity" \
                </dev/null >/dev/null 2>&1 &
            VISTREL_BUSY_PIDS+=($!)
            i=$((i + 1))
        done
    done
    "$display" -geometry "+$((width / 6))+$((height / 4))" -title busy-photo "$work/photo.png" </dev/null >/dev/null 2>&1 &
    VISTREL_BUSY_PIDS+=($!)
    "$display" -geometry "+$((width * 3 / 5))+$((height * 3 / 5))" -title busy-logo "$work/logo.png" </dev/null >/dev/null 2>&1 &
    VISTREL_BUSY_PIDS+=($!)
    xlogo -geometry "300x300+$((width - 340))+$((height / 3))" </dev/null >/dev/null 2>&1 &
    VISTREL_BUSY_PIDS+=($!)
    # Drawn when every window is mapped and the terminals had time to print.
    local title
    for title in busy-0 busy-5 busy-photo busy-logo; do
        for _ in $(seq 1 100); do
            xdotool search --name "^$title\$" >/dev/null 2>&1 && break
            sleep 0.1
        done
    done
    sleep 2
}

vistrel_busy_screen_stop() {
    local pid
    for pid in "${VISTREL_BUSY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${VISTREL_BUSY_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    VISTREL_BUSY_PIDS=()
}
