#!/usr/bin/env python3
"""Pictures that make a symbol detector's work explode: fields of QR finder patterns, of Data Matrix L-shapes,
or of random modules, as small grey PNG files.

    tools/finder_tiles.py KIND SIZE MODULE [GAP] OUT.png

KIND is qr-finder (7 x 7 finder patterns, GAP modules apart, 1 by default), dm-frame (10 x 10 Data Matrix
frames: solid L, dotted opposite sides, random inside) or random (each module dark or light); SIZE the picture's
width and height in pixels, MODULE the pixels per module. The same arguments always give the same picture.
"""

import random
import struct
import sys
import zlib


def finder_module(x, y):
    """Whether module (x, y) of a 7 x 7 finder pattern is dark: the ring, then light, then the 3 x 3 core."""
    ring = min(x, y, 6 - x, 6 - y)
    return ring != 1


def qr_finder(size, gap):
    period = 7 + gap
    return lambda x, y: x % period < 7 and y % period < 7 and finder_module(x % period, y % period)


def dm_frame(size, gap, rng):
    period = 10 + gap
    cells = {}

    def dark(x, y):
        cx, cy, u, v = x // period, y // period, x % period, y % period
        if u >= 10 or v >= 10:
            return False
        if u == 0 or v == 9:
            return True  # the solid L: left column, bottom row
        if v == 0:
            return u % 2 == 0  # the dotted top row
        if u == 9:
            return v % 2 == 1  # the dotted right column
        key = (cx, cy, u, v)
        if key not in cells:
            cells[key] = rng.random() < 0.5
        return cells[key]

    return dark


def random_modules(rng):
    cells = {}

    def dark(x, y):
        if (x, y) not in cells:
            cells[(x, y)] = rng.random() < 0.5
        return cells[(x, y)]

    return dark


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) not in (5, 6):
        sys.exit(__doc__)
    kind, size, module = argv[1], int(argv[2]), int(argv[3])
    gap = int(argv[4]) if len(argv) == 6 else 1
    out = argv[-1]
    rng = random.Random(f"{kind} {size} {module} {gap}")
    if kind == "qr-finder":
        dark = qr_finder(size, gap)
    elif kind == "dm-frame":
        dark = dm_frame(size, gap, rng)
    elif kind == "random":
        dark = random_modules(rng)
    else:
        sys.exit(f"unknown kind {kind}")
    # A quiet zone of 4 modules around the field, as printed symbols have; each module row is drawn once.
    quiet = 4 * module
    inner = size - 2 * quiet
    columns = (inner + module - 1) // module
    blank = bytes(b"\xff" * size)
    rows = [blank] * quiet
    for my in range((inner + module - 1) // module):
        cells = bytearray(b"\xff" * size)
        for mx in range(columns):
            if dark(mx, my):
                start = quiet + mx * module
                cells[start:min(start + module, size - quiet)] = b"\0" * (min(start + module, size - quiet) - start)
        rows += [bytes(cells)] * min(module, inner - my * module)
    rows += [blank] * quiet
    with open(out, "wb") as f:
        f.write(png(size, size, rows))


if __name__ == "__main__":
    main(sys.argv)
