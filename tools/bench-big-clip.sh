#!/usr/bin/env bash
# The memory benchmark of large clips: makes a store with one clip of one 1.5 GB inline item, one
# with a clip of 1500 inline items of 1 MB, one whose clip data file holds 20 MB of empty items,
# and two with one metafile item of 1 GB (enhanced, placeable Windows); converts each with the
# release qb5to7 and prints wall time and peak memory. The stores are deleted afterwards.
# Usage: tools/bench-big-clip.sh   (BENCH_DIR: where the stores go; QB_PROGRAM: another qb5to7 to
# measure, e.g. one built from an earlier commit; QB_JOBS: build jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
work=${BENCH_DIR:-build/bench-big-clip}
. tools/bench-tools.sh
bench_build make_big_clip_store
maker=build/bench/bench/make_big_clip_store
mkdir -p "$work/out"
trap 'rm -rf "$work/store" "$work/out"' EXIT

free_gb=$(df -Pk "$work" | awk 'NR == 2 { print int($4 / 1048576) }')
if [ "$free_gb" -lt 8 ]; then
  echo "bench-big-clip: needs about 8 GB free under $work, has $free_gb GB" >&2
  exit 1
fi

run_case() {
  local name=$1
  shift
  rm -rf "$work/store"
  "$maker" "$@"
  rm -f "$work/out/export.xml" "$work/importlog.txt"
  /usr/bin/time -f '%e %M' -o "$work/time.txt" \
    "$program" -q "$work/store/" -o "$work/out/export.xml" --log "$work/importlog.txt"
  read -r wall rss_kb < "$work/time.txt"
  local export_bytes
  export_bytes=$(stat -c %s "$work/out/export.xml")
  printf '%-34s wall %7.2f s, peak memory %8.1f MB, export file %8.1f MB\n' \
    "$name:" "$wall" "$(awk -v k="$rss_kb" 'BEGIN { print k / 1024 }')" "$(awk -v b="$export_bytes" 'BEGIN { print b / 1e6 }')"
  rm -rf "$work/store" "$work/out/export.xml"
}

run_case "one item of 1.5 GB" one-item "$work/store" 1500000000
run_case "1500 items of 1 MB" many-items "$work/store" 1500 1000000
run_case "20 MB clip data file, empty items" empty-items "$work/store" 20000000
run_case "one enhanced metafile of 1 GB" metafile "$work/store" 1000000000 emf
run_case "one Windows metafile of 1 GB" metafile "$work/store" 1000000000 wmf
