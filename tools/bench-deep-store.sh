#!/usr/bin/env bash
# The deep-store benchmark: builds chains of nested collections (one clip each) and prints, for
# each, the conversion's wall time and how many of the collections reach the export file.
# Cases: 250, 1000 and 5000 levels of short names, and 20 levels of 250-byte names (paths longer
# than 4096 bytes). Give other "LEVELS:NAME_LENGTH" cases as arguments to run those instead.
set -euo pipefail
cd "$(dirname "$0")/.."
work=${BENCH_DIR:-build/bench-deep}
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(250:4 1000:4 5000:4 20:250)
cmake --preset bench >/dev/null
cmake --build --preset bench -j4 --target make_deep_store qb5to7 >/dev/null
mkdir -p "$work"
printf "%-8s %-6s %10s %14s\n" levels name wall_s collections
for c in "${cases[@]}"; do
  levels=${c%%:*}
  name=${c##*:}
  rm -rf "$work/store" "$work/export.xml" "$work/importlog.txt"
  build/bench/bench/make_deep_store "$work/store" "$levels" "$name"
  /usr/bin/time -f '%e' -o "$work/time.txt" \
    build/bench/src/cli/qb5to7 -q "$work/store" -o "$work/export.xml" --log "$work/importlog.txt" || true
  exported=$(grep -c '<Collection' "$work/export.xml" || true)
  printf "%-8s %-6s %10s %8s of %s\n" "$levels" "$name" "$(tail -1 "$work/time.txt")" "$exported" "$levels"
done
rm -rf "$work/store"
