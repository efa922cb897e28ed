#!/bin/bash
# Builds Vistrel and starts it under Wine with the arguments given, on the current display;
# without a display it starts a private Xvfb screen (and stops it again when Vistrel ends).
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

trap vistrel_cleanup EXIT
vistrel_install_deps || { vistrel_log "installing the tools failed"; exit 1; }
mkdir -p "$VISTREL_BUILD"
vistrel_build_windows Release || exit 1

if [ -z "${DISPLAY:-}" ]; then vistrel_start_xvfb 1600x1200x24 || exit 1; fi
vistrel_prepare_prefix "${WINEPREFIX:-$VISTREL_BUILD/run-prefix}"

# A program folder of its own, so that Vistrel.ini and lang\ sit beside the exe.
program_dir="$VISTREL_BUILD/program"
mkdir -p "$program_dir"
cp "$VISTREL_BUILD/win/Vistrel.exe" "$program_dir/"
vistrel_log "starting $program_dir/Vistrel.exe $*"
wine "$program_dir/Vistrel.exe" "$@" </dev/null
rc=$?
timeout 30 wineserver -w || true
exit $rc
