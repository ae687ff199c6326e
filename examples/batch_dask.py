#!/usr/bin/python3
"""Decodes many pictures on a Dask cluster and writes one JSON line per file, the bytes vestrel-cli --json writes.

    batch_dask.py [--scheduler ADDRESS] [--workers N] [--chunk N] [--all] [--try-rotate]
                  [--charset auto|utf8|ansi] PATH...

Folders are walked for their files (sorted, hidden ones skipped). Without --scheduler a local cluster of N
worker processes runs on this machine; with it (tcp://host:8786) the workers of that cluster decode, and each
of them needs python3-vestrel and the pictures at the same paths. Lines come out in the order of the files.
"""

import argparse
import base64
import decimal
import math
import os
import struct
import sys

DECODED = "解码成功"
NOT_FOUND = "未找到二维码/条形码"


def files_of(paths):
    """The files named, and those in the folders named, in a stable order."""
    for path in paths:
        if os.path.isdir(path):
            found = []
            for folder, subfolders, names in os.walk(path):
                subfolders[:] = sorted(d for d in subfolders if not d.startswith("."))
                found.extend(os.path.join(folder, n) for n in names if not n.startswith("."))
            yield from sorted(found)
        else:
            yield path


def json_string(text):
    """A JSON string as vestrel-cli writes it: every character kept, controls, bidi controls and line separators as
    lower-case \\u escapes, so that the bytes are the command line's."""
    out = ['"']
    for c in text:
        code = ord(c)
        if c in NAMED_ESCAPES:
            out.append(NAMED_ESCAPES[c])
        elif inert(code):
            out.append(f"\\u{code:04x}")
        else:
            out.append(c)
    out.append('"')
    return "".join(out)


def inert(code):
    """Whether vestrel-cli writes the character as an escape: controls, bidi controls, line separators."""
    return code < 0x20 or 0x7F <= code <= 0x9F or 0x202A <= code <= 0x202E or 0x2066 <= code <= 0x2069 or code in (
        0x2028,
        0x2029,
    )


NAMED_ESCAPES = {'"': '\\"', "\\": "\\\\", "\n": "\\n", "\r": "\\r", "\t": "\\t", "\b": "\\b", "\f": "\\f"}


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def shortest_digits(value):
    """The fewest significant digits that read back as the same single-precision number, the nearest of them
    when several do, as a Decimal."""
    exact = decimal.Decimal(value)
    for count in range(1, 10):
        mantissa, exponent = f"{value:.{count - 1}e}".split("e")
        nearest = int(mantissa.replace(".", "").lstrip("-"))
        shift = int(exponent) - (count - 1)
        fits = []
        for digits in (nearest - 1, nearest, nearest + 1):
            if digits <= 0:
                continue
            candidate = decimal.Decimal(digits).scaleb(shift).copy_sign(exact)
            if single(float(candidate)) == value:
                # Halfway between two, the even last digit, as the C++ library rounds.
                fits.append((abs(candidate - exact), digits % 2, candidate))
        if fits:
            return min(fits)[2]
    return exact


def number(value):
    """A number as vestrel-cli writes it (std::to_chars of a float): the shortest digits that give the same single
    precision number back, plain or with an exponent, whichever is shorter (plain on a tie); null when not finite."""
    value = single(value)
    if not math.isfinite(value):
        return "null"
    if value == 0:
        return "-0" if math.copysign(1, value) < 0 else "0"
    shortest = shortest_digits(value).normalize()
    sign, digits, exponent = shortest.as_tuple()
    text = "".join(map(str, digits))
    first = exponent + len(text) - 1  # the power of ten of the first digit
    scientific = text[0] + ("." + text[1:] if len(text) > 1 else "") + f"e{'-' if first < 0 else '+'}{abs(first):02d}"
    # Written plain, a whole number keeps all its digits (printf's %.0f), not the shortest's zeros.
    plain = str(abs(int(value))) if exponent >= 0 else format(shortest.copy_abs(), "f")
    return ("-" if sign else "") + (plain if len(plain) <= len(scientific) else scientific)


def symbol_members(symbol):
    """The members of one symbol, in vestrel-cli's order and words."""
    members = [
        f'"format":{json_string(symbol.format)}',
        f'"text":{json_string(symbol.text)}',
        f'"bytes":"{base64.b64encode(symbol.bytes).decode("ascii")}"',
        # The five by number, a thorough attempt by name, as vestrel-cli --json writes them.
        f'"attempt":{symbol.attempt_index if symbol.attempt.startswith("five:") else json_string(symbol.attempt)}',
        f'"scale":{number(symbol.scale)}',
        f'"rotation":{symbol.rotation}',
        '"points":[' + ",".join(f"[{number(x)},{number(y)}]" for x, y in symbol.points) + "]",
    ]
    if symbol.addon:
        members.append(f'"addon":{json_string(symbol.addon)}')
    if symbol.parts:
        # vestrel-cli numbers the parts from 1.
        members.append('"parts":[' + ",".join(str(part + 1) for part in symbol.parts) + "]")
    elif symbol.sequence:
        index, count, name = symbol.sequence
        of = "null" if count is None else str(count)
        members.append(f'"part":{index + 1},"of":{of}')
        members.append(
            f'"sequence":{{"index":{index},"count":{of},"id":{"null" if name is None else json_string(name)}}}'
        )
    return ",".join(members)


def head(path, status, reason):
    """The members every line starts with; a name that is not UTF-8 also brings its bytes, as vestrel-cli's do."""
    raw = os.fsencode(path)
    line = f'{{"file":{json_string(raw.decode("utf-8", "replace"))}'
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError:
        line += f',"file_bytes":"{base64.b64encode(raw).decode("ascii")}"'
    return line + f',"status":{json_string(status)},"reason":{"null" if reason is None else json_string(reason)}'


# A chunk closes at this many bytes of files: a large picture takes a task of its own, so that the workers share
# a few large pictures evenly, while small ones go many to a task and do not pay a task each.
CHUNK_BYTES = 1 << 20


def chunks_of(files, most):
    """The files in order, in chunks of at most `most` files that pass CHUNK_BYTES with their last file only."""
    chunk, size = [], 0
    for path in files:
        chunk.append(path)
        try:
            size += os.stat(path).st_size
        except OSError:
            pass  # the worker says why
        if len(chunk) == most or size >= CHUNK_BYTES:
            yield chunk
            chunk, size = [], 0
    if chunk:
        yield chunk


EMPTY_SYMBOL = '"format":"","text":"","bytes":"","attempt":null,"scale":null,"rotation":null,"points":[]'


def decode_chunk(files, options):
    """One task: the JSON lines of some files, decoded on a worker, with each line's exit status."""
    import vestrel

    lines = []
    for path in files:
        try:
            result = vestrel.read(path, **options)
        except vestrel.Error as error:
            lines.append((head(path, "error", error.reason) + f',"error":{json_string(error.detail)}}}', 2))
            continue
        status = DECODED if result.symbols else NOT_FOUND
        line = head(path, status, result.reason) + ","
        if options["max_symbols"] != 1:
            line += '"symbols":[' + ",".join("{" + symbol_members(s) + "}" for s in result.symbols) + "]"
        else:
            line += symbol_members(result.symbols[0]) if result.symbols else EMPTY_SYMBOL
        lines.append((line + "}", 0 if result.symbols else 1))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("paths", nargs="+", metavar="PATH")
    parser.add_argument("--scheduler", help="address of a running scheduler (tcp://host:8786)")
    parser.add_argument("--workers", type=int, default=os.cpu_count(), help="local worker processes")
    parser.add_argument("--chunk", type=int, default=16, help="most files per task (fewer when they are large)")
    parser.add_argument("--all", action="store_true", help="every symbol of a picture")
    parser.add_argument("--try-rotate", action="store_true", help="also the picture turned by 90 degrees")
    parser.add_argument("--charset", choices=("auto", "utf8", "ansi"), default="auto")
    parser.add_argument("--fast", action="store_true", help="the five attempts alone, no thorough ones")
    args = parser.parse_args()

    from dask.distributed import Client, LocalCluster

    files = list(files_of(args.paths))
    chunks = list(chunks_of(files, max(1, args.chunk)))
    # vestrel-cli --all reports 16 symbols at most.
    options = {
        "max_symbols": 16 if args.all else 1,
        "try_rotate": args.try_rotate,
        "text_mode": args.charset,
        "thorough": not args.fast,
    }
    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        # One thread per worker process: the decoding uses its core whole.
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True, dashboard_address=None)
        client = Client(cluster)
    status = 0
    try:
        futures = client.map(decode_chunk, chunks, options=options, pure=False)
        for future in futures:
            for line, state in future.result():
                sys.stdout.buffer.write(line.encode() + b"\n")
                status = max(status, state)
            future.release()
        sys.stdout.buffer.flush()
    finally:
        client.close()
        if cluster:
            cluster.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
