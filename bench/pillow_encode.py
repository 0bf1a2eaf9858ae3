#!/usr/bin/env python3
"""The Pillow side of the real-image benchmark: opens each BMP file and saves it as PNG at
Pillow's defaults (its own PNG writer over zlib at level 6).

Usage: pillow_encode.py OUT_DIR BMP_FILE...
"""
import os
import sys

from PIL import Image

out = sys.argv[1]
for path in sys.argv[2:]:
    Image.open(path).save(os.path.join(out, os.path.basename(path)[:-4] + ".png"))
