#!/usr/bin/env bash
# Benchmarks the 8-bit reduction (NeuQuant palette and nearest-colour mapping) beside
# pngquant --speed 11 --nofs and pngnq -s 30 on the same pictures, in one run: times, time
# ratios and the PSNR of each result against the original. Two pictures: the synthetic
# screenshot-like 3840 x 2160 picture, and a real screenshot of a busy 3840 x 2160 Xvfb screen
# (terminals, a plasma wallpaper, pictures) that the script makes itself.
#
#   scripts/bench-neuquant.sh            (results in $VISTREL_BUILD/bench-neuquant)
#   RUNS=9 scripts/bench-neuquant.sh     (timed runs of each peer, default 5)
#
# Our time is the library call on one thread (Google Benchmark on the synthetic picture, the
# tool's own timing on the real one; Release, -O2); the peers' times are whole process runs
# (PNG decoding and encoding included), the best of RUNS. pngquant runs with one thread
# (OMP_NUM_THREADS=1), like our reduction.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/busy_screen.sh"
trap 'vistrel_busy_screen_stop; vistrel_cleanup' EXIT

RUNS="${RUNS:-5}"
BUILD_DIR="$VISTREL_BUILD/bench-release"
OUT="$VISTREL_BUILD/bench-neuquant"
CONVERT=/usr/bin/convert  # /usr/local/bin/convert may be a stand-in
COMPARE=/usr/bin/compare
mkdir -p "$OUT"

missing=()
command -v pngquant >/dev/null 2>&1 || missing+=(pngquant)
command -v pngnq >/dev/null 2>&1 || missing+=(pngnq)
command -v xterm >/dev/null 2>&1 || missing+=(xterm)
command -v xwd >/dev/null 2>&1 || missing+=(x11-apps)
{ [ -x "$CONVERT" ] && [ -x "$COMPARE" ]; } || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
    vistrel_log "installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=""; fi
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The benchmark through the project's build; if someone's work in progress breaks the shared
# portable library, the two units it needs are compiled directly instead.
CXXFLAGS=(-std=c++20 -O2 -Wall -Wextra -Werror -fno-exceptions -fno-rtti -I"$VISTREL_ROOT")
UNITS=("$VISTREL_ROOT/output/neuquant.cpp" "$VISTREL_ROOT/output/reduce_to_8bit.cpp")
BENCH="$BUILD_DIR/neuquant_bench"
if ! { cmake -S "$VISTREL_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVISTREL_SANITIZE=OFF \
        >"$OUT/cmake.log" 2>&1 && cmake --build "$BUILD_DIR" --target neuquant_bench >>"$OUT/cmake.log" 2>&1; }; then
    vistrel_log "project build failed (see $OUT/cmake.log); compiling the benchmark directly"
    BENCH="$OUT/neuquant_bench"
    g++ "${CXXFLAGS[@]}" "$VISTREL_ROOT/bench/neuquant_bench.cpp" "${UNITS[@]}" -lbenchmark -lpthread -o "$BENCH"
fi
TOOL="$OUT/neuquant_tool"
g++ "${CXXFLAGS[@]}" "$VISTREL_ROOT/bench/neuquant_tool.cpp" "${UNITS[@]}" -o "$TOOL"

cd "$OUT"
"$TOOL" generate 3840 2160 shot.ppm
"$CONVERT" shot.ppm PNG24:shot.png

vistrel_log "a real screenshot of a busy 3840 x 2160 screen"
vistrel_start_xvfb 3840x2160x24
vistrel_busy_screen 3840 2160 "$OUT/busy"
xwd -root -silent >real.xwd
vistrel_busy_screen_stop
vistrel_cleanup
"$CONVERT" real.xwd -strip real.ppm
"$CONVERT" real.ppm PNG24:real.png

vistrel_log "Google Benchmark"
"$BENCH" --benchmark_out=bench.json --benchmark_out_format=json | tee bench.txt

# An indexed result of the tool (.idx) as an 8-bit PNG.
idx_to_png() {
    python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
header_end = data.index(b"\n") + 1
_, width, height = data[:header_end].split()
width, height = int(width), int(height)
palette = data[header_end:header_end + 768]
pixels = data[header_end + 768:]
rows = b"".join(b"\0" + pixels[y * width:(y + 1) * width] for y in range(height))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
png += chunk(b"PLTE", palette) + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
}

vistrel_log "our results as 8-bit PNGs"
"$TOOL" reduce shot.ppm ours 3 >ours-time.txt
idx_to_png ours.idx ours.png
"$TOOL" reduce real.ppm real-ours "$RUNS" >real-ours-time.txt
idx_to_png real-ours.idx real-ours.png

vistrel_log "peers, best of $RUNS runs each"
RUNS="$RUNS" COMPARE="$COMPARE" python3 - <<'PY'
import json, os, resource, subprocess, time

runs = int(os.environ["RUNS"])
compare = os.environ["COMPARE"]
one_thread = dict(os.environ, OMP_NUM_THREADS="1")

def timed(command):
    best_wall, best_cpu = None, None
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=one_thread)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        if best_wall is None or wall < best_wall:
            best_wall, best_cpu = wall, cpu
    return best_wall * 1000, best_cpu * 1000

def psnr(original, path):
    result = subprocess.run([compare, "-metric", "PSNR", original, path, "null:"], capture_output=True, text=True)
    return float(result.stderr.split()[0])

bench = {b["name"].split("/")[0]: b for b in json.load(open("bench.json"))["benchmarks"]}
def ms(name):
    b = bench[name]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

def tool_ms(path):
    values = dict(line.split() for line in open(path))
    return float(values["reduce_ms_min"])

def table(title, stem, ours_ms, ours_png):
    pngquant_ms, pngquant_cpu = timed(["pngquant", "--speed", "11", "--nofs", "--force", "--output",
                                       stem + "-pngquant.png", stem + ".png"])
    pngnq_ms, pngnq_cpu = timed(["pngnq", "-s", "30", "-f", "-e", "-pngnq.png", stem + ".png"])
    rows = [
        ("ReducePixelsTo8Bit (library call)", ours_ms, ours_ms, psnr(stem + ".png", ours_png)),
        ("pngquant --speed 11 --nofs, 1 thread", pngquant_ms, pngquant_cpu, psnr(stem + ".png", stem + "-pngquant.png")),
        ("pngnq -s 30 (process)", pngnq_ms, pngnq_cpu, psnr(stem + ".png", stem + "-pngnq.png")),
    ]
    print()
    print(f"picture: {title}, {os.path.getsize(stem + '.png')} bytes as PNG")
    print(f"{'':40} {'wall ms':>9} {'cpu ms':>9} {'x pngquant':>11} {'x pngnq':>8} {'PSNR dB':>8}")
    for name, wall, cpu, quality in rows:
        print(f"{name:40} {wall:9.1f} {cpu:9.1f} {wall / pngquant_ms:11.3f} {wall / pngnq_ms:8.3f} {quality:8.2f}")
    return rows, pngquant_ms

rows, pngquant_ms = table("3840 x 2160 screenshot-like (synthetic)", "shot", ms("BM_ReducePixelsTo8Bit"), "ours.png")
ours_ms = rows[0][1]
print(f"{'  of which learning':40} {ms('BM_Learn'):9.1f}")
print(f"{'  of which mapping':40} {ms('BM_MapPixelsToPalette'):9.1f}")
print(f"{'  mapping by the plain green-ordered search':40} {ms('BM_MapWithGreenOrderedSearch'):9.1f}")
real_rows, real_pngquant_ms = table("3840 x 2160 real screenshot of a busy Xvfb screen", "real",
                                    tool_ms("real-ours-time.txt"), "real-ours.png")
print()
for label, r, q in (("synthetic", rows, pngquant_ms), ("real", real_rows, real_pngquant_ms)):
    target_time = r[0][1] <= 0.2 * q
    target_psnr = r[0][3] >= r[2][3]
    print(f"{label}: time target (<= 0.2 x pngquant): {'met' if target_time else 'NOT met'} ({r[0][1] / q:.3f}); "
          f"quality target (PSNR >= pngnq): {'met' if target_psnr else 'NOT met'} ({r[0][3]:.2f} vs {r[2][3]:.2f} dB)")
PY
