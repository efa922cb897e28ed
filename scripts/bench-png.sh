#!/usr/bin/env bash
# Benchmarks our PNG writer and the capture-to-file path side by side with their peers, in one
# run, on a busy 3840 x 2160 Xvfb screen that the script makes itself (terminals full of text,
# a photo-like wallpaper, pictures) and captures with xwd:
#   1. the encoder natively (Google Benchmark, 1 thread, one per strip, one per processor)
#      against libpng-based ImageMagick at compression level 1 (whole process, and with the
#      floor of starting it and reading the picture taken off);
#   2. the encoder under Wine against GDI+'s PNG encoder in the same process;
#   3. capture to file: a running Vistrel (StayMinimized, Delay1 0, auto-save PNG, no effects,
#      no sound) receiving a forwarded /fullscreen, from the second start to the complete file
#      on disk, against scrot on the same screen; the same from a Print Screen hotkey press
#      (xdotool); the cold `Vistrel.exe /fullscreen` the same way;
#   4. peak memory of that running instance for one capture and save, above its idle size.
# Prints the figures, their ratios and the targets.
#
#   scripts/bench-png.sh              (results in $VISTREL_BUILD/bench-png)
#   RUNS=11 scripts/bench-png.sh      (timed runs of each side, default 7)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/busy_screen.sh"

RUNS="${RUNS:-7}"
OUT="$VISTREL_BUILD/bench-png"
BENCH_BUILD="$VISTREL_BUILD/bench-release"
CONVERT=/usr/bin/convert
INSTANCE_PID=""

finish() {
    if [ -n "$INSTANCE_PID" ]; then kill "$INSTANCE_PID" 2>/dev/null || true; fi
    vistrel_busy_screen_stop
    vistrel_cleanup
}
trap finish EXIT
trap 'exit 130' INT TERM

vistrel_install_deps || exit 1
missing=()
command -v scrot >/dev/null 2>&1 || missing+=(scrot)
command -v xterm >/dev/null 2>&1 || missing+=(xterm)
if [ ${#missing[@]} -gt 0 ]; then
    vistrel_log "installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=""; fi
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
rm -rf "$OUT"
mkdir -p "$OUT"

vistrel_log "building the Windows program and timing programs"
vistrel_build_windows Release >"$OUT/build-win.log" 2>&1 || { tail -20 "$OUT/build-win.log"; exit 1; }
vistrel_log "building the native benchmark (Release, -O2)"
{ cmake -S "$VISTREL_ROOT" -B "$BENCH_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVISTREL_SANITIZE=OFF \
      "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" && cmake --build "$BENCH_BUILD" --target png_writer_bench; } \
    >"$OUT/build-native.log" 2>&1 || { tail -20 "$OUT/build-native.log"; exit 1; }

vistrel_log "the busy 3840 x 2160 screen"
vistrel_start_xvfb 3840x2160x24 || exit 1
vistrel_busy_screen 3840 2160 "$OUT/busy" || exit 1
cd "$OUT"
xwd -root -silent >screen.xwd || exit 1
"$CONVERT" screen.xwd -strip screen.ppm || exit 1
"$CONVERT" screen.ppm -type TrueColor BMP3:screen.bmp || exit 1

vistrel_log "encoder, natively"
VISTREL_BENCH_PICTURE="$OUT/screen.ppm" "$BENCH_BUILD/png_writer_bench" --benchmark_out=native.json \
    --benchmark_out_format=json >native.txt 2>&1 || { cat native.txt; exit 1; }

export HOME="$OUT/home"
mkdir -p "$HOME"
vistrel_prepare_prefix "$VISTREL_BUILD/bench-wineprefix"
vistrel_start_wineserver
winpath() { printf 'Z:%s' "${1//\//\\}"; }

vistrel_log "encoder under Wine, against GDI+ in the same process"
"$VISTREL_ROOT/scripts/wine-run" 900 "$VISTREL_BUILD/win/png_encoder_timing_win.exe" "$(winpath "$OUT/screen.bmp")" \
    "$RUNS" "$(winpath "$OUT")" >wine-encoder.txt 2>&1 || { cat wine-encoder.txt; exit 1; }

# The instance: its own program folder and settings. Flags: TrayIcon, AlwaysOnTop,
# RememberWindow, HotkeysEnabled, ClearBackground, AutoSave, NoSavePrompt, StayMinimized and
# the load marks; no capture at start, no cursor, no sound.
mkdir -p instance/program instance/shots cold/program cold/shots
for dir in instance cold; do
    cp "$VISTREL_BUILD/win/Vistrel.exe" "$dir/program/"
    printf '[General]\r\nVersion=300\r\nFlags=0x3E651000\r\nEffects=0x00000000\r\nDelay1=0\r\nAutoFormat=3\r\nAutoFlags=0x00000055\r\nAutoName=sshot-%%NUM%%\r\nAutoDir=%s\r\n' \
        "$(winpath "$OUT/$dir/shots")" >"$dir/program/Vistrel.ini"
done

vistrel_log "capture to file: forwarded /fullscreen, cold start, scrot; peak memory"
OUT="$OUT" RUNS="$RUNS" VTOOL="$VISTREL_BUILD/win/vtool.exe" python3 - <<'PY'
import json, os, re, subprocess, time

out, runs, vtool = os.environ["OUT"], int(os.environ["RUNS"]), os.environ["VTOOL"]
quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def wait_for(path, timeout=60.0):
    deadline = time.perf_counter() + timeout
    while not os.path.exists(path):
        if time.perf_counter() > deadline:
            raise SystemExit(f"no file {path}")
        time.sleep(0.001)
    return time.perf_counter()

def complete(path):
    with open(path, "rb") as f:
        data = f.read()
    return data.endswith(b"IEND\xaeB`\x82")

def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2

def start_instance(exe, log):
    process = subprocess.Popen(["wine", exe, "/m"], stdin=subprocess.DEVNULL, stdout=open(log, "w"),
                               stderr=subprocess.STDOUT, start_new_session=True)
    subprocess.run(["timeout", "60", "wine", vtool, "wait", "_Kq37__Vistrel_OwnerWnd_", "Vistrel", "30000"], **quiet)
    return process

def stop_instance(exe, process):
    subprocess.run(["timeout", "30", "wine", exe, "/exit", "/wait"], **quiet)
    try:
        process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()

def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
    return 0

def instance_pid(exe):
    # The Linux process that runs this copy of Vistrel.exe (its folder is unique to this run;
    # Wine may show the path in either form).
    for pattern in (exe, "instance.program.Vistrel.exe"):
        found = subprocess.run(["pgrep", "-f", pattern], capture_output=True, text=True).stdout.split()
        if found:
            return int(found[0])
    return None

# Forwarded /fullscreen to a running instance.
exe = os.path.join(out, "instance/program/Vistrel.exe")
shots = os.path.join(out, "instance/shots")
instance = start_instance(exe, os.path.join(out, "instance.log"))
open(os.path.join(out, "instance.pid"), "w").write(str(instance.pid))
time.sleep(2)
forwarded, incomplete = [], 0
number = 0
for _ in range(runs + 1):
    number += 1
    start = time.perf_counter()
    subprocess.run(["wine", exe, "/fullscreen"], **quiet)
    done = wait_for(os.path.join(shots, f"sshot-{number}.png"))
    incomplete += 0 if complete(os.path.join(shots, f"sshot-{number}.png")) else 1
    forwarded.append((done - start) * 1000)
    time.sleep(0.5)
forwarded = forwarded[1:]  # the first pays for loading the encoder's code

# The Print Screen hotkey (Full Screen mode) pressed with xdotool, to the complete file. On
# plain Xvfb Wine hands hotkeys over only while one of its windows has the X focus: the
# notification icon's small window gets it first. A key that never arrives is reported.
def appeared(path, timeout):
    deadline = time.perf_counter() + timeout
    while not os.path.exists(path):
        if time.perf_counter() > deadline:
            return None
        time.sleep(0.001)
    return time.perf_counter()

hotkey = []
focus = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "explorer.exe"],
                       capture_output=True, text=True).stdout.split()
if focus:
    subprocess.run(["xdotool", "windowfocus", focus[0]], **quiet)
for _ in range(runs + 1):
    number += 1
    start = time.perf_counter()
    subprocess.run(["xdotool", "key", "Print"], **quiet)
    done = appeared(os.path.join(shots, f"sshot-{number}.png"), 10.0)
    if done is None:
        number -= 1
        break
    incomplete += 0 if complete(os.path.join(shots, f"sshot-{number}.png")) else 1
    hotkey.append((done - start) * 1000)
    time.sleep(0.5)
hotkey = hotkey[1:]

# Peak memory of one more capture and save above the idle instance.
pid = instance_pid(exe)
memory = None
if pid:
    time.sleep(1)
    idle = status(pid, "VmRSS")
    with open(f"/proc/{pid}/clear_refs", "w") as f:
        f.write("5")  # the peak starts again from the current size
    number += 1
    subprocess.run(["wine", exe, "/fullscreen"], **quiet)
    wait_for(os.path.join(shots, f"sshot-{number}.png"))
    time.sleep(1.5)  # the preview render that follows the capture belongs to it too
    memory = (idle, status(pid, "VmHWM"))
stop_instance(exe, instance)

# The cold path: a first start with /fullscreen.
cold_exe = os.path.join(out, "cold/program/Vistrel.exe")
cold_shots = os.path.join(out, "cold/shots")
cold = []
for k in range(1, runs + 2):
    start = time.perf_counter()
    process = subprocess.Popen(["wine", cold_exe, "/fullscreen"], start_new_session=True, **quiet)
    done = wait_for(os.path.join(cold_shots, f"sshot-{k}.png"))
    cold.append((done - start) * 1000)
    stop_instance(cold_exe, process)
cold = cold[1:]

# scrot on the same screen.
scrot = []
for k in range(runs + 1):
    path = os.path.join(out, f"scrot-{k}.png")
    start = time.perf_counter()
    subprocess.run(["scrot", "-o", path], check=True, **quiet)
    scrot.append((time.perf_counter() - start) * 1000)
scrot = scrot[1:]

json.dump({"forwarded": forwarded, "hotkey": hotkey, "cold": cold, "scrot": scrot, "incomplete": incomplete, "memory": memory,
           "ours_size": os.path.getsize(os.path.join(shots, "sshot-2.png")),
           "scrot_size": os.path.getsize(os.path.join(out, "scrot-1.png"))},
          open(os.path.join(out, "capture.json"), "w"))
PY
[ $? -eq 0 ] || exit 1

vistrel_log "ImageMagick at compression level 1"
OUT="$OUT" RUNS="$RUNS" CONVERT="$CONVERT" python3 - <<'PY'
import json, os, re, subprocess, time

out, runs, convert = os.environ["OUT"], int(os.environ["RUNS"]), os.environ["CONVERT"]
os.chdir(out)
quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def best(command):
    values = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, **quiet)
        values.append((time.perf_counter() - start) * 1000)
    return min(values)

# The floor: starting ImageMagick, reading the picture and writing it back as PPM.
floor = best([convert, "screen.ppm", "ppm:floor.ppm"])
level1 = best([convert, "screen.ppm", "-define", "png:compression-level=1", "im-level1.png"])
default = best([convert, "screen.ppm", "im-default.png"])

benchmarks = json.load(open("native.json"))["benchmarks"]
def ms(workers):
    b = next(b for b in benchmarks if b["name"].startswith(f"BM_WritePng/{workers}/"))
    return b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]], b.get("bytes", 0)
one, one_bytes = ms(1)
strips, _ = ms(8)
cores, _ = ms(0)
capture = json.load(open("capture.json"))
wine = open("wine-encoder.txt").read()

def row(label, value, unit="ms", extra=""):
    print(f"  {label:<62} {value:10.1f} {unit} {extra}")
def ratio(label, value, target):
    print(f"  {label:<62} {value:10.3f} x  (target {target})")
def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2

print()
print(f"PNG benchmark, busy 3840 x 2160 screen ({os.path.getsize('screen.ppm')} bytes as PPM), {os.cpu_count()} processors")
print("Encoder, natively (medians; ImageMagick: best of runs)")
row("ours, 1 thread", one, extra=f"{int(one_bytes)} bytes")
row("ours, 8 threads (one per strip)", strips)
row(f"ours, one per processor up to 8", cores)
row("ImageMagick level 1, whole process", level1, extra=f"{os.path.getsize('im-level1.png')} bytes")
row("ImageMagick level 1, floor (start, read, write PPM) taken off", level1 - floor)
row("ImageMagick default level, whole process", default, extra=f"{os.path.getsize('im-default.png')} bytes")
ratio("ours 1 thread / ImageMagick level 1 (floor off)", one / (level1 - floor), "")
ratio("ours 8 threads / ImageMagick level 1 (floor off)", strips / (level1 - floor), "")
print("Encoder under Wine, same process")
for line in wine.strip().splitlines():
    print("  " + line.strip())
print("Capture to file (medians)")
fw, cd, sc = median(capture["forwarded"]), median(capture["cold"]), median(capture["scrot"])
row("forwarded /fullscreen: second start to complete file", fw, extra=f"{capture['ours_size']} bytes")
row("cold Vistrel.exe /fullscreen: start to complete file", cd)
row("scrot", sc, extra=f"{capture['scrot_size']} bytes")
ratio("forwarded / scrot", fw / sc, "<= 1.0")
ratio("cold / scrot", cd / sc, "<= 1.2")
if capture.get("hotkey"):
    hk = median(capture["hotkey"])
    row("Print Screen hotkey (xdotool) to complete file", hk)
    ratio("hotkey / scrot", hk / sc, "<= 0.7")
else:
    print("  hotkey press to complete file: the key did not reach the program on this screen")
print(f"  files seen before they were complete: {capture['incomplete']}")
if capture["memory"]:
    idle, peak = capture["memory"]
    picture24, picture32 = 3840 * 2160 * 3, 3840 * 2160 * 4
    print("Peak memory of one 4K capture and save")
    row("idle instance (resident)", idle / 2**20, "MiB")
    row("peak during capture, save and preview", peak / 2**20, "MiB")
    row("above idle", (peak - idle) / 2**20, "MiB")
    ratio("above idle / 24-bit picture (24.9 MB)", (peak - idle) / picture24, "<= 2")
    ratio("above idle / 32-bit picture (33.2 MB)", (peak - idle) / picture32, "")
PY
