#!/usr/bin/env python3
"""Writes the seed files of the image fuzzers: small BMP, EMF and WMF files, one feature each.

Usage: tools/make-fuzz-seeds.py [fuzz/corpus]
"""
import os
import struct
import sys
import zlib


def bmp(width, height, bpp, pixels, palette=(), header=40, compression=0, masks=(), colors_used=0):
    if header == 12:
        info = struct.pack('<IHHHH', 12, width, height & 0xFFFF, 1, bpp)
        table = b''.join(struct.pack('<BBB', b, g, r) for r, g, b in palette)
    else:
        info = struct.pack('<IiiHHIIiiII', header, width, height, 1, bpp, compression, len(pixels),
                           2835, 2835, colors_used, 0)
        extra = b''.join(struct.pack('<I', m) for m in masks)
        if header > 40:
            info = (info + extra).ljust(header, b'\0')[:header]
        else:
            info += extra
        table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    offset = 14 + len(info) + len(table)
    size = offset + len(pixels)
    return b'BM' + struct.pack('<IHHI', size, 0, 0, offset) + info + table + pixels


def rows(data_rows, row_bytes):
    stride = (row_bytes + 3) // 4 * 4
    return b''.join(bytes(r).ljust(stride, b'\0') for r in reversed(data_rows))


def grey(n):
    return [(i * 255 // max(n - 1, 1),) * 3 for i in range(n)]


def emf():
    header = struct.pack('<II4i4iIIIIHHIIIii ii', 1, 88, 0, 0, 99, 49, 0, 0, 2540, 1270, 0x464D4520,
                         0x10000, 108, 2, 1, 0, 0, 0, 0, 1024, 768, 320, 240)
    eof = struct.pack('<IIIII', 14, 20, 0, 16, 20)
    return header + eof


def wmf(inch):
    words = [0, 0, 96, 48, inch]
    place = struct.pack('<IH4hHI', 0x9AC6CDD7, 0, *words[:4], words[4], 0)
    checksum = 0
    for (w,) in struct.iter_unpack('<H', place):
        checksum ^= w
    place += struct.pack('<H', checksum)
    head = struct.pack('<HHHIHIH', 1, 9, 0x300, 17, 0, 5, 0)
    records = struct.pack('<IH2h', 5, 0x020C, 100, 200) + struct.pack('<IH', 3, 0)
    return place + head + records


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'fuzz', 'corpus')
    seeds = {
        'fuzz_bitmap/pal1.bmp': bmp(9, 2, 1, rows([[0b10110010, 0b10000000], [0b01001101, 0]], 2), grey(2)),
        'fuzz_bitmap/pal4-short-table.bmp': bmp(3, 2, 4, rows([[0x01, 0x20], [0x21, 0x00]], 2), grey(3),
                                                colors_used=3),
        'fuzz_bitmap/pal8-topdown.bmp': bmp(3, -2, 8, b''.join(bytes(r).ljust(4, b'\0') for r in [[0, 1, 2], [2, 1, 0]]),
                                            grey(3), colors_used=3),
        'fuzz_bitmap/pal8-core.bmp': bmp(2, 2, 8, rows([[0, 1], [1, 0]], 2), grey(2), header=12),
        'fuzz_bitmap/rle8.bmp': bmp(5, 3, 8, bytes([2, 1, 0, 3, 2, 1, 0, 0, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1]), grey(4),
                                    compression=1, colors_used=4),
        'fuzz_bitmap/rle4.bmp': bmp(6, 2, 4, bytes([3, 0x12, 0, 3, 0x30, 0x10, 0, 0, 0, 5, 0x12, 0x30, 0x10, 0, 0, 1]),
                                    grey(4), compression=2, colors_used=4),
        'fuzz_bitmap/rgb16-565.bmp': bmp(2, 2, 16, rows([[0xFF, 0xFF, 0x1F, 0x00], [0xE0, 0x07, 0, 0xF8]], 4),
                                         compression=3, masks=(0xF800, 0x07E0, 0x001F)),
        'fuzz_bitmap/rgb24.bmp': bmp(2, 2, 24, rows([[1, 2, 3, 4, 5, 6], [7, 8, 9, 10, 11, 12]], 6)),
        'fuzz_bitmap/rgba32-v5.bmp': bmp(2, 1, 32, rows([[1, 2, 3, 4, 5, 6, 7, 8]], 8), header=124, compression=3,
                                         masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
        'fuzz_metafile/picture.emf': emf(),
        'fuzz_metafile/placeable.wmf': wmf(96),
        'fuzz_metafile/placeable-inch0.wmf': wmf(0),
    }
    text = b'the quick brown fox jumps over the lazy dog ' * 40
    for name, level, strategy in (('stored', 0, zlib.Z_DEFAULT_STRATEGY), ('fixed', 6, zlib.Z_FIXED),
                                  ('dynamic', 6, zlib.Z_DEFAULT_STRATEGY), ('huffman', 6, zlib.Z_HUFFMAN_ONLY)):
        c = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
        seeds['fuzz_deflate_tail/' + name + '.deflate'] = c.compress(text) + c.flush()
    for name, data in seeds.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
