#!/bin/sh
# Renders the program's icon res/qb5to7.svg into the PNG that the program and its desktop entry use.
# Needs ImageMagick (Debian package imagemagick).
set -eu
cd "$(dirname "$0")/.."
convert -background none -density 96 res/qb5to7.svg -resize 256x256 -depth 8 res/qb5to7.png
echo "res/qb5to7.png"
