#!/usr/bin/python3
"""Decodes many pictures on a Dask cluster and writes one JSON line per file, as vestrel-cli --json does.

    batch_dask.py [--scheduler ADDRESS] [--workers N] [--chunk N] [--all] [--try-rotate]
                  [--charset auto|utf8|ansi] PATH...

Folders are walked for their files (sorted, hidden ones skipped). Without --scheduler a local cluster of N
worker processes runs on this machine; with it (tcp://host:8786) the workers of that cluster decode, and each
of them needs python3-vestrel and the pictures at the same paths. Lines come out in the order of the files.
"""

import argparse
import base64
import json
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


def number(value):
    """A single-precision number in its shortest form, as vestrel-cli writes it."""
    single = struct.unpack("f", struct.pack("f", value))[0]
    for digits in range(1, 10):
        text = f"{single:.{digits}g}"
        if struct.unpack("f", struct.pack("f", float(text)))[0] == single:
            break
    if "e" not in text and "." in text:
        text = text.rstrip("0").rstrip(".")
    return json.loads(text) if text not in ("inf", "-inf", "nan") else None


def symbol_members(symbol):
    return {
        "format": symbol.format,
        "text": symbol.text,
        "bytes": base64.b64encode(symbol.bytes).decode("ascii"),
        # The five by number, a thorough attempt by name, as vestrel-cli --json writes them.
        "attempt": symbol.attempt_index if symbol.attempt.startswith("five:") else symbol.attempt,
        "scale": number(symbol.scale),
        "rotation": symbol.rotation,
        "points": [[number(x), number(y)] for x, y in symbol.points],
    }


def head(path, status, reason):
    """The members every line starts with; a name that is not UTF-8 also brings its bytes, as vestrel-cli's do."""
    raw = os.fsencode(path)
    line = {"file": raw.decode("utf-8", "replace")}
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError:
        line["file_bytes"] = base64.b64encode(raw).decode("ascii")
    line.update(status=status, reason=reason)
    return line


def decode_chunk(files, options):
    """One task: the JSON lines of some files, decoded on a worker."""
    import vestrel

    lines = []
    for path in files:
        try:
            result = vestrel.read(path, **options)
        except vestrel.Error as error:
            line = head(path, "error", error.reason)
            line["error"] = error.detail
        else:
            line = head(path, DECODED if result.symbols else NOT_FOUND, result.reason)
            if options["max_symbols"] != 1:
                line["symbols"] = [symbol_members(s) for s in result.symbols]
            elif result.symbols:
                line.update(symbol_members(result.symbols[0]))
            else:
                line.update(format="", text="", bytes="", attempt=None, scale=None, rotation=None, points=[])
        lines.append(json.dumps(line, ensure_ascii=False, separators=(",", ":")))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("paths", nargs="+", metavar="PATH")
    parser.add_argument("--scheduler", help="address of a running scheduler (tcp://host:8786)")
    parser.add_argument("--workers", type=int, default=os.cpu_count(), help="local worker processes")
    parser.add_argument("--chunk", type=int, default=16, help="files per task")
    parser.add_argument("--all", action="store_true", help="every symbol of a picture")
    parser.add_argument("--try-rotate", action="store_true", help="also the picture turned by 90 degrees")
    parser.add_argument("--charset", choices=("auto", "utf8", "ansi"), default="auto")
    parser.add_argument("--fast", action="store_true", help="the five attempts alone, no thorough ones")
    args = parser.parse_args()

    from dask.distributed import Client, LocalCluster

    files = list(files_of(args.paths))
    chunks = [files[i : i + args.chunk] for i in range(0, len(files), max(1, args.chunk))]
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
            for line in future.result():
                print(line, flush=False)
                state = json.loads(line)["status"]
                status = max(status, 2 if state == "error" else 1 if state == NOT_FOUND else 0)
            future.release()
        sys.stdout.flush()
    finally:
        client.close()
        if cluster:
            cluster.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
