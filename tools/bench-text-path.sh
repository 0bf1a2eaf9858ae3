#!/usr/bin/env bash
# The text-path benchmark: makes a text-heavy store of about MEGABYTES (default 500) of payload cut
# from real text (the system's documentation under /usr/share/doc), then over RUNS (default 7)
# interleaved rounds times the whole qb5to7 process converting it against the floor any converter
# has, "cat export.xml > copy && sync copy" (the same export bytes written to the same disk), and
# beside them what the parts alone take: reading the store alone (every file of it to /dev/null),
# writing the export unsynced ("cat export.xml > copy", the copy into the page cache) and qb5to7
# converting into memory (/dev/shm, the conversion without the disk). Every side starts warm and
# clean: the store and the export read before it, no dirty pages left. The rounds run once back to
# back and once with a pause of 3 s before each side (PAUSES, default "0 3": the kernel's writeback
# and page cache behave differently after a rest). For each pause it prints the median and the
# spread (min-max) of every time, of qb5to7's ratio to the floor and of qb5to7's peak memory, and
# how much other processes wrote to the same disk during qb5to7's runs and the floor's (a shared
# disk's other writers slow whichever side they meet).
# Usage: tools/bench-text-path.sh [MEGABYTES [RUNS]]   (BENCH_DIR: where the store goes; QB_PROGRAM:
# another qb5to7 to measure, e.g. one built from an earlier commit; PAUSES: the pauses in seconds)
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-500}
runs=${2:-7}
work=${BENCH_DIR:-build/bench-text-path}
. tools/bench-tools.sh
bench_build make_text_store
mkdir -p "$work/out"

store="$work/store-$mb"
bench_text_store "$work" "$mb" "$store"

ref="$work/out/export.xml"
run="$work/out/export-run.xml"
copy="$work/out/copy.xml"
rm -f "$ref" "$run" "$copy"
"$program" -q "$store" -o "$ref" --log "$work/importlog.txt"
store_bytes=$(du -sb "$store" | cut -f1)
export_bytes=$(stat -c %s "$ref")

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { print b - a }'; }
shm=/dev/shm/qb5to7-bench-text-path.$$
trap 'rm -f "$shm"' EXIT
# Each side starts warm and clean: the earlier outputs gone, every page written, the inputs read.
settle() {
  rm -f "$run" "$copy" "$shm"
  sync
  find "$store" -type f -exec cat {} + > /dev/null
  cat "$ref" > /dev/null
}
# The disk's count of sectors written, by every process: what the others wrote during a run is
# that count's growth less the run's own export, so a slow round can be told from a busy disk.
disk_stat=/sys/class/block/$(basename "$(findmnt -no SOURCE -T "$work" 2>/dev/null || echo none)")/stat
sectors() { if [ -r "$disk_stat" ]; then awk '{ print $7 }' "$disk_stat"; else echo 0; fi; }
# side NAME: runs one side and prints its seconds, for qb5to7 its peak memory in KB (else 0), and
# for the sides that write the export to the disk the MB others wrote to it meanwhile (else 0).
sides=(qb5to7 floor read write memory)
side() {
  local t0 s0 took rss=0 own=0
  s0=$(sectors)
  t0=$(now)
  case "$1" in
    qb5to7 | memory)
      local out=$run
      [ "$1" = memory ] && out=$shm
      /usr/bin/time -f '%M' -o "$work/time.txt" "$program" -q "$store" -o "$out" --log "$work/importlog.txt"
      took=$(since "$t0")
      read -r rss < "$work/time.txt" ;;
    floor) cat "$ref" > "$copy" && sync "$copy" && took=$(since "$t0") ;;
    read) find "$store" -type f -exec cat {} + > /dev/null && took=$(since "$t0") ;;
    write) cat "$ref" > "$copy" && took=$(since "$t0") ;;
  esac
  case "$1" in qb5to7 | floor) own=$export_bytes ;; *) own=-1 ;; esac
  awk -v t="$took" -v m="$rss" -v a="$s0" -v b="$(sectors)" -v own="$own" \
    'BEGIN { o = own < 0 || a == b ? 0 : ((b - a) * 512 - own) / 1e6; print t, m, (o > 0 ? o : 0) }'
}

for pause in ${PAUSES:-0 3}; do
  : > "$work/rounds-$pause.txt"
  for ((i = 0; i < runs; ++i)); do
    # The order turns each round, so no side always follows the same one.
    line=""
    for ((k = 0; k < ${#sides[@]}; ++k)); do
      s=${sides[$(((i + k) % ${#sides[@]}))]}
      settle
      sleep "$pause"
      read -r t m o < <(side "$s")
      eval "t_$s=\$t o_$s=\$o"
      [ "$s" = qb5to7 ] && rss_kb=$m
    done
    echo "$t_qb5to7 $t_floor $t_read $t_write $t_memory $rss_kb $o_qb5to7 $o_floor" >> "$work/rounds-$pause.txt"
    printf 'pause %s s, round %d: qb5to7 %.2f s, floor %.2f s, ratio %.3f, read %.2f s, write %.2f s, in memory %.2f s, peak %.1f MB, others wrote %.0f MB during qb5to7, %.0f MB during the floor\n' \
      "$pause" "$((i + 1))" "$t_qb5to7" "$t_floor" "$(awk -v a="$t_qb5to7" -v b="$t_floor" 'BEGIN { print a / b }')" \
      "$t_read" "$t_write" "$t_memory" "$(awk -v k="$rss_kb" 'BEGIN { print k / 1024 }')" "$o_qb5to7" "$o_floor"
  done
done
# A run after the rounds gives the same export, but for what is fresh in every run (GUIDs, the
# time of the export).
settle
"$program" -q "$store" -o "$run" --log "$work/importlog.txt"
python3 tools/compare-exports.py "$ref" "$run" > /dev/null || { echo "a later run's export differs from the first" >&2; exit 1; }
rm -f "$run" "$copy"

printf 'store:            %.1f MB\nexport file:      %.1f MB\n' "$(awk -v b="$store_bytes" 'BEGIN { print b / 1e6 }')" \
  "$(awk -v b="$export_bytes" 'BEGIN { print b / 1e6 }')"
for pause in ${PAUSES:-0 3}; do
  awk -v pause="$pause" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function spread(a, n, unit, fmt) { return sprintf(fmt " %s (" fmt " - " fmt ")", median(a, n), unit, a[1], a[n]) }
    { ++n; q[n] = $1; f[n] = $2; r[n] = $1 / $2; rd[n] = $3; w[n] = $4; mem[n] = $5; m[n] = $6 / 1024; oq[n] = $7; of[n] = $8 }
    END {
      printf "pause %s s, %d interleaved rounds:\n", pause, n
      printf "  qb5to7:                 %s\n", spread(q, n, "s", "%.3f")
      printf "  floor (cat + sync):     %s\n", spread(f, n, "s", "%.3f")
      printf "  ratio qb5to7 / floor:   %s\n", spread(r, n, "", "%.3f")
      printf "  read the store alone:   %s\n", spread(rd, n, "s", "%.3f")
      printf "  write unsynced (cat):   %s\n", spread(w, n, "s", "%.3f")
      printf "  qb5to7 into memory:     %s\n", spread(mem, n, "s", "%.3f")
      printf "  qb5to7 peak memory:     %s\n", spread(m, n, "MB", "%.1f")
      printf "  disk writes by others:  %s during qb5to7, %s during the floor\n", spread(oq, n, "MB", "%.0f"), spread(of, n, "MB", "%.0f")
    }' "$work/rounds-$pause.txt"
done
