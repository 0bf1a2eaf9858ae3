#!/usr/bin/env bash
# The cost of --verify: over RUNS (default 5) interleaved rounds, times qb5to7 converting a store
# without and with --verify, on the text store (about MEGABYTES, default 500, of payload cut from
# the system's documentation, as tools/bench-text-path.sh makes it) and on an image store (24
# bitmaps of 1920 by 1080: truecolour and 8-bit palette, gradients and noise). Prints the median
# and the spread of both times and of the check's share: (with - without) / without, which is to
# stay at 1 or below (the check costs at most the run's own time again).
# Usage: tools/bench-verify.sh [MEGABYTES [RUNS]]   (BENCH_DIR: where the stores go; QB_PROGRAM:
# another qb5to7 to measure)
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-500}
runs=${2:-5}
work=${BENCH_DIR:-build/bench-verify}
. tools/bench-tools.sh
bench_build make_text_store make_image_store
mkdir -p "$work/out"

text_store="$work/text-$mb"
bench_text_store "$work" "$mb" "$text_store" >/dev/null

# The image store: bitmaps written here, so the figures need no sample files.
image_store="$work/images"
if [ ! -f "$image_store.done" ]; then
  mkdir -p "$work/bmp"
  python3 - "$work/bmp" <<'PY'
import os, random, struct, sys
out = sys.argv[1]
w, h = 1920, 1080
rnd = random.Random(7)
def bmp(path, bpp, rows, palette=b""):
    stride = (w * bpp // 8 + 3) & ~3
    pixels = b"".join(r + b"\0" * (stride - len(r)) for r in reversed(rows))
    off = 14 + 40 + len(palette)
    head = struct.pack("<2sIHHI", b"BM", off + len(pixels), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(pixels), 2835, 2835, len(palette) // 4, 0)
    with open(path, "wb") as f:
        f.write(head + info + palette + pixels)
for i in range(12):
    noise = i % 3 == 2
    rows = []
    for y in range(h):
        if noise:
            rows.append(bytes(rnd.getrandbits(8) for _ in range(w * 3)))
        else:
            rows.append(bytes(((x + i * 40) & 255, (y + x // 3) & 255, (y * 2 + i) & 255)[c] for x in range(w) for c in range(3)))
    bmp(os.path.join(out, "true%02d.bmp" % i), 24, rows)
    palette = b"".join(struct.pack("BBBB", (k * 3) & 255, (k * 7) & 255, k, 0) for k in range(256))
    rows = [bytes(((x // 8 + y // 8 + i) & 255) if not noise else rnd.getrandbits(8) for x in range(w)) for y in range(h)]
    bmp(os.path.join(out, "pal%02d.bmp" % i), 8, rows, palette)
PY
  build/bench/bench/make_image_store "$image_store" "$work/bmp"/*.bmp >/dev/null
  touch "$image_store.done"
fi

# time_run STORE [--verify]: the seconds of one whole run, warm and with no dirty pages left.
time_run() {
  local store=$1; shift
  rm -f "$work/out/export.xml"
  sync
  find "$store" -type f -exec cat {} + > /dev/null
  /usr/bin/time -f '%e' -o "$work/time.txt" "$program" -q "$@" "$store" -o "$work/out/export.xml" \
    --log "$work/importlog.txt" > "$work/out/stdout.txt" || { echo "the run failed" >&2; exit 1; }
  cat "$work/time.txt"
}

measure() {  # measure NAME STORE
  local name=$1 store=$2
  : > "$work/rounds.txt"
  for ((i = 0; i < runs; ++i)); do
    if ((i % 2 == 0)); then plain=$(time_run "$store"); checked=$(time_run "$store" --verify)
    else checked=$(time_run "$store" --verify); plain=$(time_run "$store"); fi
    echo "$plain $checked" >> "$work/rounds.txt"
  done
  "$program" --verify -q "$store" -o "$work/out/export.xml" --log "$work/importlog.txt" \
    > "$work/out/stdout.txt" 2>&1 || { echo "the check failed on $name" >&2; cat "$work/out/stdout.txt" >&2; exit 1; }
  "$program" --verify "$store" -o "$work/out/export.xml" --log "$work/importlog.txt" | tail -1 > "$work/verified.txt"
  local store_mb export_mb
  store_mb=$(du -sb "$store" | awk '{ printf "%.1f", $1 / 1e6 }')
  export_mb=$(stat -c %s "$work/out/export.xml" | awk '{ printf "%.1f", $1 / 1e6 }')
  awk -v name="$name" -v sm="$store_mb" -v em="$export_mb" -v verified="$(cat "$work/verified.txt")" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function spread(a, n, unit, fmt) { return sprintf(fmt " %s (" fmt " - " fmt ")", median(a, n), unit, a[1], a[n]) }
    { ++n; p[n] = $1; c[n] = $2; s[n] = ($2 - $1) / $1 }
    END {
      printf "%s store: %s MB, export %s MB; %s\n", name, sm, em, verified
      printf "  without --verify: %s\n", spread(p, n, "s", "%.2f")
      printf "  with --verify:    %s\n", spread(c, n, "s", "%.2f")
      printf "  check / run:      %s\n", spread(s, n, "", "%.2f")
    }' "$work/rounds.txt"
}

echo "rounds: $runs, interleaved"
measure text "$text_store"
measure image "$image_store"
