#!/usr/bin/env python3
"""Files whose metadata, not their pixels, would cost a reader memory or time: one per format and kind.

Usage: tools/format_worst_cases.py DIR [--small | --seeds | --batch | --mixed-batch | --bombs]

Writes each case into DIR and prints one line per case: file name, what the program must do ("loads": read,
its few pixels decoded; "refused": not read as a picture) and what it is. --small writes the same kinds with
fewer repetitions, for the tests; --seeds with one repetition of kilobyte-sized fillers, the fuzzers' seeds
(tests/kit/make_formats_corpus.sh); --batch writes instead the four 100-megapixel pictures of the batch case,
--mixed-batch the pictures whose readers hold the most beside the picture: two deflated TIFFs and two interlaced
PNGs with alpha of 100 megapixels (NumPy and Pillow write them); --bombs whole pictures of zeros in files of kilobytes,
the batch that a budget of 512 MiB must hold to (two of them need more than all of it).
bench/worst_cases.sh measures them; tests/kit/PictureFormatsTest.cpp and tests/cli/CliFilesTest.cpp read them.
"""
import os
import random
import struct
import sys
import zlib

# A white 8x8 picture in each container format, as ImageMagick writes it.
JPEG_8X8 = bytes.fromhex(
    "ffd8ffe000104a46494600010100000100010000ffdb004300100b0c0e0c0a100e0d0e1211101318281a181616183123251d283a"
    "333d3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c656763ffc0000b080008000801011100ffc4"
    "0014000100000000000000000000000000000007ffc40014100100000000000000000000000000000000ffda0008010100003f00"
    "407fffd9")
WEBP_LOSSLESS_8X8 = bytes.fromhex("2f07c0010007d0fffef7bfff8188e87f00")


def png_chunk(kind, data, length=None):
    size = len(data) if length is None else length
    return struct.pack(">I", size) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_head(width, height, depth=8, colour=0):
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))


def png_pixels(width, height, row):
    """Grey rows, each `row` (filter byte included) turned by one byte more than the last."""
    packer = zlib.compressobj(6)
    data = []
    for y in range(height):
        shift = y % (len(row) - 1)
        data.append(packer.compress(b"\x00" + row[1 + shift:] + row[1:1 + shift]))
    data.append(packer.flush())
    return png_chunk(b"IDAT", b"".join(data)) + png_chunk(b"IEND", b"")


def png_text_claim():
    """65 bytes: a tEXt chunk that declares 2 GiB after a 1x1 header, then the file ends."""
    return png_head(1, 1) + png_chunk(b"tEXt", b"Comment\0", length=0x7FFFFFFF)[:-4] + b"\0" * 16


def png_ztxt_bomb(count, inflated_size=7_900_000):
    """Compressed text chunks each inflating to 7.9 MB, before a white 8x8 picture."""
    inflated = zlib.compress(b"a" * inflated_size, 9)
    chunk = png_chunk(b"zTXt", b"Comment\0\0" + inflated)  # keyword, method 0, deflated text
    return png_head(8, 8) + chunk * count + png_pixels(8, 8, b"\x00" + b"\xff" * 8)


def png_unknown_and_icc(count, size=1 << 20):
    """Private chunks, iTXt and iCCP of 1 MB each: nothing reads them, so nothing should keep them."""
    filler = random.Random(3).randbytes(size)
    chunks = (png_chunk(b"prIV", filler) + png_chunk(b"iTXt", b"Comment\0\0\0\0" + filler) +
              png_chunk(b"iCCP", b"icc\0\0" + zlib.compress(filler)))
    return png_head(8, 8) + chunks * count + png_pixels(8, 8, b"\x00" + b"\xff" * 8)


def png_one_long_row(width):
    """One row of 16-bit RGBA pixels, all zero: a small file whose picture is within the cap, but whose rows
    are not (libpng holds two of them at 8 bytes a pixel)."""
    packer = zlib.compressobj(9)
    parts = [packer.compress(b"\x00")]
    block = b"\x00" * (8 << 20)
    for left in range(width * 8, 0, -len(block)):
        parts.append(packer.compress(block[:min(left, len(block))]))
    parts.append(packer.flush())
    return png_head(width, 1, 16, 6) + png_chunk(b"IDAT", b"".join(parts)) + png_chunk(b"IEND", b"")


def jpeg_app_markers(count, size=65533):
    """APP1 (EXIF), APP2 (ICC) and comment markers of 64 KiB each after the start of the picture."""
    body = random.Random(5).randbytes(size)
    markers = b"".join(struct.pack(">BBH", 0xFF, code, size + 2) + body for code in (0xE1, 0xE2, 0xFE))
    return JPEG_8X8[:2] + markers * count + JPEG_8X8[2:]


def tiff_ifd(entries, next_offset):
    body = struct.pack("<H", len(entries))
    for tag, kind, count, value in sorted(entries):
        body += struct.pack("<HHII", tag, kind, count, value)
    return body + struct.pack("<I", next_offset)


def tiff_chain(ifds, huge_count):
    """An 8x8 grey strip whose first directory starts a chain of `ifds` more, with a tag claiming
    `huge_count` values that the file does not hold."""
    pixels = b"\xff" * 64
    first = 8 + len(pixels)
    entries = [(256, 4, 1, 8), (257, 4, 1, 8), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1), (273, 4, 1, 8),
               (277, 3, 1, 1), (278, 4, 1, 8), (279, 4, 1, 64)]
    if huge_count:
        entries.append((270, 2, huge_count, 0x10))  # ImageDescription
        entries.append((33723, 4, huge_count // 4, 0x10))  # IPTC
    size = 2 + 12 * len(entries) + 4
    out = [b"II*\0" + struct.pack("<I", first) + pixels]
    offset = first + size
    out.append(tiff_ifd(entries, offset if ifds else 0))
    small = [(256, 4, 1, 8), (257, 4, 1, 8)]
    for i in range(ifds):
        offset += 2 + 12 * len(small) + 4
        out.append(tiff_ifd(small, offset if i + 1 < ifds else 0))
    return b"".join(out)


def tiff_shared_tags(size):
    """An 8x8 grey strip with fifteen tags, known and private, whose values all are one block of `size` bytes."""
    pixels = b"\xff" * 64
    entries = [(256, 4, 1, 8), (257, 4, 1, 8), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1), (273, 4, 1, 8),
               (277, 3, 1, 1), (278, 4, 1, 8), (279, 4, 1, 64)]
    entries += [(tag, 2, size, 72) for tag in (269, 270, 271, 272, 305, 306, 315, 316, 33432)]
    entries += [(tag, 1, size, 72) for tag in range(40000, 40006)]
    return b"II*\0" + struct.pack("<I", 72 + size) + pixels + b"a" * size + tiff_ifd(entries, 0)


def pnm_missing_data(width, height):
    """A raw PPM header declaring width x height, followed by 100 bytes of the rows it promises."""
    return b"P6\n%d %d\n255\n" % (width, height) + b"\x80" * 100


def tiff_missing_data(width, height, compression=1, strips=1):
    """An RGB TIFF declaring width x height in `strips` strips: uncompressed, 94 bytes of what the rows need; deflated,
    strips of no bytes."""
    rows = -(-height // strips)
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 3, 0), (259, 3, 1, compression), (262, 3, 1, 2),
               (273, 4, strips, 0), (277, 3, 1, 3), (278, 4, 1, rows), (279, 4, strips, 0)]
    arrays = 8 + 2 + 12 * len(entries) + 4  # the three bits per sample, then the strips' offsets and sizes
    data = arrays + 6 + (8 * strips if strips > 1 else 0)
    sizes = [0] * strips if compression != 1 else [3 * width * rows] * strips
    values = {258: arrays, 273: data if strips == 1 else arrays + 6, 279: sizes[0] if strips == 1 else arrays + 6 + 4 * strips}
    entries = [(tag, kind, count, values.get(tag, value)) for tag, kind, count, value in entries]
    tables = struct.pack("<3H", 8, 8, 8)
    if strips > 1:
        tables += struct.pack("<%dI" % strips, *[data] * strips) + struct.pack("<%dI" % strips, *sizes)
    return b"II*\0" + struct.pack("<I", 8) + tiff_ifd(entries, 0) + tables + b"\x80" * (94 if compression == 1 else 0)


def png_data_claim(width, height, interlaced):
    """An RGBA PNG declaring width x height, interlaced or not, whose one IDAT holds 12 bytes of a deflate stream."""
    head = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, int(interlaced)))
    return head + png_chunk(b"IDAT", zlib.compress(b"\0" * 100000, 9)[:12]) + png_chunk(b"IEND", b"")


def png_zeros(width, height, colour=6, interlaced=False):
    """A whole PNG of zeros (RGBA: transparent, shown white; grey: black): a few hundred bytes a megapixel."""
    channels = {0: 1, 2: 3, 6: 4}[colour]
    packer = zlib.compressobj(9)
    row = b"\0" * (1 + width * channels)
    passes = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))
    shapes = [(len(range(x0, width, dx)), len(range(y0, height, dy))) for x0, y0, dx, dy in passes] if interlaced \
        else [(width, height)]
    data = []
    for w, h in shapes:
        if w and h:
            line = row[:1 + w * channels]
            data += [packer.compress(line) for _ in range(h)]
    data.append(packer.flush())
    head = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, int(interlaced)))
    return head + png_chunk(b"IDAT", b"".join(data)) + png_chunk(b"IEND", b"")


def jpeg_no_scan(width, height):
    """A colour JPEG header declaring width x height whose scan header is followed by the end of the picture."""
    head = bytearray()
    at = 2
    while True:  # the 8x8 picture's markers up to and including its scan header
        code, size = JPEG_8X8[at + 1], struct.unpack(">H", JPEG_8X8[at + 2:at + 4])[0]
        segment = bytearray(JPEG_8X8[at:at + 2 + size])
        if code == 0xC0:
            segment[5:9] = struct.pack(">HH", height, width)
        head += segment
        at += 2 + size
        if code == 0xDA:
            return JPEG_8X8[:2] + bytes(head) + b"\xff\xd9"


def tiff_deflate(width, height, data, samples=4):
    """A TIFF of width x height in one deflated strip of `data`, 8 bits a sample, RGB with unassociated alpha."""
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, samples, 8), (259, 3, 1, 8), (262, 3, 1, 2),
               (273, 4, 1, 0), (277, 3, 1, samples), (278, 4, 1, height), (279, 4, 1, len(data))]
    if samples == 4:
        entries.append((338, 3, 1, 2))
    start = 8 + 2 * samples + 2 + 12 * len(entries) + 4
    entries = [(tag, kind, count, start if tag == 273 else value) for tag, kind, count, value in entries]
    return b"II*\0" + struct.pack("<I", 8 + 2 * samples) + struct.pack("<%dH" % samples, *[8] * samples) + \
        tiff_ifd(entries, 0) + data


def tiff_zeros(width, height):
    """A whole RGBA TIFF of zeros in one deflated strip: about 389 KB for 100 megapixels."""
    packer = zlib.compressobj(9)
    row = b"\0" * (width * 4)
    data = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    return tiff_deflate(width, height, data)


def gif_frame_claim(width, height):
    """35 bytes: a GIF whose frame declares width x height and holds two bytes of codes."""
    head = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\xff\xff\xff\x00\x00\x00"
    return head + b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02\x02\x84\x00\x00\x3b"


def webp_lossless(width, height, pixel_bytes):
    """A lossless WebP of width x height whose green code has two symbols, one bit a pixel, the other codes one:
    `pixel_bytes` of zero bits after the codes are that many times eight pixels of black."""
    bits = []

    def put(value, count):
        bits.extend((value >> i) & 1 for i in range(count))

    put(width - 1, 14), put(height - 1, 14), put(0, 1), put(0, 3)  # size, no alpha, version 0
    put(0, 1), put(0, 1), put(0, 1)  # no transform, no colour cache, no meta codes
    put(1, 1), put(1, 1), put(0, 1), put(0, 1), put(1, 8)  # green: two symbols, 0 and 1
    for _ in range(4):  # red, blue, alpha, distance: the one symbol 0
        put(1, 1), put(0, 1), put(0, 1), put(0, 1)
    bits += [0] * (8 * pixel_bytes)
    data = b"\x2f" + bytes(sum(bit << i for i, bit in enumerate(bits[j:j + 8])) for j in range(0, len(bits), 8))
    return b"RIFF" + struct.pack("<I", 4 + 8 + len(data) + len(data) % 2) + b"WEBP" + riff_chunk(b"VP8L", data)


def gif_comments(count, blocks=16):
    """Comment extensions of 255-byte blocks before a white 8x8 frame."""
    comment = b"\x21\xfe" + (b"\xff" + b"c" * 255) * blocks + b"\x00"
    head = b"GIF89a" + struct.pack("<HHBBB", 8, 8, 0x80, 0, 0) + b"\xff\xff\xff\x00\x00\x00"
    frame = b"\x2c" + struct.pack("<HHHHB", 0, 0, 8, 8, 0) + b"\x02" + lzw_zeros(64) + b"\x00"
    return head + comment * count + frame + b"\x3b"


def lzw_zeros(count):
    """GIF LZW data of `count` pixels of index 0 at code size 2: a clear code before each pixel."""
    bits, nbits = 0, 0
    out = bytearray()
    for code in [4, 0] * count + [5]:  # clear, pixel ... end
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    return blocks


def riff_chunk(kind, data, length=None):
    size = len(data) if length is None else length
    return kind + struct.pack("<I", size) + data + (b"\0" if len(data) % 2 else b"")


def webp_unknown_chunks(count, claim=False, size=4 << 20):
    """An extended WebP whose picture follows large unknown chunks (or one claiming 4 GiB)."""
    vp8x = riff_chunk(b"VP8X", struct.pack("<I", 0) + (7).to_bytes(3, "little") + (7).to_bytes(3, "little"))
    filler = random.Random(9).randbytes(size)
    body = b"WEBP" + vp8x
    body += riff_chunk(b"XTRA", filler) * count
    if claim:
        body += b"XTRA" + struct.pack("<I", 0xFFFFFFF0)
    body += riff_chunk(b"VP8L", WEBP_LOSSLESS_8X8)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def webp_animation_after_chunks(count):
    """An animation whose one frame, white 8x8, follows `count` empty unknown chunks: a reader that keeps a record of
    every chunk before the first frame holds tens of bytes for each eight of the file."""
    vp8x = riff_chunk(b"VP8X", struct.pack("<I", 0x02) + (7).to_bytes(3, "little") + (7).to_bytes(3, "little"))
    anim = riff_chunk(b"ANIM", struct.pack("<IH", 0xFFFFFFFF, 0))
    header = (0).to_bytes(6, "little") + (7).to_bytes(3, "little") + (7).to_bytes(3, "little") + (100).to_bytes(3, "little")
    frame = riff_chunk(b"ANMF", header + b"\0" + riff_chunk(b"VP8L", WEBP_LOSSLESS_8X8))
    body = b"WEBP" + vp8x + anim + riff_chunk(b"XTRA", b"") * count + frame
    return b"RIFF" + struct.pack("<I", len(body)) + body


def big_png(seed):
    """A 10000x10000 grey picture of noise rows (each the last turned by a byte): 100 megapixels, a small file."""
    row = b"\x00" + random.Random(seed).randbytes(10000)
    return png_head(10000, 10000) + png_pixels(10000, 10000, row)


def png_interlaced(pixels):
    """An Adam7 PNG of an H x W x 4 uint8 array: RGBA, every row unfiltered."""
    import numpy

    height, width = pixels.shape[:2]
    packer = zlib.compressobj(6)
    data = []
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        rows = pixels[y0::dy, x0::dx].reshape(-1, len(range(x0, width, dx)) * 4)
        framed = numpy.zeros((rows.shape[0], rows.shape[1] + 1), numpy.uint8)
        framed[:, 1:] = rows
        data.append(packer.compress(framed.tobytes()))
    data.append(packer.flush())
    head = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 1))
    return head + png_chunk(b"IDAT", b"".join(data)) + png_chunk(b"IEND", b"")


def mixed_batch(out):
    """Blocky noise of 10000x10000 pixels as deflated TIFFs (the directory after the pixels, as libtiff writes it)
    and as interlaced RGBA PNGs."""
    import numpy
    from PIL import Image

    todo = []
    for i in range(2):
        rng = numpy.random.default_rng(i)
        rgb = numpy.repeat(numpy.repeat(rng.integers(77, 179, (1000, 1000, 3), dtype=numpy.uint8), 10, 0), 10, 1)
        tiff = os.path.join(out, "mixed-%d.tif" % i)
        if not os.path.exists(tiff):
            Image.fromarray(rgb).save(tiff, compression="tiff_adobe_deflate")
        png = "mixed-%d.png" % i
        if not os.path.exists(os.path.join(out, png)):
            rgba = numpy.dstack([rgb, numpy.full(rgb.shape[:2], 230, numpy.uint8)])
            with open(os.path.join(out, png), "wb") as f:
                f.write(png_interlaced(rgba))
        todo += [("mixed-%d.tif" % i, "loads", "RGB 10000x10000 deflated TIFF", None),
                 (png, "loads", "RGBA 10000x10000 interlaced PNG", None)]
    # The TIFFs first: the two PNGs then meet at the end, as the budget admits them.
    return sorted(todo, key=lambda case: not case[0].endswith(".tif"))


def cases(small):
    n = (lambda big, little: little if small else big)
    # Only at full size is the row beyond the limit; smaller, it is just a long picture.
    wide = [] if small else [("png-one-long-row.png", "refused", "100000000x1 16-bit RGBA in 760 KB",
                              lambda: png_one_long_row(100_000_000))]
    return wide + [
        ("png-text-claim.png", "refused", "65 bytes: a tEXt chunk declaring 2 GiB", png_text_claim),
        ("png-ztxt-bomb.png", "loads", "%d zTXt chunks of 7.9 MB inflated each" % n(400, 8),
         lambda: png_ztxt_bomb(n(400, 8))),
        ("png-ztxt-many.png", "loads", "%d zTXt chunks of 7.9 MB inflated each" % n(3000, 2),
         lambda: png_ztxt_bomb(n(3000, 2))),
        ("png-unknown-icc.png", "loads", "%d x private, iTXt and iCCP chunks of 1 MB" % n(100, 2),
         lambda: png_unknown_and_icc(n(100, 2))),
        ("jpeg-app-markers.jpg", "loads", "%d x APP1, APP2 and COM markers of 64 KiB" % n(300, 4),
         lambda: jpeg_app_markers(n(300, 4))),
        ("tiff-ifd-chain.tif", "loads", "a chain of %d directories" % n(200000, 1000), lambda: tiff_chain(n(200000, 1000), 0)),
        ("tiff-huge-counts.tif", "loads", "tags claiming 2^30 values the file does not hold", lambda: tiff_chain(0, 1 << 30)),
        ("tiff-shared-tags.tif", "refused", "15 tags whose values are one block of %d MiB" % n(60, 3),
         lambda: tiff_shared_tags(n(60, 3) << 20)),
        ("gif-comments.gif", "loads", "%d comment extensions of 4 KiB" % n(20000, 50), lambda: gif_comments(n(20000, 50))),
        ("webp-unknown-chunks.webp", "loads", "%d unknown chunks of 4 MiB" % n(60, 2), lambda: webp_unknown_chunks(n(60, 2))),
        ("webp-chunk-claim.webp", "refused", "an unknown chunk declaring 4 GiB", lambda: webp_unknown_chunks(0, True)),
        ("webp-anim-chunks.webp", "loads", "an animation's frame after %d empty chunks" % n(4_000_000, 1000),
         lambda: webp_animation_after_chunks(n(4_000_000, 1000))),
        # Pixels, not metadata, but the same lie: a few bytes declaring hundreds of megabytes.
        ("pnm-missing-data.ppm", "refused", "119 bytes: a PPM header declaring 10000x10000",
         lambda: pnm_missing_data(10000, 10000)),
        ("tiff-missing-data.tif", "refused", "222 bytes: an uncompressed TIFF declaring 10000x10000",
         lambda: tiff_missing_data(10000, 10000)),
        ("tiff-empty-strips.tif", "refused", "a deflated TIFF declaring 10000x10000 in strips of no bytes",
         lambda: tiff_missing_data(10000, 10000, 8, 4)),
        ("tiff-deflate-claim.tif", "refused", "a deflated RGBA TIFF declaring 10000x10000 in a strip of 1 KB",
         lambda: tiff_deflate(10000, 10000, zlib.compress(b"\0" * (1 << 20), 9)[:1024])),
        ("png-interlaced-claim.png", "refused", "69 bytes: an interlaced RGBA PNG declaring 10000x10000",
         lambda: png_data_claim(10000, 10000, True)),
        ("png-plain-claim.png", "refused", "69 bytes: an RGBA PNG declaring 10000x10000",
         lambda: png_data_claim(10000, 10000, False)),
        ("gif-frame-claim.gif", "refused", "35 bytes: a GIF frame declaring 10000x10000", lambda: gif_frame_claim(10000, 10000)),
        ("webp-lossless-claim.webp", "refused", "a lossless WebP of 10000x10000 at a bit a pixel, its data 1 KB",
         lambda: webp_lossless(10000, 10000, 1024)),
        ("jpeg-no-scan.jpg", "refused", "a JPEG header declaring 10000x10000, its scan without data",
         lambda: jpeg_no_scan(10000, 10000)),
    ]


def bombs(out):
    """Whole pictures of zeros in small files, two at a time taking most of 512 MiB, two beyond it alone."""
    return [
        ("bomb-100mp-rgba.tif", "refused", "RGBA 10000x10000 deflated TIFF in one strip", lambda: tiff_zeros(10000, 10000)),
        ("bomb-4000-rgba.png", "loads", "RGBA 4000x4000 PNG", lambda: png_zeros(4000, 4000)),
        ("bomb-4000-interlaced.png", "loads", "interlaced RGBA 4000x4000 PNG", lambda: png_zeros(4000, 4000, 6, True)),
        ("bomb-4000-rgba.tif", "loads", "RGBA 4000x4000 deflated TIFF in one strip", lambda: tiff_zeros(4000, 4000)),
        ("bomb-100mp-interlaced.png", "refused", "interlaced RGBA 10000x10000 PNG",
         lambda: png_zeros(10000, 10000, 6, True)),
        ("bomb-4000-grey.png", "loads", "grey 4000x4000 PNG", lambda: png_zeros(4000, 4000, 0)),
        ("bomb-4000-lossless.webp", "refused", "a lossless WebP of 4000x4000 whose data end after 8192 pixels",
         lambda: webp_lossless(4000, 4000, 1024)),
        ("bomb-4000-rgb.png", "loads", "RGB 4000x4000 PNG", lambda: png_zeros(4000, 4000, 2)),
    ]


def seeds():
    """The same kinds, tiny: one repetition, fillers of a kilobyte."""
    return [
        ("png/text-claim.png", "refused", "", png_text_claim),
        ("png/ztxt.png", "loads", "", lambda: png_ztxt_bomb(2, 4096)),
        ("png/unknown-icc.png", "loads", "", lambda: png_unknown_and_icc(1, 1024)),
        ("jpeg/app-markers.jpg", "loads", "", lambda: jpeg_app_markers(1, 1024)),
        ("tiff/ifd-chain.tif", "loads", "", lambda: tiff_chain(8, 0)),
        ("tiff/huge-counts.tif", "loads", "", lambda: tiff_chain(0, 1 << 30)),
        ("tiff/shared-tags.tif", "loads", "", lambda: tiff_shared_tags(256)),
        ("gif/comments.gif", "loads", "", lambda: gif_comments(3, 2)),
        ("webp/unknown-chunks.webp", "loads", "", lambda: webp_unknown_chunks(1, size=1024)),
        ("webp/chunk-claim.webp", "refused", "", lambda: webp_unknown_chunks(0, True)),
        ("webp/anim-chunks.webp", "loads", "", lambda: webp_animation_after_chunks(3)),
        # Within the fuzzers' pixel limit, so that the check of the data, not of the size, refuses them.
        ("pnm/missing-data.ppm", "refused", "", lambda: pnm_missing_data(1000, 1000)),
        ("tiff/missing-data.tif", "refused", "", lambda: tiff_missing_data(1000, 1000)),
        ("tiff/empty-strips.tif", "refused", "", lambda: tiff_missing_data(1000, 1000, 8, 4)),
        ("tiff/deflate-claim.tif", "refused", "", lambda: tiff_deflate(1000, 1000, zlib.compress(b"\0" * 4096)[:64])),
        ("png/interlaced-claim.png", "refused", "", lambda: png_data_claim(1000, 1000, True)),
        ("gif/frame-claim.gif", "refused", "", lambda: gif_frame_claim(1000, 1000)),
        ("webp/lossless-claim.webp", "refused", "", lambda: webp_lossless(1000, 1000, 64)),
        ("jpeg/no-scan.jpg", "refused", "", lambda: jpeg_no_scan(1000, 1000)),
    ]


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.exit(__doc__)
    out = args[0]
    os.makedirs(out, exist_ok=True)
    if "--mixed-batch" in sys.argv:
        todo = mixed_batch(out)
    elif "--bombs" in sys.argv:
        todo = bombs(out)
    elif "--batch" in sys.argv:
        todo = [("batch-%d.png" % i, "loads", "grey 10000x10000 noise rows", lambda i=i: big_png(i)) for i in range(4)]
    elif "--seeds" in sys.argv:
        todo = seeds()
    else:
        todo = cases("--small" in sys.argv)
    for name, expected, what, make in todo:
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if make and not os.path.exists(path):
            with open(path + ".part", "wb") as f:
                f.write(make())
            os.replace(path + ".part", path)
        print("%s\t%s\t%s" % (name, expected, what))


if __name__ == "__main__":
    main()
