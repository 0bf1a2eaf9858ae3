#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests, the Debian package's check,
# then each fuzzer for a bounded time. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

tools/setup.sh tests gui

cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs"

# The Debian package of that build: its files, lintian, and its programs run from an unpacked copy.
tools/check-package.sh

# The Windows program, built with MinGW-w64 and tested under Wine.
QB_JOBS=$jobs tools/test-windows.sh

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
ctest --test-dir build/fuzz --output-on-failure
