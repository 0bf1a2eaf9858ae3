#!/usr/bin/env bash
# The benchmark of image conversion on real screens and photographs: whole-process times of
# qb5to7 converting stores of them on 1, 2 and 4 cores, against whole processes of Pillow (its
# defaults: its PNG writer over zlib at level 6) and of libpng (its defaults) encoding the same
# BMP files, each pinned to one core; with the PNG bytes against Pillow's.
#
# Usage: tools/bench-real-images.sh [runs]   (default 5 interleaved runs of every measurement;
# each figure is the median, with the lowest and highest run in brackets)
# Environment: BENCH_DIR (default build/bench-real-images; the samples are made there once, as
# they are large), QB_CPUS (the four cores to pin to; default the four of those this shell may use
# that were least busy over a second before the runs), QB_PROGRAM (another qb5to7 to measure),
# QB_JOBS (build jobs), QB_SETS (the stores to measure, by name, space-separated; default all),
# QB_ENCODERS_ONLY=1 (only the encoders alone, below: one core is enough, the first of QB_CPUS).
#
# The samples: screens that Qt renders offscreen at 1920x1080 and 2560x1440 (a desktop of windows,
# an editor, a terminal, a web page, dialogs over a table), as BMP files of 24, 32, 8 and 1 bits;
# and the photographs of the desktop backgrounds package (tools/setup.sh bench), cut to
# 1920x1080, at 24 and 32 bits. The "screens24" store is the one the targets are set on.
#
# Then the encoders alone, on the first of those cores, on the same bitmaps held in memory
# (bench/encoder_files: BitmapToPng on one worker and libpng at level 1; bench/pillow_time.py:
# Pillow's writer at its defaults), in interleaved runs: MB/s of raw pixels (3 bytes a pixel
# for truecolour, 1 for indexed) and PNG bytes against Pillow's, and the whole one-core run
# against the encoder alone. encoder_files also checks each PNG: the same bytes on 1 and 4
# workers, and libpng decodes it to the bitmap's pixels. Every whole process runs under
# /usr/bin/time -v, and each line shows the highest peak resident memory of its runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
work=${BENCH_DIR:-build/bench-real-images}
photo_dir=/usr/share/backgrounds/mate/nature
tools/setup.sh bench
. tools/bench-tools.sh
bench_build make_image_store libpng_files encoder_files render_screens
mkdir -p "$work"
work=$(cd "$work" && pwd)

# Pillow comes with the system's Python.
python=python3
for p in /usr/bin/python3 python3; do
  if "$p" -c 'import PIL' 2>/dev/null; then python=$p; break; fi
done

if [ ! -f "$work/samples.done" ]; then
  rm -rf "$work/samples" "$work/screens"
  mkdir -p "$work/screens"
  photos=()
  if [ -d "$photo_dir" ]; then
    while IFS= read -r f; do photos+=("$f"); done < <(find "$photo_dir" -maxdepth 1 -name '*.jpg' | sort | head -n 6)
  else
    echo "No photographs: $photo_dir is missing (tools/setup.sh bench installs it)." >&2
  fi
  for size in "1920 1080" "2560 1440"; do
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=offscreen build/bench/bench/render_screens "$work/screens" $size ${photos[0]:+"${photos[0]}"} 2>/dev/null
  done
  "$python" tools/make-image-samples.py "$work/samples" "$work/screens" ${photos[@]+"${photos[@]}"}
  touch "$work/samples.done"
fi
sets=()
for s in ${QB_SETS:-screens24 screens32 screens8 screens1 photos24 photos32}; do
  [ -d "$work/samples/$s" ] || continue
  sets+=("$s")
  build/bench/bench/make_image_store "$work/store-$s" "$work/samples/$s"/*.bmp >/dev/null
done

if [ -n "${QB_CPUS:-}" ]; then
  cpus=$QB_CPUS
else
  # The four of this shell's cores that were least busy over one second.
  cpus=$("$python" - <<'PY'
import os, time
def idle():
    out = {}
    for line in open("/proc/stat"):
        f = line.split()
        if f[0].startswith("cpu") and f[0][3:].isdigit():
            v = list(map(int, f[1:]))
            out[int(f[0][3:])] = (sum(v), v[3] + v[4])
    return out
allowed = sorted(os.sched_getaffinity(0))
a = idle(); time.sleep(1); b = idle()
busy = {c: 1 - (b[c][1] - a[c][1]) / max(1, b[c][0] - a[c][0]) for c in allowed if c in a and c in b}
print(",".join(str(c) for c in sorted(busy, key=lambda c: (busy[c], c))[:4]))
PY
)
fi

"$python" - "$work" "$runs" "$cpus" "$program" "$python" "${QB_ENCODERS_ONLY:-0}" "${sets[@]}" <<'PY'
import base64, glob, os, re, shutil, statistics, subprocess, sys, time

work, runs, cpus, program, python = sys.argv[1], int(sys.argv[2]), sys.argv[3].split(","), sys.argv[4], sys.argv[5]
whole = sys.argv[6] != "1"
sets = sys.argv[7:]
out = os.path.join(work, "out")

def pinned(n):
    return ["taskset", "-c", ",".join(cpus[:n])]

def commands(s):
    files = sorted(glob.glob(os.path.join(work, "samples", s, "*.bmp")))
    store = os.path.join(work, "store-" + s)
    qb = [program, "-q", store, "-o", os.path.join(out, "export.xml"), "--log", os.path.join(out, "importlog.txt")]
    return {
        "qb5to7 1 core": pinned(1) + qb,
        "qb5to7 2 cores": pinned(2) + qb,
        "qb5to7 4 cores": pinned(4) + qb,
        "Pillow": pinned(1) + [python, "bench/pillow_encode.py", out] + files,
        "libpng": pinned(1) + ["build/bench/bench/libpng_files", out] + files,
    }

cpu_used = {}  # processor time of the last run of each command (user and system, all threads)
peak_rss = {}  # the highest peak resident memory of each command's runs, in KiB
timed = os.path.join(work, "time-v.txt")

def run(cmd):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    start = time.perf_counter()
    before = os.times()
    subprocess.run(["/usr/bin/time", "-v", "-o", timed] + cmd, check=True, stdout=subprocess.DEVNULL)
    after = os.times()
    cpu_used[tuple(cmd)] = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    elapsed = time.perf_counter() - start
    for line in open(timed):
        if "Maximum resident set size" in line:
            kib = int(line.split(":")[1])
            peak_rss[tuple(cmd)] = max(kib, peak_rss.get(tuple(cmd), 0))
    return elapsed

def png_bytes(name):
    if name.startswith("qb5to7"):
        text = open(os.path.join(out, "export.xml"), "rb").read()
        return sum(len(base64.b64decode(m)) for m in re.findall(rb"<DATA>([A-Za-z0-9+/=]+)</DATA>", text))
    return sum(os.path.getsize(p) for p in glob.glob(os.path.join(out, "*.png")))

ALONE = {"ours": "BitmapToPng", "libpng1": "libpng level 1", "pillow": "Pillow"}

def encoders_alone(s, alone, size):
    # One run of each encoder alone on the set's bitmaps, held in memory, on one core.
    files = sorted(glob.glob(os.path.join(work, "samples", s, "*.bmp")))
    lines = subprocess.run(pinned(1) + ["build/bench/bench/encoder_files", "1"] + files,
                           check=True, capture_output=True, text=True).stdout.split("\n")
    lines += subprocess.run(pinned(1) + [python, "bench/pillow_time.py", "1"] + files,
                            check=True, capture_output=True, text=True).stdout.split("\n")
    for line in lines:
        f = line.split()
        if f and f[0] == "pixels":
            size["raw"] = int(f[1])
        elif f and f[0] == "checked":
            size["checked"] = int(f[1])
        elif f and f[0] in ALONE:
            alone[ALONE[f[0]]].append(float(f[2]))
            alone_cpu[s][ALONE[f[0]]].append(float(f[4]))
            size[ALONE[f[0]]] = int(f[3])

times = {s: {n: [] for n in commands(s)} for s in sets}
sizes = {s: {} for s in sets}
alone = {s: {n: [] for n in ALONE.values()} for s in sets}
alone_sizes = {s: {} for s in sets}
alone_cpu = {s: {n: [] for n in ALONE.values()} for s in sets}
whole_cpu = {s: [] for s in sets}
for r in range(runs):
    for s in sets:
        for name, cmd in (commands(s).items() if whole else ()):
            times[s][name].append(run(cmd))
            if name == "qb5to7 1 core":
                whole_cpu[s].append(cpu_used[tuple(cmd)])
            if r == 0:
                sizes[s][name] = png_bytes(name)
        encoders_alone(s, alone[s], alone_sizes[s])

def fig(v):
    return f"{statistics.median(v):6.3f} s [{min(v):.3f} {max(v):.3f}]"

def ratio(a, b):
    # The median of the ratios of runs made side by side, with their lowest and highest.
    q = [x / y for x, y in zip(a, b)]
    return f"{statistics.median(q):5.2f}x [{min(q):.2f} {max(q):.2f}]"

if whole:
    print(f"Whole-process wall times, median of {runs} interleaved runs [lowest highest]; cores {','.join(cpus)}.")
    print("speed = Pillow's time / qb5to7's on one core; 4/1 = one core's time / four cores'; bytes = PNG bytes / Pillow's;")
    print("peak = the highest peak resident memory of the runs (/usr/bin/time -v).\n")
for s in (sets if whole else ()):
    t = times[s]
    n = len(glob.glob(os.path.join(work, "samples", s, "*.bmp")))
    print(f"{s} ({n} bitmaps)")
    for name, cmd in commands(s).items():
        print(f"  {name:15} {fig(t[name])}   PNG {sizes[s][name] / 1e6:8.3f} MB  bytes {sizes[s][name] / sizes[s]['Pillow']:5.3f}"
              f"   peak {peak_rss[tuple(cmd)] / 1024:6.1f} MiB")
    one = t["qb5to7 1 core"]
    print(f"  speed vs Pillow {ratio(t['Pillow'], one)}   vs libpng {ratio(t['libpng'], one)}")
    print(f"  2/1 {ratio(one, t['qb5to7 2 cores'])}   4/1 {ratio(one, t['qb5to7 4 cores'])}\n")

# The encoders alone, in the same rounds as the whole processes.
print(f"Encoders alone on one core ({cpus[0]}), bitmaps in memory, median of {runs} runs [lowest highest]:")
print("MB/s of raw pixels by wall time, and by processor time (cpu; what other work on a busy machine")
print("does not add to); bytes = PNG bytes / Pillow's; whole/encoder = the one-core qb5to7 run / BitmapToPng")
print("alone, run by run, by wall time and by processor time.\n")
for s in sets:
    size = alone_sizes[s]
    print(f"{s} ({size['checked']} PNGs checked: the same bytes on 1 and 4 workers, pixels identical)")
    for name, v in alone[s].items():
        mbs = sorted(size["raw"] / x / 1e6 for x in v)
        cpu = sorted(size["raw"] / x / 1e6 for x in alone_cpu[s][name])
        print(f"  {name:15} {statistics.median(mbs):7.1f} MB/s [{mbs[0]:.1f} {mbs[-1]:.1f}]"
              f"  cpu {statistics.median(cpu):7.1f} MB/s [{cpu[0]:.1f} {cpu[-1]:.1f}]   bytes {size[name] / size['Pillow']:5.3f}")
    if whole:
        print(f"  whole/encoder   {ratio(times[s]['qb5to7 1 core'], alone[s]['BitmapToPng'])}"
              f"   cpu {ratio(whole_cpu[s], alone_cpu[s]['BitmapToPng'])}")
    print()
PY
