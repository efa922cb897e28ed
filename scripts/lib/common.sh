# Shared shell functions of the build, run and test commands. Source this file.
# Everything a command starts is recorded and stopped again by vistrel_cleanup.

VISTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VISTREL_BUILD="${VISTREL_BUILD:-$VISTREL_ROOT/build}"
VISTREL_XVFB_PID=""
VISTREL_STARTED_WINESERVER=""
VISTREL_MOUNTED_VOLUME=""
VISTREL_CUPSD_PID=""
VISTREL_CUPS_PDF_CONF=""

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

vistrel_start_xvfb() {
    local size="${1:-1600x1200x24}"
    local n
    n="$(vistrel_free_display)" || { vistrel_log "no free display"; return 1; }
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp -ac </dev/null >"$VISTREL_BUILD/xvfb.log" 2>&1 &
    VISTREL_XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.05
    done
    export DISPLAY=":$n"
    vistrel_log "Xvfb on $DISPLAY (pid $VISTREL_XVFB_PID)"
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
    wineserver -p </dev/null >/dev/null 2>&1 || true
    VISTREL_STARTED_WINESERVER="$WINEPREFIX"
}

# A volume of a few KB for the full-volume tests, exported as VISTREL_SMALL_VOLUME. Only root
# can mount it; without it those tests skip and say why.
vistrel_mount_small_volume() {
    local dir="$VISTREL_BUILD/small-volume"
    unset VISTREL_SMALL_VOLUME
    if [ "$(id -u)" -ne 0 ]; then
        vistrel_log "not root: no small volume, the full-volume tests will be skipped"
        return 0
    fi
    mkdir -p "$dir"
    if mountpoint -q "$dir"; then umount "$dir" 2>/dev/null || true; fi
    if mount -t tmpfs -o size=32k,mode=0755 vistrel-small-volume "$dir" 2>/dev/null; then
        VISTREL_MOUNTED_VOLUME="$dir"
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
# for as long as this cupsd runs. Returns 1 (and sets nothing) when no printer can be had here;
# the print tests then skip.
vistrel_start_cups() {
    local root="$VISTREL_BUILD/cups"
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
    local instance="vistrel-$$"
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
    VISTREL_CUPS_PDF_CONF="/etc/cups/cups-pdf-$instance.conf"
    cat >"$VISTREL_CUPS_PDF_CONF" <<CONF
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
    VISTREL_CUPSD_PID=$!
    local i
    for i in $(seq 1 100); do
        [ -S "$socket" ] && break
        sleep 0.05
    done
    if ! "$lpadmin" -h "$socket" -p PDF -E -v "cups-pdf:/$instance" -P "$ppd" -o printer-is-shared=false \
            >"$root/log/lpadmin.out" 2>&1 || ! "$lpadmin" -h "$socket" -d PDF >>"$root/log/lpadmin.out" 2>&1; then
        vistrel_log "the CUPS-PDF queue could not be set up (see $root/log), the printing tests are skipped"
        vistrel_stop_cups
        return 1
    fi
    export CUPS_SERVER="$socket"
    export VISTREL_PDF_DIR="$root/pdf"
    vistrel_log "cupsd on $socket (pid $VISTREL_CUPSD_PID), PDFs in $VISTREL_PDF_DIR"
}

vistrel_stop_cups() {
    if [ -n "$VISTREL_CUPSD_PID" ]; then
        kill "$VISTREL_CUPSD_PID" 2>/dev/null || true
        wait "$VISTREL_CUPSD_PID" 2>/dev/null || true
        VISTREL_CUPSD_PID=""
    fi
    if [ -n "$VISTREL_CUPS_PDF_CONF" ]; then
        rm -f "$VISTREL_CUPS_PDF_CONF"
        VISTREL_CUPS_PDF_CONF=""
    fi
}

vistrel_cleanup() {
    vistrel_stop_cups
    if [ -n "$VISTREL_STARTED_WINESERVER" ]; then
        WINEPREFIX="$VISTREL_STARTED_WINESERVER" timeout 20 wineserver -k >/dev/null 2>&1 || true
        VISTREL_STARTED_WINESERVER=""
    fi
    if [ -n "$VISTREL_XVFB_PID" ]; then
        kill "$VISTREL_XVFB_PID" 2>/dev/null || true
        wait "$VISTREL_XVFB_PID" 2>/dev/null || true
        VISTREL_XVFB_PID=""
    fi
    if [ -n "$VISTREL_MOUNTED_VOLUME" ]; then
        umount "$VISTREL_MOUNTED_VOLUME" 2>/dev/null || umount -l "$VISTREL_MOUNTED_VOLUME" 2>/dev/null || true
        VISTREL_MOUNTED_VOLUME=""
    fi
}
