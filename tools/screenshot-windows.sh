#!/bin/sh
# Makes docs/screenshot-windows.png: the Windows window after a run on the repository's sample
# store (examples/store), under Wine on a virtual X display.
# Usage: tools/screenshot-windows.sh [BUILD_DIR]   (default build/windows; the preset built)
# Needs Wine, Xvfb and xauth (Debian packages wine64, xvfb, xauth).
set -eu
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/windows}
shot="$build/tests/winapp/qb5to7-win-screenshot.exe"
[ -f "$shot" ] || { echo "no $shot: build the windows preset first" >&2; exit 1; }

work=$(mktemp -d /tmp/qb5to7-screenshot-windows.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p docs
# The store lies in a folder of a plain name, so the picture shows the same paths each time.
sample=/tmp/qb5to7-sample
rm -rf "$sample"
mkdir -p "$sample/Quillbox5/Data"
cp -R examples/store/. "$sample/Quillbox5/Data/"
WINEPREFIX="$work/wine" QB_SCREEN=1024x600x24 "$root/tools/wine-window-run.sh" "$shot" 'Z:\tmp\qb5to7-sample' \
  "Z:$(printf '%s' "$root/docs/screenshot-windows.png" | tr / '\\')"
rm -rf "$sample"
