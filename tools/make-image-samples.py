#!/usr/bin/env python3
"""Turns rendered screens and photographs into the BMP samples of the real-image benchmark.

Usage: make-image-samples.py OUT_DIR SCREEN_PNG_DIR [PHOTO...]

Each screen (a PNG of render_screens) becomes screens24/<name>.bmp (24 bits), screens32/ (32 bits),
screens8/ (256 colours, a palette made for the screen) and screens1/ (two colours, no dithering).
Each photograph (a JPEG or PNG) is cut to 1920x1080 and becomes photos24/ and photos32/.
Needs Pillow.
"""
import os
import sys

from PIL import Image


def save(image, folder, name):
    os.makedirs(folder, exist_ok=True)
    image.save(os.path.join(folder, name + ".bmp"), "BMP")


def screens(out, png_dir):
    for file in sorted(os.listdir(png_dir)):
        if not file.endswith(".png"):
            continue
        name = file[:-4]
        rgb = Image.open(os.path.join(png_dir, file)).convert("RGB")
        save(rgb, os.path.join(out, "screens24"), name)
        save(rgb.convert("RGBA"), os.path.join(out, "screens32"), name)
        save(rgb.quantize(256), os.path.join(out, "screens8"), name)
        save(rgb.convert("L").convert("1", dither=Image.Dither.NONE), os.path.join(out, "screens1"), name)


def photos(out, files):
    for file in files:
        name = os.path.splitext(os.path.basename(file))[0]
        image = Image.open(file).convert("RGB")
        # Cut to 16:9 around the middle, then scale to 1920x1080.
        w, h = image.size
        if w * 9 > h * 16:
            cut = (w - h * 16 // 9) // 2
            image = image.crop((cut, 0, cut + h * 16 // 9, h))
        else:
            cut = (h - w * 9 // 16) // 2
            image = image.crop((0, cut, w, cut + w * 9 // 16))
        image = image.resize((1920, 1080), Image.Resampling.LANCZOS)
        save(image, os.path.join(out, "photos24"), name)
        save(image.convert("RGBA"), os.path.join(out, "photos32"), name)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    screens(sys.argv[1], sys.argv[2])
    photos(sys.argv[1], sys.argv[3:])


if __name__ == "__main__":
    main()
