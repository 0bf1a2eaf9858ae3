#!/usr/bin/env bash
# The Windows window's run against the command line's, under Wine: makes stores of 5 000 and
# 50 000 clips of a real store's shape (or the counts given), converts each QB_RUNS times (default
# 3) with qb5to7.exe and through the window (qb5to7-win-bench.exe on a virtual X display: once the
# store's figures show under the import path box, Enter pressed in that box, timed until the run
# has returned), and prints the median and range of each, and the ratio of the medians. The
# console's time is its whole process (Wine's start-up of a few hundredths of a second included;
# its median is printed too), the window's from the key press to the run's return.
# Usage: tools/bench-window-run.sh [CLIPS...]   (BENCH_DIR: where the stores go; QB_JOBS: build jobs)
# Needs the windows preset's tools (tools/setup.sh windows): MinGW-w64, Wine, Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
counts=("${@:-5000}")
[ $# -eq 0 ] && counts=(5000 50000)
runs=${QB_RUNS:-3}
jobs=${QB_JOBS:-4}
work=$(realpath -m "${BENCH_DIR:-build/bench-window}")

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs" --target qb5to7 qb5to7-win-bench >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" --target make_clips_store >/dev/null
console=$root/build/windows/qb5to7.exe
window=$root/build/windows/tests/winapp/qb5to7-win-bench.exe

# Two Wine folders: the desktop of a folder lives on the display it was started with, so the
# window's has its own (tools/wine-window-run.sh).
export LANG=C.UTF-8
console_prefix=$work/wine-console
window_prefix=$work/wine-window
mkdir -p "$work/out"
winpath() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }
out=$(winpath "$work/out")

# seconds COMMAND...: the wall time of the command, its output thrown away.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}
# median TIME...: the middle one (the mean of the two middle ones of an even count).
median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# stats TIME...: "median M s (range LO to HI s)".
stats() {
  printf 'median %7.3f s (range %.3f to %.3f s)' "$(median "$@")" \
    "$(printf '%s\n' "$@" | sort -g | head -1)" "$(printf '%s\n' "$@" | sort -g | tail -1)"
}

run_console() { WINEPREFIX=$console_prefix "$root/tools/wine-run.sh" "$console" "$@"; }
run_window() { WINEPREFIX=$window_prefix "$root/tools/wine-window-run.sh" "$window" "$@"; }
run_console --version >/dev/null  # prepares the Wine folder
startups=()
for _ in 1 2 3; do startups+=("$(seconds run_console --version)"); done
printf 'Wine start-up of qb5to7.exe --version: %s\n' "$(stats "${startups[@]}")"

for n in "${counts[@]}"; do
  store=$work/clips-$n
  [ -f "$store.done" ] || { build/bench/bench/make_clips_store "$store" "$n" >/dev/null && touch "$store.done"; }
  console_times=() window_times=()
  for ((i = 0; i < runs; i++)); do
    rm -f "$work/out"/*
    console_times+=("$(seconds run_console "$(winpath "$store")\\" -o "$out\\console.xml" \
      --log "$out\\console-log.txt" -q)")
    [ -s "$work/out/console.xml" ] || { echo "bench-window-run: the console wrote no export" >&2; exit 1; }
    rm -f "$work/out"/*
    line=$(run_window "$(winpath "$store")\\" "$out" "$out\\window-log.txt" || true)
    case "$line" in
      "window run "*", last line in view, export "*) ;;
      *) echo "bench-window-run: $line" >&2; exit 1 ;;
    esac
    window_times+=("$(awk '{ print $3 }' <<<"$line")")
  done
  echo "$n clips ($(du -sh "$store" | cut -f1) store, $runs runs each; $(sed 's/, export.*//; s/^window run [0-9.]* s, //' <<<"$line")):"
  printf '  console %s\n' "$(stats "${console_times[@]}")"
  printf '  window  %s\n' "$(stats "${window_times[@]}")"
  awk -v w="$(median "${window_times[@]}")" -v c="$(median "${console_times[@]}")" \
    'BEGIN { printf "  window / console: %.2f\n", w / c }'
done
rm -rf "$work/out"
