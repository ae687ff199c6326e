"""``python -m vestrel [OPTION]... FILE...``: the files decoded, written as vestrel-cli writes them to a pipe.

Standard output gets each symbol's text (after "FILE: " when there are several files, with the symbology before
it under --show-format); standard error says why a file gave nothing. The exit status is vestrel-cli's: 0 when
every file gave a symbol, 1 when one gave none, 2 when one could not be read.
"""

from __future__ import annotations

import argparse
import os
import sys
import typing

from . import Error, Result, read

# vestrel-cli's words for a picture without a symbol, under a Chinese locale and otherwise.
NOT_FOUND = "未找到二维码/条形码"
NOT_FOUND_ENGLISH = "No QR Code or barcode found"
# The most symbols vestrel-cli --all reports.
CLI_ALL_SYMBOLS = 16


def _arguments(argv: typing.Sequence[str] | None) -> argparse.Namespace:
    parser = argparse.ArgumentParser(prog="python -m vestrel", description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+", metavar="FILE")
    parser.add_argument("--all", action="store_true", help="every symbol of a picture (up to 16)")
    parser.add_argument("--try-rotate", action="store_true", help="also the picture turned by 90 degrees")
    parser.add_argument("--fast", action="store_true", help="the five attempts alone, no thorough stage")
    parser.add_argument("--show-format", action="store_true", help="the symbology before each text")
    parser.add_argument("--formats", help="the symbologies looked for, comma-separated")
    parser.add_argument("--charset", choices=["auto", "utf8", "ansi"], default="auto")
    parser.add_argument("--utf8", dest="charset", action="store_const", const="utf8")
    parser.add_argument("--ean-addon", choices=["ignore", "read", "require"], default="ignore")
    parser.add_argument("--code39", choices=["standard", "extended"], default="standard")
    return parser.parse_args(argv)


def _speaks_chinese(environ: typing.Mapping[str, str]) -> bool:
    """vestrel-cli's rule: the first language Vestrel speaks in LANGUAGE, or else in LC_ALL, LC_MESSAGES, LANG."""
    languages = environ.get("LANGUAGE") or next(
        (environ[name] for name in ("LC_ALL", "LC_MESSAGES", "LANG") if environ.get(name)), "")
    for language in languages.split(":"):
        if language.startswith("zh"):
            return True
        if language.startswith("en"):
            return False
    return False


def _one_line(text: str) -> str:
    """With several files each line is one file's, as vestrel-cli writes it."""
    return text.replace("\n", "\\x0a").replace("\r", "\\x0d")


def _lines(result: Result, prefix: str, show_format: bool, named: bool) -> list[str]:
    lines = []
    for symbol in result:
        text = _one_line(symbol.text) if named else symbol.text
        lines.append(prefix + (symbol.format + ": " if show_format and symbol.format else "") + text)
    return lines


def main(argv: typing.Sequence[str] | None = None) -> int:
    args = _arguments(argv)
    options = {
        "max_symbols": CLI_ALL_SYMBOLS if args.all else 1,
        "try_rotate": args.try_rotate,
        "thorough": not args.fast,
        "text_mode": args.charset,
        "ean_addon": args.ean_addon,
        "code39": args.code39,
        "formats": args.formats,
    }
    named = len(args.files) > 1
    not_found = NOT_FOUND if _speaks_chinese(os.environ) else NOT_FOUND_ENGLISH
    status = 0
    out = sys.stdout.buffer
    for file in args.files:
        name = _one_line(file) if named else file
        try:
            result = read(file, **options)
        except ValueError as refused:
            print(f"vestrel: {refused}", file=sys.stderr)
            return 2
        except Error as error:
            print(f"vestrel: {name}: {error.detail}", file=sys.stderr)
            status = 2
            continue
        if not result:
            print((name + ": " if named else "") + not_found, file=sys.stderr)
            status = max(status, 1)
        prefix = name + ": " if named else ""
        for line in _lines(result, prefix, args.show_format, named):
            # A file name's bytes as they were given, whether UTF-8 or not.
            out.write(line.encode("utf-8", "surrogateescape") + b"\n")
    out.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
