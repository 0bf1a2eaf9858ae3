#!/usr/bin/env bash
# Sets up, builds the command-line tool and converts the sample store shipped in examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh core
cmake -S . -B build/app -DCMAKE_BUILD_TYPE=Release -DQB_BUILD_TESTS=OFF -DQB_BUILD_GUI=OFF >/dev/null
cmake --build build/app -j"$(nproc)" --target qb5to7
mkdir -p build/sample
# The sample holds a damaged item on purpose: the run tells of it and exits 3.
status=0
build/app/src/cli/qb5to7 examples/store -o build/sample/sample-export.xml --log build/sample/importlog.txt || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 3 ]
