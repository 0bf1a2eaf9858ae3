#!/usr/bin/env bash
# Sets up, builds and runs every test: the layout check, the unit and end-to-end tests, clang-tidy,
# the tests again under AddressSanitizer and UBSan, the Debian package's check, the Windows
# program under Wine, then each fuzzer for a bounded time. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

tools/setup.sh tests gui

# The layout first: it takes seconds.
tools/check-style.sh format

cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs"

# clang-tidy over the release build's sources (its compile_commands.json), then over those of the
# benchmarks and the fuzzers, from their builds' compile commands (configured, not built, here).
QB_JOBS=$jobs tools/check-style.sh tidy build/release
cmake --preset bench >/dev/null
QB_JOBS=$jobs tools/check-style.sh tidy build/bench bench
cmake --preset fuzz >/dev/null
QB_JOBS=$jobs tools/check-style.sh tidy build/fuzz fuzz
# And the Windows-only sources, from the MinGW-w64 build's, where MinGW-w64 is installed.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  cmake --preset windows >/dev/null
  QB_JOBS=$jobs tools/check-style.sh tidy build/windows
fi

# The dev build: debug, warnings as errors, AddressSanitizer (with its leak check) and UBSan, which
# stops a test at its first finding. The test preset sets their options.
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$jobs"
ctest --preset dev -j"$jobs"

# The Debian package of the release build: its files, lintian, and its programs run from an unpacked copy.
tools/check-package.sh

# The Windows program, built with MinGW-w64 and tested under Wine.
QB_JOBS=$jobs tools/test-windows.sh

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
ctest --test-dir build/fuzz --output-on-failure
