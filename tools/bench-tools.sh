# Sourced by the memory benchmarks: the program to measure and the store makers they need.
# QB_PROGRAM names another qb5to7 to measure (one built from an earlier commit, say); without it
# the release build's is built and measured. QB_JOBS: build jobs (default 4).
jobs=${QB_JOBS:-4}
program=${QB_PROGRAM:-build/release/src/cli/qb5to7}

# bench_build TARGET...: the program (unless QB_PROGRAM is given) and the bench preset's targets.
bench_build() {
  if [ -z "${QB_PROGRAM:-}" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j"$jobs" --target qb5to7 >/dev/null
  fi
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j"$jobs" --target "$@" >/dev/null
}

# bench_text_store WORK MEGABYTES STORE: a text store of about MEGABYTES of payload cut from the
# system's documentation (plain text, compressed files unpacked, and HTML pages, in a fixed
# order), made once: the corpora are kept in WORK, the store marked done beside it.
bench_text_store() {
  local work=$1 mb=$2 store=$3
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
  if [ ! -f "$store.done" ]; then
    build/bench/bench/make_text_store "$store" "$work/corpus.txt" "$work/corpus.html" "$mb"
    touch "$store.done"
  fi
}
