#!/bin/sh
# Makes docs/screenshot.png: the window after a run on the repository's sample store
# (examples/store), on a virtual X display.
# Usage: tools/screenshot.sh [BUILD_DIR]   (default build/release; the window and tests built)
# Needs Xvfb and xauth (Debian packages xvfb, xauth).
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
shot="$build/tests/gui/qb5to7-screenshot"
[ -x "$shot" ] || { echo "no $shot: build with the window and the tests first" >&2; exit 1; }

work=$(mktemp -d /tmp/qb5to7-screenshot.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p docs
# The store lies in a folder of a plain name, so the picture shows the same paths each time.
rm -rf /tmp/qb5to7-sample
mkdir -p /tmp/qb5to7-sample/Quillbox5/Data
cp -R examples/store/. /tmp/qb5to7-sample/Quillbox5/Data/
QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1024x600x24 -dpi 96" \
  "$shot" /tmp/qb5to7-sample docs/screenshot.png
rm -rf /tmp/qb5to7-sample
