#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests, then each fuzzer for a
# bounded time. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

tools/setup.sh tests gui

cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
ctest --preset release -j"$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
ctest --test-dir build/fuzz --output-on-failure
