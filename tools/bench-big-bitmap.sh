#!/usr/bin/env bash
# The memory benchmark of the largest bitmaps: makes stores of one 8192 x 8192 bitmap at 32 bits
# (photo-like and noise) and at 24 bits (noise), and of one run-length compressed 8-bit bitmap
# (8192 x 8192, which earlier builds also take, and 16384 x 16384; photo-like and noise), converts
# each with the release qb5to7 and prints wall time, peak memory, the export's size and the SHA-256
# of the PNG bytes in its DATA. BENCH_SAMPLES: the samples to run, e.g. "rle8 noise 16384";
# BENCH_VERIFY=1: each converted with --verify (the export read back and checked), which the
# peak memory then includes.
# Usage: tools/bench-big-bitmap.sh   (BENCH_DIR: where the stores go; QB_PROGRAM: another qb5to7
# to measure, e.g. one built from an earlier commit)
set -euo pipefail
cd "$(dirname "$0")/.."
work=${BENCH_DIR:-build/bench-big-bitmap}
. tools/bench-tools.sh
bench_build make_big_bitmap_store
mkdir -p "$work/out"

samples=${BENCH_SAMPLES:-"32 photo 8192;32 noise 8192;24 noise 8192;rle8 photo 8192;rle8 noise 8192;rle8 photo 16384;rle8 noise 16384"}
IFS=';' read -r -a sample_list <<< "$samples"
for sample in "${sample_list[@]}"; do
  read -r bpp content side <<< "$sample"
  store="$work/store-$bpp-$content-$side"
  if [ "$bpp" = rle8 ]; then size_arg=$side; else size_arg=""; fi
  # shellcheck disable=SC2086  # no size for the uncompressed ones
  [ -f "$store.done" ] || { build/bench/bench/make_big_bitmap_store "$store" "$bpp" "$content" $size_arg >/dev/null && touch "$store.done"; }
  rm -f "$work/out/export.xml" "$work/importlog.txt"
  verify=()
  [ "${BENCH_VERIFY:-0}" = 1 ] && verify=(--verify)
  /usr/bin/time -f '%e %M' -o "$work/time.txt" \
    "$program" -q "${verify[@]}" "$store" -o "$work/out/export.xml" --log "$work/importlog.txt"
  read -r wall rss_kb < "$work/time.txt"
  export_bytes=$(stat -c %s "$work/out/export.xml")
  png_sha=$(python3 -c '
import base64, hashlib, re, sys
text = open(sys.argv[1], "rb").read()
m = re.search(rb"<DATA>([A-Za-z0-9+/=]+)</DATA>", text)
print(hashlib.sha256(base64.b64decode(m.group(1))).hexdigest()[:16] if m else "no-data")' "$work/out/export.xml")
  printf '%5sx%-5s %4s %-5s: wall %6.2f s, peak memory %7.1f MB, export file %7.1f MB, png sha256 %s\n' \
    "$side" "$side" "$bpp" "$content" "$wall" "$(awk -v k="$rss_kb" 'BEGIN { print k / 1024 }')" \
    "$(awk -v b="$export_bytes" 'BEGIN { print b / 1e6 }')" "$png_sha"
  rm -f "$work/out/export.xml"
done
