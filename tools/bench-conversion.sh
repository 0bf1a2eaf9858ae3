#!/usr/bin/env bash
# The conversion benchmark: makes a synthetic store of about MEGABYTES (default 500) of payload,
# converts it, and prints wall time, MB/s of store bytes and peak memory, next to the time of
# "base64 -w0 < payload > file && sync file" on the same payload in the same export folder.
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-500}
work=${BENCH_DIR:-build/bench-work}
tools/setup.sh tests
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$(nproc)" --target make_bench_store qb5to7 >/dev/null
mkdir -p "$work/out"
if [ ! -f "$work/store.mb" ] || [ "$(cat "$work/store.mb")" != "$mb" ]; then
  build/bench/bench/make_bench_store "$work/store" "$work/payload.bin" "$mb"
  echo "$mb" > "$work/store.mb"
fi
store_bytes=$(du -sb "$work/store" | cut -f1)
rm -f "$work/out/export.xml" "$work/out/payload.b64"
sync

/usr/bin/time -f '%e %M' -o "$work/time.txt" \
  build/bench/src/cli/qb5to7 -q "$work/store" -o "$work/out/export.xml" --log "$work/importlog.txt"
read -r wall rss_kb < "$work/time.txt"
export_bytes=$(stat -c %s "$work/out/export.xml")

/usr/bin/time -f '%e' -o "$work/time-b64.txt" \
  sh -c "base64 -w0 < '$work/payload.bin' > '$work/out/payload.b64' && sync '$work/out/payload.b64'"
b64_wall=$(cat "$work/time-b64.txt")

awk -v w="$wall" -v rss="$rss_kb" -v sb="$store_bytes" -v eb="$export_bytes" -v bw="$b64_wall" 'BEGIN {
  printf "store:            %.1f MB\n", sb / 1e6
  printf "export file:      %.1f MB\n", eb / 1e6
  printf "conversion wall:  %.2f s (%.0f MB/s of store bytes)\n", w, sb / 1e6 / w
  printf "peak memory:      %.1f MB (target: export file + 64 MB = %.1f MB)\n", rss / 1024, eb / 1048576 + 64
  printf "base64+sync wall: %.2f s\n", bw
  printf "ratio conversion / base64+sync: %.2f\n", w / bw
}'
