#!/bin/bash
# The endurance run, outside the test command because it takes a quarter of an hour: 500
# captures through the forwarded command line and 200 through the Print Screen hotkey, each
# saved automatically, with the resource figures printed. Counts can be changed with
# VISTREL_ENDURANCE_FORWARDED and VISTREL_ENDURANCE_HOTKEY.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

trap vistrel_cleanup EXIT
trap 'exit 130' INT TERM

vistrel_install_deps || exit 1
mkdir -p "$VISTREL_BUILD"
vistrel_build_windows Release || exit 1
cmake -S "$VISTREL_ROOT" -B "$VISTREL_BUILD/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVISTREL_WIN_BUILD_DIR="$VISTREL_BUILD/win" >/dev/null || exit 1
cmake --build "$VISTREL_BUILD/native" --target e2e_tests || exit 1

vistrel_start_xvfb 1600x1200x24 || exit 1
export HOME="$VISTREL_BUILD/endurance-home"; mkdir -p "$HOME"
vistrel_prepare_prefix "$VISTREL_BUILD/wineprefix-endurance"
vistrel_start_wineserver
export VISTREL_TEST_TMP="$VISTREL_BUILD/endurance-tmp"
rm -rf "$VISTREL_TEST_TMP"; mkdir -p "$VISTREL_TEST_TMP"
VISTREL_ENDURANCE=1 "$VISTREL_BUILD/native/e2e_tests" --gtest_filter='Endurance.*'
