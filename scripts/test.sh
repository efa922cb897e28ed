#!/bin/bash
# Builds Vistrel and passes every test: the portable units natively under AddressSanitizer
# and UBSan (and their fuzz targets), the Windows test executables under Wine, and the
# end-to-end tests that drive the real Vistrel.exe. Exit code 0 only when everything passed.
#
# The Wine tests run side by side in test slots (scripts/lib/common.sh, vistrel_start_slots):
# each slot has its own Xvfb, its own copy of the prepared Wine prefix with its own
# wineserver, HOME, small volume and, when run as root, a private cupsd with a CUPS-PDF
# printer. One ctest run schedules everything: the native tests and fuzz targets, each Windows
# test executable and each end-to-end test (one ctest test per GoogleTest test, so new tests
# are spread over the slots by themselves), giving every Wine test a slot of its own.
# VISTREL_TEST_SLOTS sets the number of slots (default: half the processors, at most 8),
# VISTREL_BUILD_JOBS the compile jobs of each build (default: the number of processors).
# Everything started here is stopped on every way out.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

trap vistrel_cleanup EXIT
trap 'exit 130' INT TERM

began=$SECONDS
vistrel_install_deps || { vistrel_log "installing the tools failed"; exit 1; }
mkdir -p "$VISTREL_BUILD"
export VISTREL_BUILD
jobs="$(nproc)"
# Compile jobs of each of the two builds (they run at the same time).
build_jobs="${VISTREL_BUILD_JOBS:-$jobs}"

# The Wine prefix is made while the programs build: it needs nothing of the build, only Wine
# and a display. The prefix's shell folders (My Pictures, Desktop ...) link into HOME: a home
# of the test run's own keeps the tests' files out of the real one.
vistrel_start_xvfb 1600x1200x24 || exit 1
export HOME="$VISTREL_BUILD/test-home"; mkdir -p "$HOME"
prefix="$VISTREL_BUILD/wineprefix"
# Recorded before it starts, so that an interrupted preparation's wineserver is stopped too.
VISTREL_WINESERVER_PREFIXES+=("$prefix")
vistrel_start_group bash -c 'source "$1" && vistrel_prepare_prefix "$2"' prepare \
    "$VISTREL_ROOT/scripts/lib/common.sh" "$prefix" >"$VISTREL_BUILD/prefix.log" 2>&1
prefix_job=$VISTREL_GROUP_PID

# Both builds at once: each has stretches (configuring, linking) where it uses few processors.
vistrel_log "building the Windows program and tests, and the portable units natively (ASan, UBSan)"
cmake -S "$VISTREL_ROOT" -B "$VISTREL_BUILD/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$VISTREL_ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null || exit 1
cmake -S "$VISTREL_ROOT" -B "$VISTREL_BUILD/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVISTREL_WIN_BUILD_DIR="$VISTREL_BUILD/win" \
    -DVISTREL_FUZZ_SECONDS="${VISTREL_FUZZ_SECONDS:-60}" >/dev/null || exit 1
vistrel_start_group cmake --build "$VISTREL_BUILD/win" -j "$build_jobs" >"$VISTREL_BUILD/build-win.log" 2>&1
win_job=$VISTREL_GROUP_PID
vistrel_start_group cmake --build "$VISTREL_BUILD/native" -j "$build_jobs" >"$VISTREL_BUILD/build-native.log" 2>&1
native_job=$VISTREL_GROUP_PID
built=1
for job in win native; do
    pid_var="${job}_job"
    if ! vistrel_wait_group "${!pid_var}"; then
        vistrel_log "the $job build FAILED:"
        # Without ninja's progress lines, which are one per file.
        grep -Ev '^\[[0-9]+/[0-9]+\] ' "$VISTREL_BUILD/build-$job.log" >&2
        built=0
    fi
done
[ $built -eq 1 ] || exit 1
vistrel_log "built in $((SECONDS - began)) s"

if ! vistrel_wait_group "$prefix_job"; then
    vistrel_log "preparing the Wine prefix failed:"; cat "$VISTREL_BUILD/prefix.log" >&2; exit 1
fi
vistrel_prepare_prefix "$prefix"  # ready: only sets WINEPREFIX and the other Wine variables

slots="$(vistrel_slot_count)"
vistrel_start_slots "$slots" "$prefix" "$HOME" || exit 1
# The first Windows program in a prefix starts Wine's services and the desktop's explorer,
# which take the foreground and restack windows while they come up: done here for every slot,
# so that no test shares its first seconds with them.
warmups=()
for ((i = 0; i < slots; i++)); do
    (source "$VISTREL_SLOTS_DIR/$i/env" &&
        timeout 60 wine "$VISTREL_BUILD/win/vtool.exe" foreground </dev/null >/dev/null 2>&1) &
    warmups+=("$!")
done
for pid in "${warmups[@]}"; do wait "$pid"; done
# Each end-to-end test process makes its folders under here with its process id in the name.
export VISTREL_TEST_TMP="$VISTREL_BUILD/test-tmp"
rm -rf "$VISTREL_TEST_TMP"; mkdir -p "$VISTREL_TEST_TMP"

# One ctest test per end-to-end test, listed from the driver itself. A filter that matches no
# test (a name this list got wrong) fails instead of passing empty.
e2e_dir="$VISTREL_BUILD/e2e"
rm -rf "$e2e_dir"; mkdir -p "$e2e_dir"
e2e_names="$("$VISTREL_BUILD/native/e2e_tests" --gtest_list_tests | awk '
    /^Running main/ { next }
    /^[^ ]/ { suite = $1; next }
    /^  / { if (suite !~ /DISABLED_/ && $1 !~ /DISABLED_/) print suite $1 }')" || {
    vistrel_log "cannot list the end-to-end tests"; exit 1; }
[ -n "$e2e_names" ] || { vistrel_log "the end-to-end driver lists no tests"; exit 1; }
while IFS= read -r name; do
    [ -n "$name" ] || continue
    printf 'add_test([=[e2e.%s]=] "%s" "%s" "--gtest_filter=%s")\n' "$name" \
        "$VISTREL_ROOT/scripts/slot-run" "$VISTREL_BUILD/native/e2e_tests" "$name"
    printf 'set_tests_properties([=[e2e.%s]=] PROPERTIES RESOURCE_GROUPS "wine:1" PROCESSORS 2 TIMEOUT 900 FAIL_REGULAR_EXPRESSION "Running 0 tests")\n' "$name"
done <<<"$e2e_names" >"$e2e_dir/CTestTestfile.cmake"

all_dir="$VISTREL_BUILD/all-tests"
mkdir -p "$all_dir"
printf 'subdirs("%s")\n' "$VISTREL_BUILD/win" "$VISTREL_BUILD/native" "$e2e_dir" >"$all_dir/CTestTestfile.cmake"

vistrel_log "running the native tests and fuzz targets, the Windows tests and $(grep -c '^add_test' "$e2e_dir/CTestTestfile.cmake") end-to-end tests, $slots Wine tests at a time"
tests_began=$SECONDS
status=0
# '^e2e$' is the native build's single test of all end-to-end tests in one process, for runs by
# hand; here they run one by one.
vistrel_run_group ctest --test-dir "$all_dir" --output-on-failure -j "$jobs" \
    --resource-spec-file "$VISTREL_SLOTS_DIR/resources.json" -E '^e2e$' || status=1
vistrel_log "tests took $((SECONDS - tests_began)) s, $((SECONDS - began)) s in all"

if [ $status -eq 0 ]; then vistrel_log "all tests passed"; else vistrel_log "some tests FAILED"; fi
exit $status
