#!/usr/bin/env python3
"""Compares two export files of the same store, made by different builds or on different systems.

They must be equal byte for byte once these are masked: the GUIDs (fresh in every run), the root's
"modified" time, and the computer's name in the root's "source" (each system names the computer its
own way). Where the DATA of a PNG image differs, the two PNG files are decoded and must hold the same
image: the same header, palette and pixels (the deflate stream may differ).

Usage: compare-exports.py EXPECTED ACTUAL     exit status 0 when they match, 1 otherwise.
"""
import base64
import re
import struct
import sys
import zlib

GUID = re.compile(rb"\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}")
MODIFIED = re.compile(rb'( modified=")[^"]*(")')
SOURCE = re.compile(rb'( source=")[^"]*(\.V5IMPORT")')
PNG_DATA = re.compile(rb"^(\s*<DATA>)(iVBORw0KGgo[A-Za-z0-9+/=]*)(</DATA>)$")


def mask(line):
    line = GUID.sub(b"{GUID}", line)
    line = MODIFIED.sub(rb"\1MODIFIED\2", line)
    return SOURCE.sub(rb"\1COMPUTER\2", line)


def png_image(data):
    """The header, palette and unfiltered scanlines of a PNG file: what its pixels are made of."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, header, palette, trns, idat = 8, None, b"", None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]:
            raise ValueError("CRC error in " + kind.decode("latin-1"))
        if kind == b"IHDR":
            header = body
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if interlace:
        raise ValueError("interlaced PNG")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bits = channels * depth
    row = (width * bits + 7) // 8
    bpp = max(1, bits // 8)
    raw = zlib.decompress(idat)
    if len(raw) != (row + 1) * height:
        raise ValueError("wrong amount of image data")
    rows, prev = [], bytearray(row)
    for y in range(height):
        kind, line = raw[y * (row + 1)], bytearray(raw[y * (row + 1) + 1:(y + 1) * (row + 1)])
        for i in range(row):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            elif kind != 0:
                raise ValueError("bad filter type %d" % kind)
        rows.append(bytes(line))
        prev = line
    return header, palette, trns, b"".join(rows)


def same_png(a, b):
    try:
        return png_image(base64.b64decode(a)) == png_image(base64.b64decode(b))
    except (ValueError, KeyError, TypeError, struct.error, zlib.error) as e:
        print("  PNG not readable: %s" % e)
        return False


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1])
        return 2
    with open(sys.argv[1], "rb") as f:
        expected = f.read().split(b"\r\n")
    with open(sys.argv[2], "rb") as f:
        actual = f.read().split(b"\r\n")
    problems, images_compared = 0, 0
    if len(expected) != len(actual):
        print("line counts differ: %d and %d" % (len(expected), len(actual)))
        problems += 1
    for number, (e, a) in enumerate(zip(expected, actual), 1):
        me, ma = mask(e), mask(a)
        if me == ma:
            continue
        pe, pa = PNG_DATA.match(me), PNG_DATA.match(ma)
        if pe and pa and pe.group(1) == pa.group(1):
            images_compared += 1
            if same_png(pe.group(2), pa.group(2)):
                continue
        problems += 1
        if problems <= 10:
            print("line %d differs:\n  %r\n  %r" % (number, e[:200], a[:200]))
    if problems:
        print("%s and %s differ (%d lines)" % (sys.argv[1], sys.argv[2], problems))
        return 1
    print("%s and %s match (%d lines, %d PNG images compared by their pixels)"
          % (sys.argv[1], sys.argv[2], len(expected), images_compared))
    return 0


if __name__ == "__main__":
    sys.exit(main())
