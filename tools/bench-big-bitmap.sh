#!/usr/bin/env bash
# The memory benchmark of the largest bitmap: makes stores of one 8192 x 8192 bitmap at 32 bits
# (photo-like and noise) and at 24 bits (noise), converts each with the release qb5to7 and prints wall
# time, peak memory, the export's size and the SHA-256 of the PNG bytes in its DATA.
# Usage: tools/bench-big-bitmap.sh   (BENCH_DIR: where the stores go; QB_PROGRAM: another qb5to7
# to measure, e.g. one built from an earlier commit)
set -euo pipefail
cd "$(dirname "$0")/.."
work=${BENCH_DIR:-build/bench-big-bitmap}
. tools/bench-tools.sh
bench_build make_big_bitmap_store
mkdir -p "$work/out"

for sample in "32 photo" "32 noise" "24 noise"; do
  read -r bpp content <<< "$sample"
  store="$work/store-$bpp-$content"
  [ -f "$store.done" ] || { build/bench/bench/make_big_bitmap_store "$store" "$bpp" "$content" >/dev/null && touch "$store.done"; }
  rm -f "$work/out/export.xml" "$work/importlog.txt"
  /usr/bin/time -f '%e %M' -o "$work/time.txt" \
    "$program" -q "$store" -o "$work/out/export.xml" --log "$work/importlog.txt"
  read -r wall rss_kb < "$work/time.txt"
  export_bytes=$(stat -c %s "$work/out/export.xml")
  png_sha=$(python3 -c '
import base64, hashlib, re, sys
text = open(sys.argv[1], "rb").read()
m = re.search(rb"<DATA>([A-Za-z0-9+/=]+)</DATA>", text)
print(hashlib.sha256(base64.b64decode(m.group(1))).hexdigest()[:16] if m else "no-data")' "$work/out/export.xml")
  printf '8192x8192 %2d-bit %-5s: wall %6.2f s, peak memory %7.1f MB, export file %7.1f MB, png sha256 %s\n' \
    "$bpp" "$content" "$wall" "$(awk -v k="$rss_kb" 'BEGIN { print k / 1024 }')" \
    "$(awk -v b="$export_bytes" 'BEGIN { print b / 1e6 }')" "$png_sha"
  rm -f "$work/out/export.xml"
done
