#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus (bmp-corpus/): one tiny file per bitmap variant, valid and damaged, and the
first bytes of each memory worst case; and its dictionary (bmp.dict): the worst cases' headers and the
field values that reach the size limits. Run once by hand; the output is committed. Needs ImageMagick."""

import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "bmp-corpus")
DICT = os.path.join(HERE, "bmp.dict")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import bmp_worst_cases  # noqa: E402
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

# The worst cases' headers and first rows: whole files would make every run as slow as the worst one; the
# mutator reaches the sizes from here and from the dictionary.
HEAD = 2000
words = {}
for name, _, _, make in bmp_worst_cases.CASES:
    if callable(make):
        data = make()
        stem = os.path.splitext(name)[0]
        files["worst-" + stem + ".bmp"] = data[:HEAD]
        # libFuzzer takes words of up to 64 bytes: the file and information headers.
        words["worst_" + stem.replace("-", "_")] = data[:54]

for what, value in {"at_cap": 10000, "over_cap": 10001, "rle_over_cap": 11500, "long": 100000, "thin": 1001,
                    "top_down_over_cap": -10001, "largest": 0x7FFFFFFF}.items():
    words["size_" + what] = struct.pack("<i", value)
for bits in (1, 4, 8, 16, 24, 32):
    words["bits_%d" % bits] = struct.pack("<H", bits)
for number, what in enumerate(["rgb", "rle8", "rle4", "bitfields", "jpeg", "png", "alphabitfields"]):
    words["compression_" + what] = struct.pack("<I", number)
for size in (12, 40, 52, 56, 64, 108, 124):
    words["header_%d" % size] = struct.pack("<I", size)
words["signature"] = b"BM"
words["rle_end_of_line"] = b"\x00\x00"
words["rle_end_of_bitmap"] = b"\x00\x01"
words["rle_delta"] = b"\x00\x02\xff\xff"
words["rle_run"] = b"\xff\x01"

os.makedirs(OUT, exist_ok=True)
for name, data in files.items():
    assert len(data) < 2048, name
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)

with open(DICT, "w") as f:
    f.write("# The bitmap reader fuzzer's dictionary, written by make_bmp_corpus.py.\n")
    for name, word in words.items():
        assert len(word) <= 64, name
        f.write('%s="%s"\n' % (name, "".join("\\x%02x" % b for b in word)))
