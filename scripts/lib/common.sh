# Shared shell functions of the build, run and test commands. Source this file.
# Everything a command starts is recorded and stopped again by vistrel_cleanup.

VISTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VISTREL_BUILD="${VISTREL_BUILD:-$VISTREL_ROOT/build}"
# What was started, one entry per instance (the test command runs one set per test slot).
VISTREL_XVFB_PIDS=()
VISTREL_WINESERVER_PREFIXES=()
VISTREL_MOUNTED_VOLUMES=()
VISTREL_CUPSD_PIDS=()
VISTREL_CUPS_PDF_CONFS=()
# Process groups of commands run with vistrel_run_group (ctest and all the tests below it).
VISTREL_GROUPS=()

vistrel_log() { printf '[vistrel] %s\n' "$*" >&2; }

# Installs the Debian packages whose commands or files are missing.
vistrel_install_deps() {
    local missing=()
    local check
    # "command-or-path package" pairs
    while read -r check package; do
        [ -z "$check" ] && continue
        if [[ "$check" == /* ]]; then [ -e "$check" ] && continue
        else command -v "$check" >/dev/null 2>&1 && continue
        fi
        missing+=("$package")
    done <<'LIST'
cmake cmake
ninja ninja-build
g++ g++
clang++ clang
/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a libclang-rt-14-dev
x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
x86_64-w64-mingw32-gcc-posix gcc-mingw-w64-x86-64-posix
x86_64-w64-mingw32-windres binutils-mingw-w64-x86-64
/usr/src/googletest/googletest/src/gtest-all.cc googletest
/usr/include/benchmark/benchmark.h libbenchmark-dev
/usr/lib/wine/wine64 wine64
wine wine
Xvfb xvfb
xdotool xdotool
/usr/include/X11/Xlib.h libx11-dev
xwininfo x11-utils
xwd x11-apps
/usr/bin/convert imagemagick
pngcheck pngcheck
/usr/include/zlib.h zlib1g-dev
/usr/x86_64-w64-mingw32/lib/libz.a libz-mingw-w64-dev
xclip xclip
/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf fonts-liberation
/usr/share/wine/fonts/marlett.ttf fonts-wine
python3 python3
/usr/sbin/cupsd cups
/usr/lib/cups/backend/cups-pdf printer-driver-cups-pdf
pdftoppm poppler-utils
LIST
    if [ ${#missing[@]} -gt 0 ]; then
        vistrel_log "installing: ${missing[*]}"
        if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=""; fi
        $SUDO apt-get update -qq >/dev/null
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

vistrel_build_windows() {
    local type="${1:-Release}"
    cmake -S "$VISTREL_ROOT" -B "$VISTREL_BUILD/win" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
        -DCMAKE_TOOLCHAIN_FILE="$VISTREL_ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
    cmake --build "$VISTREL_BUILD/win"
}

# A display number whose lock file and socket are both free.
vistrel_free_display() {
    local n
    for n in $(seq 70 199); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then echo "$n"; return 0; fi
    done
    return 1
}

# Starts an Xvfb and exports DISPLAY. SIZE defaults to 1600x1200x24, LOG to build/xvfb.log.
vistrel_start_xvfb() {
    local size="${1:-1600x1200x24}"
    local log="${2:-$VISTREL_BUILD/xvfb.log}"
    local n attempt pid i
    # Another command may take the display found free before this Xvfb has locked it: then
    # this one ends at once, and the next free number is tried.
    for attempt in 1 2 3 4 5; do
        n="$(vistrel_free_display)" || { vistrel_log "no free display"; return 1; }
        Xvfb ":$n" -screen 0 "$size" -nolisten tcp -ac </dev/null >"$log" 2>&1 &
        pid=$!
        VISTREL_XVFB_PIDS+=("$pid")
        for i in $(seq 1 100); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
            export DISPLAY=":$n"
            vistrel_log "Xvfb on $DISPLAY (pid $pid)"
            return 0
        fi
        wait "$pid" 2>/dev/null
    done
    vistrel_log "Xvfb did not start (see $log)"
    return 1
}

# A Wine prefix with the crash debugger off (a crash ends the process at once with code 5
# instead of hanging in winedbg) and metric-compatible fonts under the usual Windows names.
vistrel_prepare_prefix() {
    export WINEPREFIX="$1"
    export WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win64
    if [ -f "$WINEPREFIX/.vistrel-ready" ]; then return 0; fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout 120 wineboot -i </dev/null >"$WINEPREFIX.boot.log" 2>&1 || true
    timeout 60 wineserver -w || true
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    # Marlett draws the window frames' caption buttons; the text fonts stay the Liberation
    # replacements below.
    ln -sf /usr/share/wine/fonts/marlett.ttf "$fonts/" 2>/dev/null || true
    ln -sf /usr/share/fonts/truetype/liberation/*.ttf "$fonts/" 2>/dev/null || true
    local reg="$WINEPREFIX/vistrel-setup.reg"
    cat >"$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="0"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Microsoft Sans Serif"="Liberation Sans"
"MS Shell Dlg"="Liberation Sans"
"MS Shell Dlg 2"="Liberation Sans"
"Tahoma"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
    timeout 60 wine regedit /S "$reg" </dev/null >/dev/null 2>&1 || true
    timeout 60 wineserver -w || true
    touch "$WINEPREFIX/.vistrel-ready"
}

# A persistent wineserver makes each later Wine start take a fraction of a second.
vistrel_start_wineserver() {
    VISTREL_WINESERVER_PREFIXES+=("$WINEPREFIX")
    wineserver -p </dev/null >/dev/null 2>&1 || true
}

# The wineservers running for the prefix PREFIX (a server keeps the environment it was started
# with), one process id a line.
vistrel_wineserver_pids() {
    local pid
    for pid in $(pgrep -x 'wineserver(64)?' 2>/dev/null); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$1" && echo "$pid"
    done
}

# Stops the wineservers of the prefixes given, and with them every Wine process they serve:
# "wineserver -k" first, and the servers that outlive it are killed.
vistrel_stop_wineservers() {
    local prefix pid killers=()
    for prefix in "$@"; do
        WINEPREFIX="$prefix" timeout 20 wineserver -k >/dev/null 2>&1 &
        killers+=("$!")
    done
    for pid in "${killers[@]}"; do wait "$pid" 2>/dev/null; done
    for prefix in "$@"; do
        for pid in $(vistrel_wineserver_pids "$prefix"); do kill -KILL "$pid" 2>/dev/null; done
    done
}

# A volume of a few KB for the full-volume tests, exported as VISTREL_SMALL_VOLUME; DIR
# defaults to build/small-volume. Only root can mount it; without it those tests skip and say
# why.
vistrel_mount_small_volume() {
    local dir="${1:-$VISTREL_BUILD/small-volume}"
    unset VISTREL_SMALL_VOLUME
    if [ "$(id -u)" -ne 0 ]; then
        vistrel_log "not root: no small volume, the full-volume tests will be skipped"
        return 0
    fi
    mkdir -p "$dir"
    if mountpoint -q "$dir"; then umount "$dir" 2>/dev/null || true; fi
    if mount -t tmpfs -o size=32k,mode=0755 vistrel-small-volume "$dir" 2>/dev/null; then
        VISTREL_MOUNTED_VOLUMES+=("$dir")
        export VISTREL_SMALL_VOLUME="$dir"
        vistrel_log "small volume of 32 KB on $dir"
    else
        vistrel_log "cannot mount a tmpfs: the full-volume tests will be skipped"
    fi
}

# A printer for the print tests: a private cupsd (configuration, spool, socket and logs under
# build/cups) with one CUPS-PDF queue "PDF" as its default printer, reached through CUPS_SERVER.
# Printed jobs become PDF files in VISTREL_PDF_DIR, named after their job number and title.
# CUPS-PDF reads its instance configuration only from /etc/cups, so that one file lives there
# for as long as this cupsd runs. ROOT defaults to build/cups. Returns 1 (and sets nothing)
# when no printer can be had here; the print tests then skip.
vistrel_start_cups() {
    local root="${1:-$VISTREL_BUILD/cups}"
    if [ "$(id -u)" -ne 0 ]; then
        vistrel_log "not root: cupsd cannot run the CUPS-PDF backend, the printing tests are skipped"
        return 1
    fi
    # cupsd and lpadmin live in sbin, which a plain user's PATH may lack.
    local cupsd lpadmin
    cupsd="$(command -v cupsd || echo /usr/sbin/cupsd)"
    lpadmin="$(command -v lpadmin || echo /usr/sbin/lpadmin)"
    if [ ! -x "$cupsd" ] || [ ! -x "$lpadmin" ] || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
        vistrel_log "cups or printer-driver-cups-pdf missing, the printing tests are skipped"
        return 1
    fi
    local ppd
    ppd="$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/CUPS-PDF*.ppd 2>/dev/null | head -n 1)"
    [ -n "$ppd" ] || { vistrel_log "no CUPS-PDF PPD, the printing tests are skipped"; return 1; }
    local socket="$root/cups.sock"
    # A Unix socket path must fit into 108 bytes.
    if [ ${#socket} -gt 100 ]; then
        vistrel_log "build folder too deep for a cupsd socket ($socket), the printing tests are skipped"
        return 1
    fi
    rm -rf "$root"
    mkdir -p "$root/etc/ppd" "$root/spool" "$root/tmp" "$root/cache" "$root/state" "$root/log" "$root/pdf" \
        "$root/pdf-spool"
    # The filters run as lp and need a temporary folder they can write to.
    chmod 1777 "$root/tmp"
    local instance="vistrel-$$-${#VISTREL_CUPSD_PIDS[@]}"
    cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/tmp
CacheDir $root/cache
StateDir $root/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
SystemGroup root
FileDevice No
CONF
    cat >"$root/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
    local pdfconf="/etc/cups/cups-pdf-$instance.conf"
    VISTREL_CUPS_PDF_CONFS+=("$pdfconf")
    cat >"$pdfconf" <<CONF
Out $root/pdf
AnonDirName $root/pdf
Spool $root/pdf-spool
Log $root/log
GSTmp $root/tmp
UserUMask 0022
Grp root
Label 1
CONF
    "$cupsd" -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" </dev/null >"$root/log/cupsd.out" 2>&1 &
    local pid=$!
    VISTREL_CUPSD_PIDS+=("$pid")
    local i
    for i in $(seq 1 100); do
        [ -S "$socket" ] && break
        sleep 0.05
    done
    if ! "$lpadmin" -h "$socket" -p PDF -E -v "cups-pdf:/$instance" -P "$ppd" -o printer-is-shared=false \
            >"$root/log/lpadmin.out" 2>&1 || ! "$lpadmin" -h "$socket" -d PDF >>"$root/log/lpadmin.out" 2>&1; then
        vistrel_log "the CUPS-PDF queue could not be set up (see $root/log), the printing tests are skipped"
        return 1
    fi
    export CUPS_SERVER="$socket"
    export VISTREL_PDF_DIR="$root/pdf"
    vistrel_log "cupsd on $socket (pid $pid), PDFs in $VISTREL_PDF_DIR"
}

vistrel_stop_cups() {
    local pid conf
    for pid in "${VISTREL_CUPSD_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    VISTREL_CUPSD_PIDS=()
    for conf in "${VISTREL_CUPS_PDF_CONFS[@]}"; do rm -f "$conf"; done
    VISTREL_CUPS_PDF_CONFS=()
}

# Starts a command in the background in a process group of its own, recorded for
# vistrel_cleanup (which ends the whole group: ctest, say, with every test below it). Sets
# VISTREL_GROUP_PID; wait for it with vistrel_wait_group.
vistrel_start_group() {
    setsid "$@" &
    VISTREL_GROUP_PID=$!
    VISTREL_GROUPS+=("$VISTREL_GROUP_PID")
}

# Waits for a command of vistrel_start_group and returns its exit code. Waiting in the
# background lets the script handle a signal at once instead of after the command ends.
vistrel_wait_group() {
    local pid="$1" rc=0 kept=() g
    wait "$pid" || rc=$?
    # A signal interrupts the wait (code above 128) with the command still running.
    if [ $rc -gt 128 ] && kill -0 "$pid" 2>/dev/null; then return $rc; fi
    for g in "${VISTREL_GROUPS[@]}"; do [ "$g" = "$pid" ] || kept+=("$g"); done
    VISTREL_GROUPS=("${kept[@]}")
    return $rc
}

# vistrel_start_group and vistrel_wait_group in one.
vistrel_run_group() {
    vistrel_start_group "$@"
    vistrel_wait_group "$VISTREL_GROUP_PID"
}

# Test slots, for running Wine tests side by side. Each slot has what one Wine test may change
# for the others: its own Xvfb (X clipboard, focus and foreground), a copy of the prepared Wine
# prefix with its own wineserver (global hotkeys, window stations, the prefix's files and
# registry), its own HOME (the prefix's My Pictures, Desktop ... point there), small volume and
# cupsd with its PDF folder. build/slots/N/env holds a slot's variables; ctest hands each Wine
# test one slot (resource "wine" in build/slots/resources.json) and scripts/lib/slot-env.sh,
# run by the test's command, takes that slot's variables.

# How many slots: VISTREL_TEST_SLOTS, else half the processors (at least 1, at most 8).
vistrel_slot_count() {
    if [ -n "${VISTREL_TEST_SLOTS:-}" ]; then echo "$VISTREL_TEST_SLOTS"; return 0; fi
    local n=$(( $(nproc) / 2 ))
    [ "$n" -lt 1 ] && n=1
    [ "$n" -gt 8 ] && n=8
    echo "$n"
}

# vistrel_start_slots COUNT PREFIX HOME: COUNT slots from the prepared PREFIX, whose shell
# folders link into HOME. Exports VISTREL_SLOTS_DIR and leaves the caller's own DISPLAY,
# WINEPREFIX and HOME as they were.
vistrel_start_slots() {
    local count="$1" base="$2" basehome="$3"
    local dir="$VISTREL_BUILD/slots"
    local i slot link target
    # What a killed run left behind: its wineservers (they would serve on, for a prefix that is
    # no longer there) and mounted volumes (they would survive the removal below).
    local old=()
    for slot in "$dir"/*/wineprefix; do [ -d "$slot" ] && old+=("$slot"); done
    [ ${#old[@]} -eq 0 ] || vistrel_stop_wineservers "${old[@]}"
    for slot in "$dir"/*/small-volume; do
        if mountpoint -q "$slot" 2>/dev/null; then umount "$slot" 2>/dev/null || umount -l "$slot" 2>/dev/null; fi
    done
    rm -rf "$dir"
    mkdir -p "$dir"
    local copies=()
    for ((i = 0; i < count; i++)); do
        mkdir -p "$dir/$i/home"
        cp -a "$base" "$dir/$i/wineprefix" &
        copies+=("$!")
    done
    local failed=0
    for i in "${copies[@]}"; do wait "$i" || failed=1; done
    [ $failed -eq 0 ] || { vistrel_log "copying the Wine prefix failed"; return 1; }

    local saved_display="${DISPLAY-}" saved_prefix="${WINEPREFIX-}" saved_home="${HOME-}"
    local saved_cups="${CUPS_SERVER-}" saved_pdf="${VISTREL_PDF_DIR-}" saved_volume="${VISTREL_SMALL_VOLUME-}"
    local json='{"version": {"major": 1, "minor": 0}, "local": [{"wine": ['
    for ((i = 0; i < count; i++)); do
        slot="$dir/$i"
        export HOME="$slot/home"
        # The shell folders are symbolic links to the HOME the prefix was made with.
        while IFS= read -r -d '' link; do
            target="$(readlink "$link")"
            case "$target" in
                "$basehome" | "$basehome"/*) ln -sfn "$HOME${target#"$basehome"}" "$link" ;;
            esac
        done < <(find "$slot/wineprefix/drive_c/users" -type l -print0)
        vistrel_start_xvfb 1600x1200x24 "$slot/xvfb.log" || return 1
        export WINEPREFIX="$slot/wineprefix"
        vistrel_start_wineserver
        unset CUPS_SERVER VISTREL_PDF_DIR VISTREL_SMALL_VOLUME
        # Why there is no printer or small volume is said once, for the first slot.
        if [ "$i" -eq 0 ]; then
            vistrel_start_cups "$slot/cups" >/dev/null || true
            vistrel_mount_small_volume "$slot/small-volume" >/dev/null
        else
            vistrel_start_cups "$slot/cups" >/dev/null 2>&1 || true
            vistrel_mount_small_volume "$slot/small-volume" >/dev/null 2>&1
        fi
        {
            printf 'export DISPLAY=%q WINEPREFIX=%q HOME=%q\n' "$DISPLAY" "$WINEPREFIX" "$HOME"
            if [ -n "${CUPS_SERVER:-}" ]; then
                printf 'export CUPS_SERVER=%q VISTREL_PDF_DIR=%q\n' "$CUPS_SERVER" "$VISTREL_PDF_DIR"
            else
                printf 'unset CUPS_SERVER VISTREL_PDF_DIR\n'
            fi
            if [ -n "${VISTREL_SMALL_VOLUME:-}" ]; then
                printf 'export VISTREL_SMALL_VOLUME=%q\n' "$VISTREL_SMALL_VOLUME"
            else
                printf 'unset VISTREL_SMALL_VOLUME\n'
            fi
        } >"$slot/env"
        vistrel_log "test slot $i: display $DISPLAY, printer: $([ -n "${CUPS_SERVER:-}" ] && echo yes || echo no), small volume: $([ -n "${VISTREL_SMALL_VOLUME:-}" ] && echo yes || echo no)"
        [ "$i" -gt 0 ] && json+=', '
        json+="{\"id\": \"$i\", \"slots\": 1}"
    done
    json+=']}]}'
    printf '%s\n' "$json" >"$dir/resources.json"
    export DISPLAY="$saved_display" WINEPREFIX="$saved_prefix" HOME="$saved_home"
    [ -z "$saved_display" ] && unset DISPLAY
    [ -z "$saved_prefix" ] && unset WINEPREFIX
    if [ -n "$saved_cups" ]; then export CUPS_SERVER="$saved_cups" VISTREL_PDF_DIR="$saved_pdf"; else unset CUPS_SERVER VISTREL_PDF_DIR; fi
    if [ -n "$saved_volume" ]; then export VISTREL_SMALL_VOLUME="$saved_volume"; else unset VISTREL_SMALL_VOLUME; fi
    export VISTREL_SLOTS_DIR="$dir"
}

vistrel_cleanup() {
    local pgid pid dir
    for pgid in "${VISTREL_GROUPS[@]}"; do
        kill -TERM -- "-$pgid" 2>/dev/null || true
    done
    for pgid in "${VISTREL_GROUPS[@]}"; do
        for _ in $(seq 1 50); do kill -0 -- "-$pgid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL -- "-$pgid" 2>/dev/null || true
    done
    VISTREL_GROUPS=()
    vistrel_stop_cups
    vistrel_stop_wineservers "${VISTREL_WINESERVER_PREFIXES[@]}"
    VISTREL_WINESERVER_PREFIXES=()
    for pid in "${VISTREL_XVFB_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    VISTREL_XVFB_PIDS=()
    for dir in "${VISTREL_MOUNTED_VOLUMES[@]}"; do
        umount "$dir" 2>/dev/null || umount -l "$dir" 2>/dev/null || true
    done
    VISTREL_MOUNTED_VOLUMES=()
}
