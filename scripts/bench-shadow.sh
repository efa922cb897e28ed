#!/bin/bash
# Builds the shadow benchmark (Release, -O2, native) and runs it beside `vips gaussblur` at
# sigma 6 (libvips; a Gaussian of sigma 6 has about the spread of a stack blur of radius 14)
# on the same 3868 x 2188 mask with a 3840 x 2160 opaque rectangle, one thread each, pinned to
# one processor, and prints the figures with their ratios and targets. vips also runs once with
# one thread per processor and no pin, as a reference of what its threads give. Each vips
# figure has the floor of its own conditions taken off (starting vips, loading and saving,
# measured with `vips copy`), the two runs alternating so that both see the same machine.
#   scripts/bench-shadow.sh [build folder]      (default: build/bench)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"

log() { printf '[bench-shadow] %s\n' "$*" >&2; }

if ! command -v vips >/dev/null 2>&1; then
    log "installing libvips-tools"
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=""; fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq libvips-tools >/dev/null || { log "no vips"; exit 1; }
fi

log "building $build/shadow_bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVISTREL_SANITIZE=OFF \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null || exit 1
cmake --build "$build" --target shadow_bench >/dev/null || exit 1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One processor for both, the first this process may use.
pin=()
if command -v taskset >/dev/null 2>&1; then
    cpu="$(taskset -cp $$ | sed 's/.*: //; s/[-,].*//')"
    pin=(taskset -c "$cpu")
fi

# The mask: the blurred alpha plane of the benchmark's Bgra32 canvas, as one 8-bit band.
python3 - "$work/mask.pgm" <<'PY' || exit 1
import sys
w, h, left, top, rw, rh = 3868, 2188, 14, 14, 3840, 2160
row_out = bytes(w)
row_in = bytes(left) + bytes([165]) * rw + bytes(w - left - rw)
with open(sys.argv[1], "wb") as f:
    f.write(b"P5\n%d %d\n255\n" % (w, h))
    for y in range(h):
        f.write(row_in if top <= y < top + rh else row_out)
PY
vips copy "$work/mask.pgm" "$work/mask.v" || exit 1

log "running the benchmark"
"${pin[@]}" "$build/shadow_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/bench.json" --benchmark_out_format=json >"$work/bench.txt" 2>&1 || {
    cat "$work/bench.txt"
    exit 1
}

log "running vips"
python3 - "$work" "${pin[@]}" <<'PY'
import json, os, subprocess, sys, time

work = sys.argv[1]
pin = sys.argv[2:]

medians = {}
with open(os.path.join(work, "bench.json")) as f:
    for b in json.load(f)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            medians[b["run_name"]] = b["real_time"] * scale

def run_once(args, threads, pinned):
    env = dict(os.environ, VIPS_CONCURRENCY=threads)
    start = time.perf_counter()
    subprocess.run((pin if pinned else []) + args, check=True, env=env, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1e3

# The best blur and the best floor of `runs` alternating pairs, under the same thread count and
# the same pin, so that the floor taken off is the one of the blur it belongs to.
def blur_minus_floor(threads, pinned, runs=7):
    blur = floor = None
    for _ in range(runs):
        f = run_once(["vips", "copy", mask, out], threads, pinned)
        b = run_once(["vips", "gaussblur", mask, out, "6"], threads, pinned)
        floor = f if floor is None else min(floor, f)
        blur = b if blur is None else min(blur, b)
    return blur - floor

mask = os.path.join(work, "mask.v")
out = os.path.join(work, "out.v")
vips_blur = blur_minus_floor("1", True)
vips_blur_threads = blur_minus_floor(str(os.cpu_count()), False)

m = medians
def row(label, value, unit="ms"):
    print(f"  {label:<58} {value:9.2f} {unit}")
def ratio(label, value, target):
    print(f"  {label:<58} {value:9.2f} x   (target {target})")

print("Shadow benchmark, 3868 x 2188 canvas, one thread (medians of 5)")
row("memcpy of the Bgra32 canvas", m["Memcpy"])
row("StackBlur Bgra32 alpha, radius 14", m["BlurBgra32Alpha/14"])
row("StackBlur Bgra32 alpha, radius 50", m["BlurBgra32Alpha/50"])
row("StackBlur Bgr24 grey shortcut, radius 14", m["BlurBgr24Grey/14"])
row("StackBlur Bgr24 three channels, radius 14", m["BlurBgr24ThreeChannels/14"])
row("vips gaussblur sigma 6, one thread (start/load/save taken off)", vips_blur)
row(f"vips gaussblur sigma 6, {os.cpu_count()} threads, not pinned (same)", vips_blur_threads)
row("shadow step, default settings, Bgr24, strip mode", m["ShadowStepStrips"])
row("shadow step, default settings, Bgr24, whole canvas", m["ShadowStepWholeCanvas"])
row("shadow step, default settings, Bgra32, strip mode", m["ShadowStepStripsBgra32"])
row("shadow step, default settings, Bgra32, whole canvas", m["ShadowStepWholeCanvasBgra32"])
row("memset of the Bgr24 canvas", m["MemsetCanvas"])
print("Ratios")
ratio("blur radius 14 / memcpy", m["BlurBgra32Alpha/14"] / m["Memcpy"], "<= 3")
ratio("blur radius 50 / radius 14", m["BlurBgra32Alpha/50"] / m["BlurBgra32Alpha/14"], "<= 1.10")
ratio("Bgr24 three channels / grey shortcut", m["BlurBgr24ThreeChannels/14"] / m["BlurBgr24Grey/14"], "<= 2")
ratio("blur radius 14 / vips gaussblur sigma 6 (one thread)", m["BlurBgra32Alpha/14"] / vips_blur, "< 1")
ratio("whole-canvas shadow step / strip mode (Bgr24)", m["ShadowStepWholeCanvas"] / m["ShadowStepStrips"], ">= 15")
ratio("whole-canvas shadow step / strip mode (Bgra32)",
      m["ShadowStepWholeCanvasBgra32"] / m["ShadowStepStripsBgra32"], ">= 15")
ratio("strip-mode shadow step / memset of the canvas", m["ShadowStepStrips"] / m["MemsetCanvas"], "")
PY
