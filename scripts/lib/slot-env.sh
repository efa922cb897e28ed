# Sourced by the commands ctest runs for the Wine tests (scripts/wine-run, scripts/slot-run).
# When the test command has set up test slots (VISTREL_SLOTS_DIR) and ctest gave this test one
# of them (resource "wine": CTEST_RESOURCE_GROUP_0_WINE="id:N,slots:1"), the test takes that
# slot's display, Wine prefix, HOME, printer and small volume. Otherwise the caller's
# environment stays as it is (a ctest run by hand on one display and prefix).
if [ -n "${VISTREL_SLOTS_DIR:-}" ] && [ -n "${CTEST_RESOURCE_GROUP_0_WINE:-}" ]; then
    vistrel_slot="${CTEST_RESOURCE_GROUP_0_WINE#id:}"
    vistrel_slot="${vistrel_slot%%,*}"
    if ! source "$VISTREL_SLOTS_DIR/$vistrel_slot/env"; then
        echo "test slot $vistrel_slot is missing ($VISTREL_SLOTS_DIR/$vistrel_slot/env)" >&2
        exit 1
    fi
    unset vistrel_slot
fi
