#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus (bmp-corpus/): one tiny file per bitmap variant, valid and damaged.
Run once by hand; the output is committed. Needs ImageMagick."""

import os
import struct
import subprocess
import tempfile

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bmp-corpus")
CONVERT = "/usr/bin/convert"


def magick(args, fmt):
    with tempfile.NamedTemporaryFile(suffix=".bmp") as f:
        subprocess.run([CONVERT, "-seed", "7", "-size", "13x7", "plasma:"] + args + [fmt + f.name], check=True)
        return bytearray(open(f.name, "rb").read())


def u32(b, at):
    return struct.unpack_from("<I", b, at)[0]


def put32(b, at, v):
    struct.pack_into("<I", b, at, v & 0xFFFFFFFF)


def resize_header(b, size, trailing_masks=0):
    old = u32(b, 14)
    header = bytearray(b[14:14 + min(old, size)]) + bytearray(max(0, size - old))
    put32(header, 0, size)
    for i in range(trailing_masks):
        header += b[54 + 4 * i:58 + 4 * i]
    out = b[:14] + header + b[14 + old:]
    put32(out, 10, u32(b, 10) + len(header) - old)
    put32(out, 2, len(out))
    return out


def top_down(b):
    off, w, h, bpp = u32(b, 10), u32(b, 18), u32(b, 22), struct.unpack_from("<H", b, 28)[0]
    stride = (w * bpp + 31) // 32 * 4
    rows = [b[off + y * stride:off + (y + 1) * stride] for y in range(h)]
    out = b[:off] + b"".join(reversed(rows)) + b[off + h * stride:]
    put32(out, 22, -h)
    return out


def hand_rle(bpp, data, w=6, h=4):
    """A 40-byte header, 16 grey entries and the given RLE stream."""
    palette = b"".join(bytes([i * 16, i * 16, i * 16, 0]) for i in range(16))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 1 if bpp == 8 else 2, len(data), 0, 0, 16, 0)
    off = 14 + len(info) + len(palette)
    return bytearray(b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off) + info + palette + data)


files = {
    "core1.bmp": magick(["-colors", "2", "-type", "palette"], "BMP2:"),
    "core8.bmp": magick(["-colors", "40", "-type", "palette"], "BMP2:"),
    "info4.bmp": magick(["-colors", "16", "-type", "palette"], "BMP3:"),
    "info8-rle8.bmp": magick(["-colors", "40", "-type", "palette", "-compress", "RLE"], "BMP3:"),
    "info24-topdown.bmp": top_down(magick([], "BMP3:")),
    "os2-64-24.bmp": resize_header(magick([], "BMP3:"), 64),
    "v5-565.bmp": magick(["-define", "bmp:subtype=RGB565"], "BMP:"),
    "info16-masks.bmp": resize_header(magick(["-define", "bmp:subtype=RGB565"], "BMP:"), 40, 3),
    "v5-argb8888.bmp": magick(["-alpha", "set", "-define", "bmp:subtype=ARGB8888"], "BMP:"),
    "info32-plain.bmp": magick(["-alpha", "set", "-define", "bmp3:alpha=true"], "BMP3:"),
    "rle4-escapes.bmp": hand_rle(4, bytes([5, 0x12, 0, 2, 1, 1, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 3, 0xAB, 0, 1])),
    "rle8-overruns.bmp": hand_rle(8, bytes([9, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 200, 9, 4, 4])),
}

plain16 = resize_header(magick(["-define", "bmp:subtype=RGB555"], "BMP:"), 40)
put32(plain16, 30, 0)
files["info16-plain.bmp"] = plain16

alpha_fields = resize_header(magick(["-alpha", "set", "-define", "bmp:subtype=ARGB8888"], "BMP:"), 40, 4)
put32(alpha_fields, 30, 6)
files["info32-alphabitfields.bmp"] = alpha_fields

files["no-file-header.dib"] = magick(["-colors", "16", "-type", "palette"], "BMP3:")[14:]
files["truncated.bmp"] = magick([], "BMP3:")[:150]
huge = magick([], "BMP3:")
put32(huge, 18, 0x7FFFFFFF)
put32(huge, 22, 0x80000001)
files["huge-dimensions.bmp"] = huge

os.makedirs(OUT, exist_ok=True)
for name, data in files.items():
    assert len(data) < 2048, name
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
