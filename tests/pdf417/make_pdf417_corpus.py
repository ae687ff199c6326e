#!/usr/bin/env python3
"""Writes the PDF417 fuzzers' seed corpora: matrix-corpus/ (pictures of real zint symbols, upright,
turned and damaged, in the matrix fuzzer's input format) and codeword-corpus/ (codeword arrays in the
codeword fuzzer's format). Run once by hand; the output is committed. Needs zint."""

import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def modules(args):
    out = subprocess.run(["zint", "-b", "55", "--dump"] + args, check=True, capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        bits = []
        for token in line.split():
            value = int(token, 16)
            n = 4 * len(token)
            bits += [(value >> (n - 1 - i)) & 1 for i in range(n)]
        if bits:
            rows.append(bits)
    width = max(max(i + 1 for i, b in enumerate(r) if b) for r in rows)
    return [r[:width] + [0] * (width - len(r)) for r in rows]


def render(rows, module, height, quiet, turns):
    w = len(rows[0]) * module + 2 * quiet
    h = len(rows) * height + 2 * quiet
    pixels = [[0] * w for _ in range(h)]
    for y in range(h - 2 * quiet):
        for x in range(w - 2 * quiet):
            pixels[y + quiet][x + quiet] = rows[y // height][x // module]
    for _ in range(turns):  # clockwise quarter turns
        pixels = [list(r) for r in zip(*pixels[::-1])]
    return pixels


def matrix_bytes(pixels):
    h, w = len(pixels), len(pixels[0])
    bits = [b for row in pixels for b in row]
    packed = bytearray()
    for i in range(0, len(bits), 8):
        chunk = bits[i:i + 8] + [0] * (8 - len(bits[i:i + 8]))
        packed.append(sum(b << (7 - k) for k, b in enumerate(chunk)))
    return struct.pack("<HH", w - 1, h - 1) + bytes(packed)


def codeword_bytes(columns, codewords):
    return bytes([columns - 1]) + b"".join(struct.pack("<H", c) for c in codewords)


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data)


def main():
    text = modules(["-d", "AB", "--cols=2"])
    numbers = modules(["-d", "000123456789012345", "--cols=3"])
    binary = modules(["--binary", "--esc", "-d", r"\x01\x02\x00\x03\x04\x05\xff\xfe\xfd\xfc\xfb\xfa", "--cols=3"])
    write("matrix-corpus", "text-upright", matrix_bytes(render(text, 2, 5, 4, 0)))
    write("matrix-corpus", "text-quarter", matrix_bytes(render(text, 2, 5, 4, 1)))
    write("matrix-corpus", "numbers-half", matrix_bytes(render(numbers, 2, 6, 3, 2)))
    write("matrix-corpus", "binary-three-quarters", matrix_bytes(render(binary, 3, 5, 2, 3)))
    damaged = [list(r) for r in text]
    for r in damaged:
        r[34:51] = [1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0]
    write("matrix-corpus", "text-damaged", matrix_bytes(render(damaged, 2, 5, 4, 0)))

    # Data codewords between row indicators (value 0 here), three codewords per row.
    def rows_of(data):
        out = []
        for c in data:
            out += [0, c, 0]
        return out

    write("codeword-corpus", "text", codeword_bytes(3, rows_of([2, 1])))
    write("codeword-corpus", "numeric-latch-text", codeword_bytes(3, rows_of([6, 902, 1, 223, 900, 1])))
    write("codeword-corpus", "bytes", codeword_bytes(3, rows_of([7, 901, 134, 461, 860, 248, 599])))
    write("codeword-corpus", "byte-shift", codeword_bytes(3, rows_of([4, 913, 65, 1])))
    write("codeword-corpus", "shifts-latches", codeword_bytes(3, rows_of([5, 839, 870, 31, 865])))
    write("codeword-corpus", "long-numeric", codeword_bytes(3, rows_of(
        [17, 902, 491, 81, 137, 450, 302, 67, 15, 174, 492, 862, 667, 475, 869, 12, 434])))
    write("codeword-corpus", "reserved", codeword_bytes(3, rows_of([8, 905, 901, 910, 902, 927, 913, 926])))


if __name__ == "__main__":
    main()
