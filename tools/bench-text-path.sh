#!/usr/bin/env bash
# The text-path benchmark: makes a text-heavy store of about MEGABYTES (default 500) of payload cut
# from real text (the system's documentation under /usr/share/doc), then over RUNS (default 7)
# interleaved rounds times the whole qb5to7 process converting it and the floor any converter has,
# "cat export.xml > copy && sync copy" (the same export bytes written to the same disk). Both are
# warm: the store and the export are read once before the rounds, and each round starts with no
# dirty pages. Prints the median and the spread (min-max) of both times, of their ratio and of
# qb5to7's peak memory.
# Usage: tools/bench-text-path.sh [MEGABYTES [RUNS]]   (BENCH_DIR: where the store goes; QB_PROGRAM:
# another qb5to7 to measure, e.g. one built from an earlier commit)
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-500}
runs=${2:-7}
work=${BENCH_DIR:-build/bench-text-path}
. tools/bench-tools.sh
bench_build make_text_store
mkdir -p "$work/out"

# The corpora: plain-text documentation (compressed files unpacked) and HTML pages, in a fixed order.
if [ ! -s "$work/corpus.txt" ] || [ ! -s "$work/corpus.html" ]; then
  : > "$work/corpus.txt"
  find /usr/share/doc -type f \( -name 'copyright' -o -name 'README*' -o -name 'NEWS*' -o -name 'changelog*' \
    -o -name '*.txt' -o -name '*.md' \) -print0 | LC_ALL=C sort -z |
    while IFS= read -r -d '' f; do
      case "$f" in *.gz) zcat -f -- "$f" 2>/dev/null || true ;; *) cat -- "$f" ;; esac
      [ "$(stat -c %s "$work/corpus.txt")" -lt 64000000 ] || break
    done | tr -d '\000' | head -c 64000000 > "$work/corpus.txt" || true
  find /usr/share/doc -type f \( -name '*.html' -o -name '*.htm' \) -print0 | LC_ALL=C sort -z |
    xargs -0 cat -- 2>/dev/null | head -c 16000000 > "$work/corpus.html" || true
fi
store="$work/store-$mb"
if [ ! -f "$store.done" ]; then
  build/bench/bench/make_text_store "$store" "$work/corpus.txt" "$work/corpus.html" "$mb"
  touch "$store.done"
fi

ref="$work/out/export.xml"
run="$work/out/export-run.xml"
copy="$work/out/copy.xml"
rm -f "$ref" "$run" "$copy"
"$program" -q "$store" -o "$ref" --log "$work/importlog.txt"
store_bytes=$(du -sb "$store" | cut -f1)
export_bytes=$(stat -c %s "$ref")

now() { date +%s.%N; }
convert() {
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$program" -q "$store" -o "$run" --log "$work/importlog.txt"
  read -r _ rss_kb < "$work/time.txt"
}
# Each side starts warm and clean: its earlier output gone, every page written, the inputs read.
settle() {
  rm -f "$1"
  sync
  find "$store" -type f -exec cat {} + > /dev/null
  cat "$ref" > /dev/null
}

: > "$work/rounds.txt"
for ((i = 0; i < runs; ++i)); do
  for side in $((i % 2)) $((1 - i % 2)); do
    if [ "$side" -eq 0 ]; then settle "$run"; else settle "$copy"; fi
    t0=$(now)
    if [ "$side" -eq 0 ]; then
      convert
      qb=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { print b - a }')
    else
      cat "$ref" > "$copy" && sync "$copy"
      floor=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { print b - a }')
    fi
  done
  echo "$qb $floor $rss_kb" >> "$work/rounds.txt"
  printf 'round %d: qb5to7 %.2f s, cat+sync %.2f s, ratio %.2f, peak %.1f MB\n' "$((i + 1))" "$qb" "$floor" \
    "$(awk -v a="$qb" -v b="$floor" 'BEGIN { print a / b }')" "$(awk -v k="$rss_kb" 'BEGIN { print k / 1024 }')"
done
# Equal but for what is fresh in every run (GUIDs, the time of the export).
python3 tools/compare-exports.py "$ref" "$run" > /dev/null || { echo "the last round's export differs from the first" >&2; exit 1; }
rm -f "$run" "$copy"

awk -v sb="$store_bytes" -v eb="$export_bytes" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function spread(a, n, unit, fmt) { return sprintf(fmt " %s (" fmt " - " fmt ")", median(a, n), unit, a[1], a[n]) }
  { ++n; q[n] = $1; f[n] = $2; r[n] = $1 / $2; m[n] = $3 / 1024 }
  END {
    printf "store:            %.1f MB\n", sb / 1e6
    printf "export file:      %.1f MB\n", eb / 1e6
    printf "rounds:           %d, interleaved\n", n
    printf "qb5to7:           %s\n", spread(q, n, "s", "%.2f")
    printf "cat+sync:         %s\n", spread(f, n, "s", "%.2f")
    printf "ratio:            %s\n", spread(r, n, "", "%.3f")
    printf "peak memory:      %s\n", spread(m, n, "MB", "%.1f")
  }' "$work/rounds.txt"
