#!/bin/bash
# Builds Vistrel and starts it under Wine with the arguments given, on the current display.
# On a machine without a display it shows the main job done instead: a private Xvfb screen
# with Wine's virtual desktop and a framed sample window on it, one capture with the default
# settings and automatic saving into build/shots, a picture of the main window showing the
# preview of that capture, and the paths of both PNGs.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

trap vistrel_cleanup EXIT
vistrel_install_deps || { vistrel_log "installing the tools failed"; exit 1; }
mkdir -p "$VISTREL_BUILD"
vistrel_build_windows Release || exit 1

headless=0
if [ -z "${DISPLAY:-}" ]; then
    headless=1
    vistrel_start_xvfb 1600x1200x24 || exit 1
fi
vistrel_prepare_prefix "${WINEPREFIX:-$VISTREL_BUILD/run-prefix}"

# A program folder of its own, so that Vistrel.ini and lang\ sit beside the exe.
program_dir="$VISTREL_BUILD/program"
mkdir -p "$program_dir"
cp "$VISTREL_BUILD/win/Vistrel.exe" "$program_dir/"

if [ $headless -eq 0 ] || [ $# -gt 0 ]; then
    vistrel_log "starting $program_dir/Vistrel.exe $*"
    wine "$program_dir/Vistrel.exe" "$@" </dev/null
    rc=$?
    timeout 30 wineserver -w || true
    exit $rc
fi

# The demonstration: default settings plus automatic saving without a prompt into shots/.
shots="$VISTREL_BUILD/shots"
rm -rf "$shots"; mkdir -p "$shots"
windows_shots="Z:$(printf '%s' "$shots" | sed 's|/|\\|g')"
python3 - "$program_dir/Vistrel.ini" "$windows_shots" <<'PY'
import sys
text = "[General]\r\nVersion=300\r\nFlags=0x767D1000\r\nAutoDir=%s\r\n" % sys.argv[2]
open(sys.argv[1], "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
PY
vistrel_start_wineserver
# Everything runs on one virtual desktop, which draws window frames as a window manager would.
desktop="vistrel-run-$$"
on_desktop() { wine explorer "/desktop=$desktop,1600x1200" "$@" </dev/null; }
# Wine's helpers may keep a pipe open: vtool writes into a file, which is read afterwards.
vtool() {
    timeout 30 wine "$VISTREL_BUILD/win/vtool.exe" --desktop "$desktop" "$@" </dev/null >"$shots/vtool.out" 2>/dev/null
    local rc=$?
    tr -d '\r' <"$shots/vtool.out"
    return $rc
}
on_desktop "$VISTREL_BUILD/win/geometry_fixture.exe" framed 300 200 600 400 >/dev/null 2>&1 &
fixture=$!
vtool wait - "Geometry Framed" 10000 >/dev/null
on_desktop "$program_dir/Vistrel.exe" >"$VISTREL_BUILD/run.log" 2>&1 &
vistrel=$!
for _ in $(seq 1 300); do
    [ -s "$shots/sshot-1.png" ] && break
    sleep 0.1
done
# The main window comes back with the preview of the capture, rendered on the worker thread.
window_png="$shots/main-window.png"
main="$(vtool wait "#32770" "Vistrel Screenshot Studio v3.5" 10000)"
if [ -n "$main" ]; then
    for _ in $(seq 1 100); do
        case "$(vtool info "$main")" in "1 0 "*) break ;; esac
        sleep 0.1
    done
    sleep 1.5
    read -r _ _ left top right bottom <<<"$(vtool info "$main")"
    xwd -root -silent >"$shots/screen.xwd" &&
        convert "$shots/screen.xwd" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$window_png"
    rm -f "$shots/screen.xwd"
fi
rm -f "$shots/vtool.out"
timeout 30 wine explorer "/desktop=$desktop,1600x1200" "$program_dir/Vistrel.exe" /exit /wait </dev/null >/dev/null 2>&1
wait "$vistrel" 2>/dev/null
kill "$fixture" 2>/dev/null; wait "$fixture" 2>/dev/null
if [ -s "$shots/sshot-1.png" ]; then
    vistrel_log "captured the screen and saved it automatically:"
    echo "$shots/sshot-1.png"
    if [ -s "$window_png" ]; then
        vistrel_log "the main window with the preview of that capture:"
        echo "$window_png"
    else
        vistrel_log "no picture of the main window was taken (see $VISTREL_BUILD/run.log)"
    fi
    exit 0
fi
vistrel_log "no picture was written (see $VISTREL_BUILD/run.log)"
exit 1
