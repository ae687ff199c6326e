#!/usr/bin/env python3
"""The files that cost the bitmap reader and the decode chain the most memory or reading for their size.

Usage: tools/bmp_worst_cases.py DIR

Writes each case whole into DIR and prints one line per case: file name, what the program must do
("loads": read and decoded within the pixel cap; "refused": not read as a picture) and what it is.
bench/worst_cases.sh measures them; tests/kit/make_bmp_corpus.py takes their headers for the fuzzer's
dictionary and seeds. tests/kit/BmpMalformedTest.cpp holds the same cases as a table.
"""
import os
import random
import struct
import sys

CAP = 100_000_000  # the pixel cap, whatever the depth


def headers(width, height, bpp, compression=0, palette=(), data_size=0, file_size=None):
    """File header, 40-byte information header and palette; the pixel data follow."""
    pal = b"".join(bytes([b, g, r, 0]) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    size = file_size if file_size is not None else offset + data_size
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, data_size, 2835, 2835,
                       len(palette), 0)
    return b"BM" + struct.pack("<IHHI", size & 0xFFFFFFFF, 0, 0, offset) + info + pal


BLACK_WHITE = ((0, 0, 0), (255, 255, 255))
GREYS = tuple((i, i, i) for i in range(0, 256, 17))


def stored_row(width, bpp):
    return (width * bpp + 31) // 32 * 4


def one_bit(width, height):
    """1-bit rows all present: 12.5 MB on disk for 100 megapixels. Noise, so that every attempt has edges."""
    rows = random.Random(7).randbytes(stored_row(width, 1) * height)
    return headers(width, height, 1, palette=BLACK_WHITE, data_size=len(rows)) + rows


def rle8(width, height, runs_per_row):
    """A few runs per row and an end of line: about a data byte per 1024 stored bytes, the most a
    compressed file may claim, so the reader's plausibility check lets the size through."""
    row = b"".join(bytes([255, i % 16]) for i in range(runs_per_row)) + b"\x00\x00"
    data = row * height + b"\x00\x01"
    return headers(width, height, 8, compression=1, palette=GREYS, data_size=len(data)) + data


def header_only(width, height, bpp):
    """Headers promising rows that are not there: refused from the headers alone."""
    palette = GREYS if bpp <= 8 else ()
    data = stored_row(width, bpp) * abs(height)
    return headers(width, height, bpp, palette=palette, data_size=data)


# (file name, expected outcome, what it is, maker of the bytes, or a size for a file of zeros past a short text)
CASES = [
    ("1bit-at-cap.bmp", "loads", "1-bit 10000x10000, 12.5 MB: the most pixels per file byte",
     lambda: one_bit(10000, 10000)),
    ("1bit-over-cap.bmp", "refused", "1-bit 10001x10000, rows present: one column over the cap",
     lambda: one_bit(10001, 10000)),
    ("1bit-long-thin.bmp", "refused", "1-bit 100000x1001, rows present: over the cap, within the byte limit",
     lambda: one_bit(100000, 1001)),
    ("rle8-at-cap.bmp", "loads", "RLE8 10000x10000 in 100 KB: 100 MB of pixels",
     lambda: rle8(10000, 10000, 4)),
    ("rle8-over-cap.bmp", "refused", "RLE8 11500x11500 in 138 KB: 132 megapixels from a small file",
     lambda: rle8(11500, 11500, 5)),
    ("24bit-header-over-cap.bmp", "refused", "24-bit 10001x10000 headers alone (300 MB promised)",
     lambda: header_only(10001, 10000, 24)),
    ("8bit-topdown-header-over-cap.bmp", "refused", "8-bit top-down 10000x10001 headers alone",
     lambda: header_only(10000, -10001, 8)),
    ("not-a-bitmap-300mb.bin", "refused", "300 MB that is no picture", 300 << 20),
]


def write(folder):
    os.makedirs(folder, exist_ok=True)
    for name, outcome, what, make in CASES:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            with open(path, "wb") as f:
                if callable(make):
                    f.write(make())
                else:
                    f.write(b"not a picture, only zeros after this line\n")
                    f.truncate(make)
        print(f"{name}\t{outcome}\t{what}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write(sys.argv[1])
