#!/bin/bash
# Builds the Windows program and runs the region selection's drawing timer under Wine on a
# private 3840 x 2160 X screen, once for each rubber-band shape: time and pixels per mouse move
# (crosshair; rubber band with the hint window; rubber band alone) against one full-screen
# BitBlt of the frozen copy, with the two bare crosshair-line inversions as the floor.
#   scripts/bench-selection.sh [MOVES]      (default 400)
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"
moves="${1:-400}"

trap vistrel_cleanup EXIT
trap 'exit 130' INT TERM

vistrel_install_deps || exit 1
mkdir -p "$VISTREL_BUILD"
vistrel_build_windows Release >/dev/null || exit 1
vistrel_start_xvfb 3840x2160x24 || exit 1
export HOME="$VISTREL_BUILD/bench-home"; mkdir -p "$HOME"
vistrel_prepare_prefix "$VISTREL_BUILD/wineprefix-bench"
vistrel_start_wineserver
for shape in 0 1 2; do
    "$VISTREL_ROOT/scripts/wine-run" 600 "$VISTREL_BUILD/win/region_overlay_timing_win.exe" "$moves" "$shape" || exit 1
done
