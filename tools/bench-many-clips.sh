#!/usr/bin/env bash
# The memory benchmark of many tiny clips: makes stores of 250 000 and 1 000 000 clips (or the
# counts given), each clip one short text item, converts each with the release qb5to7 and prints
# wall time, peak memory and the peak's growth per clip between the smallest and largest store.
# Usage: tools/bench-many-clips.sh [CLIPS...]   (BENCH_DIR: where the stores go; QB_PROGRAM: another
# qb5to7 to measure, e.g. one built from an earlier commit)
set -euo pipefail
cd "$(dirname "$0")/.."
counts=("${@:-250000}")
[ $# -eq 0 ] && counts=(250000 1000000)
work=${BENCH_DIR:-build/bench-many-clips}
. tools/bench-tools.sh
bench_build make_many_clips_store
mkdir -p "$work/out"

results=()
for n in "${counts[@]}"; do
  store="$work/store-$n"
  [ -f "$store.done" ] || { build/bench/bench/make_many_clips_store "$store" "$n" && touch "$store.done"; }
  rm -f "$work/out/export.xml" "$work/importlog.txt"
  /usr/bin/time -f '%e %M' -o "$work/time.txt" \
    "$program" -q "$store" -o "$work/out/export.xml" --log "$work/importlog.txt"
  read -r wall rss_kb < "$work/time.txt"
  export_bytes=$(stat -c %s "$work/out/export.xml")
  printf '%8d clips: wall %6.2f s, peak memory %7.1f MB, export file %7.1f MB\n' \
    "$n" "$wall" "$(awk -v k="$rss_kb" 'BEGIN { print k / 1024 }')" "$(awk -v b="$export_bytes" 'BEGIN { print b / 1e6 }')"
  results+=("$n $rss_kb")
  rm -f "$work/out/export.xml"
done

if [ ${#results[@]} -ge 2 ]; then
  read -r n0 k0 <<< "${results[0]}"
  read -r n1 k1 <<< "${results[${#results[@]}-1]}"
  awk -v n0="$n0" -v k0="$k0" -v n1="$n1" -v k1="$k1" 'BEGIN {
    printf "peak memory growth: %.1f bytes per clip (from %d to %d clips)\n", (k1 - k0) * 1024 / (n1 - n0), n0, n1
  }'
fi
