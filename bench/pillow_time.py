#!/usr/bin/env python3
"""Pillow's PNG writer alone, at its defaults, on the images of BMP files opened and loaded
beforehand: every run saves all of them once into memory.

Usage: pillow_time.py RUNS BMP_FILE...
Prints one line per run: "pillow <run> <seconds> <png bytes> <cpu seconds>".
"""
import io
import sys
import time

from PIL import Image

runs = int(sys.argv[1])
images = []
for path in sys.argv[2:]:
    im = Image.open(path)
    im.load()
    images.append(im)
for r in range(runs):
    start, cpu = time.perf_counter(), time.process_time()
    size = 0
    for im in images:
        out = io.BytesIO()
        im.save(out, "PNG")
        size += out.tell()
    print(f"pillow {r} {time.perf_counter() - start:.6f} {size} {time.process_time() - cpu:.6f}", flush=True)
