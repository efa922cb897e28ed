#!/bin/bash
# Builds Vistrel and passes every test: the portable units natively under AddressSanitizer
# and UBSan (and their fuzz targets), the Windows test executables under Wine, and the
# end-to-end tests that drive the real Vistrel.exe. Starts its own Xvfb, Wine prefix and the
# printing tests' cupsd, and stops them on every way out. Exit code 0 only when everything
# passed.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

trap vistrel_cleanup EXIT
trap 'exit 130' INT TERM

vistrel_install_deps || { vistrel_log "installing the tools failed"; exit 1; }
mkdir -p "$VISTREL_BUILD"
jobs="$(nproc)"

vistrel_log "building the Windows program and tests"
vistrel_build_windows Release || exit 1

vistrel_log "building the portable units natively (ASan, UBSan)"
cmake -S "$VISTREL_ROOT" -B "$VISTREL_BUILD/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVISTREL_WIN_BUILD_DIR="$VISTREL_BUILD/win" \
    -DVISTREL_FUZZ_SECONDS="${VISTREL_FUZZ_SECONDS:-60}" >/dev/null || exit 1
cmake --build "$VISTREL_BUILD/native" -j "$jobs" || exit 1

vistrel_start_xvfb 1600x1200x24 || exit 1
# The prefix's shell folders (My Pictures, Desktop ...) link into HOME: a home of the test run's
# own keeps the tests' files out of the real one.
export HOME="$VISTREL_BUILD/test-home"; mkdir -p "$HOME"
vistrel_prepare_prefix "$VISTREL_BUILD/wineprefix"
vistrel_start_wineserver
# A real printer for the printing tests (skipped, with a message, where cupsd cannot run).
vistrel_start_cups || true
export VISTREL_TEST_TMP="$VISTREL_BUILD/test-tmp"
rm -rf "$VISTREL_TEST_TMP"; mkdir -p "$VISTREL_TEST_TMP"
vistrel_mount_small_volume

status=0
vistrel_log "running the native tests and fuzz targets"
ctest --test-dir "$VISTREL_BUILD/native" --output-on-failure -j "$jobs" -E '^e2e$' || status=1
vistrel_log "running the Windows tests under Wine"
ctest --test-dir "$VISTREL_BUILD/win" --output-on-failure || status=1
vistrel_log "running the end-to-end tests"
ctest --test-dir "$VISTREL_BUILD/native" --output-on-failure -R '^e2e$' || status=1

if [ $status -eq 0 ]; then vistrel_log "all tests passed"; else vistrel_log "some tests FAILED"; fi
exit $status
