#!/usr/bin/env bash
# Prints BitmapToPng's speed and PNG size against libpng at its defaults, on one and on four
# threads, for the screenshot-like and photo-like samples of bench/bench_images.cpp.
#
# Usage: tools/bench-images.sh [repetitions]   (default 5; the best of them is shown, since other
# work on the machine only ever adds time; the repetitions of all benchmarks are interleaved)
# Environment: QB_JOBS (build jobs, default 4).
# libpng is measured inside the benchmark, on the same pixels and in the same run. ImageMagick's
# convert (which writes PNG through libpng) is timed as a cross-check when /usr/bin/convert exists.
set -euo pipefail
cd "$(dirname "$0")/.."
reps=${1:-5}

cmake --preset bench >/dev/null
cmake --build --preset bench -j"${QB_JOBS:-4}" --target bench_images >/dev/null
bench=build/bench/bench/bench_images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_format=json --benchmark_out="$work/results.json" --benchmark_out_format=json >/dev/null

if [ -x /usr/bin/convert ]; then
  "$bench" --write-samples "$work"
fi

python3 - "$work" <<'PY'
import json, os, subprocess, sys, time

work = sys.argv[1]
results = json.load(open(os.path.join(work, "results.json")))
best = {}
for b in results["benchmarks"]:
    if b.get("run_type") == "iteration":
        name = b["run_name"]
        if name not in best or b["real_time"] < best[name]["real_time"]:
            best[name] = b

def find(prefix, image, threads=None):
    name = f"{prefix}/{image}" + (f"/threads:{threads}" if threads else "") + "/real_time"
    b = best[name]
    return b["bytes_per_second"] / 1e6, b["png_bytes"]

print("Raw pixels per second (MB/s = 10^6 bytes of 24-bit pixels), best of the repetitions.")
print("ratio = ours / libpng; size ratio = our PNG bytes / libpng's.\n")
header = (f"{'image':13} {'libpng MB/s':>11} {'libpng bytes':>12} | {'1 thread':>8} {'speed':>6} {'size':>6} | "
          f"{'4 threads':>9} {'4/1':>5} | {'kept, 1':>8} {'kept, 4':>8} | {'zlib path':>9} {'size':>6}")
print(header)
print("-" * len(header))
for image in ("screenshot", "photo", "screenshot4k"):
    ref, ref_size = find("libpng", image)
    one, size = find("BitmapToPng", image, 1)
    four, _ = find("BitmapToPng", image, 4)
    kept1, _ = find("BitmapToPng-kept", image, 1)
    kept4, _ = find("BitmapToPng-kept", image, 4)
    zl, zsize = find("BitmapToPng-zlib", image, 1)
    print(f"{image:13} {ref:11.1f} {ref_size:12.0f} | {one:8.1f} {one / ref:5.2f}x {size / ref_size:6.3f} | "
          f"{four:9.1f} {four / one:4.2f}x | {kept1:8.1f} {kept4:8.1f} | {zl:9.1f} {zsize / ref_size:6.3f}")
    walk = best[f"FinalBlock/{image}"]["bytes_per_second"] / 1e6
    print(f"{'':13} the final-block walk: {walk:.1f} MB/s of compressed bytes")

convert = "/usr/bin/convert"
if os.path.exists(convert):
    print("\nCross-check, ImageMagick's convert (libpng inside), best of three, its BMP reading subtracted:")
    for image in ("screenshot", "photo", "screenshot4k"):
        bmp = os.path.join(work, image + ".bmp")
        def best(args):
            t = 1e9
            for _ in range(3):
                start = time.perf_counter()
                subprocess.run([convert] + args, check=True, stdout=subprocess.DEVNULL)
                t = min(t, time.perf_counter() - start)
            return t
        read = best([f"bmp:{bmp}", "rgb:/dev/null"])
        write = best([f"bmp:{bmp}", f"png:{os.path.join(work, image + '.png')}"])
        raw = (os.path.getsize(bmp) - 54) / 1e6
        size = os.path.getsize(os.path.join(work, image + ".png"))
        print(f"  {image:13} {raw / max(write - read, 1e-6):7.1f} MB/s, {size} bytes")
PY
