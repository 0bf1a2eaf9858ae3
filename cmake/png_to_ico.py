#!/usr/bin/env python3
"""Wraps a PNG of at most 256 x 256 pixels into a Windows icon file: png_to_ico.py IN.png OUT.ico."""
# No Debian library the build has writes icon files; one that holds a PNG (read by Windows since
# Vista) is a 6-byte header and one 16-byte entry before the PNG's own bytes.
import struct
import sys


def main() -> int:
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        png = f.read()
    if png[:8] != b"\x89PNG\r\n\x1a\n" or png[12:16] != b"IHDR":
        sys.exit(f"png_to_ico: {source} is not a PNG file")
    width, height = struct.unpack(">II", png[16:24])
    if not (0 < width <= 256 and 0 < height <= 256):
        sys.exit(f"png_to_ico: {source} is {width} x {height}; an icon is at most 256 x 256")
    header = struct.pack("<HHH", 0, 1, 1)  # reserved, type 1 (icon), one image
    # 256 is written as 0; no palette; one plane, 32 bits a pixel; the size and offset of the PNG.
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    with open(target, "wb") as f:
        f.write(header + entry + png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
