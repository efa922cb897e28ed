# Shared shell functions of the build, run and test commands. Source this file.
# Everything a command starts is recorded and stopped again by vistrel_cleanup.

VISTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VISTREL_BUILD="${VISTREL_BUILD:-$VISTREL_ROOT/build}"
VISTREL_XVFB_PID=""
VISTREL_STARTED_WINESERVER=""
VISTREL_MOUNTED_VOLUME=""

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

vistrel_cleanup() {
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
