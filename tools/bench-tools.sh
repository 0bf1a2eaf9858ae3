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
