"""``python -m vestrel [OPTION]... FILE...``: the files decoded, written as vestrel-cli writes them.

Standard output gets each symbol's text (after "FILE: " when there are several files, with the symbology before
it under --show-format); standard error says why a file gave nothing. The exit status is vestrel-cli's: 0 when
every file gave a symbol, 1 when one gave none, 2 when one could not be read. A pipe or a file gets every byte of
the text; a terminal gets what it would act on as escapes, file names included, unless --raw.
"""

from __future__ import annotations

import argparse
import os
import sys
import typing

from . import Error, Symbol, _escaped, read

# vestrel-cli's words for a picture without a symbol, under a Chinese locale and otherwise.
NOT_FOUND = "未找到二维码/条形码"
NOT_FOUND_ENGLISH = "No QR Code or barcode found"
# The most symbols vestrel-cli --all reports.
CLI_ALL_SYMBOLS = 16


def _is_terminal(stream: typing.TextIO) -> bool:
    try:
        return os.isatty(stream.fileno())
    except (AttributeError, OSError, ValueError):
        return False


def _complain(line: bytes) -> None:
    """A line on standard error, its bytes as they are (a file name need not be UTF-8)."""
    sys.stderr.flush()
    sys.stderr.buffer.write(line + b"\n")
    sys.stderr.buffer.flush()


def _bytes(text: str) -> bytes:
    """A text's bytes; a file name's as they were given, whether UTF-8 or not."""
    return text.encode("utf-8", "surrogateescape")


class _Parser(argparse.ArgumentParser):
    """Its complaints may quote an argument, such as a file name a glob made that starts with '-'."""

    def error(self, message: str) -> typing.NoReturn:
        self.print_usage(sys.stderr)
        _complain(_bytes(f"{self.prog}: error: ") + _escaped(_bytes(message), _is_terminal(sys.stderr), False))
        sys.exit(2)


def _arguments(argv: typing.Sequence[str] | None) -> argparse.Namespace:
    parser = _Parser(prog="python -m vestrel", description=__doc__.splitlines()[0])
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
    parser.add_argument("--raw", action="store_true", help="the decoded text as it is, on a terminal too")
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


def _part_label(symbol: Symbol) -> bytes:
    """A part found alone says so to a person, lest it be taken for the whole text."""
    if symbol.sequence is None:
        return b""
    return f"part {symbol.sequence.index + 1} of {symbol.sequence.count or '?'}: ".encode()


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
    not_found = (NOT_FOUND if _speaks_chinese(os.environ) else NOT_FOUND_ENGLISH).encode()
    # A terminal gets inert text, a pipe or a file the text as it is; with several files every line is one file's.
    # File names stay inert on a terminal even with --raw, as vestrel-cli keeps them.
    out_terminal, err_terminal = _is_terminal(sys.stdout), _is_terminal(sys.stderr)
    text_terminal = out_terminal and not args.raw
    status = 0
    out = sys.stdout.buffer
    for file in args.files:
        error_name = _escaped(os.fsencode(file), err_terminal, named)
        try:
            result = read(file, **options)
        except ValueError as refused:
            _complain(b"vestrel: " + _escaped(_bytes(str(refused)), err_terminal, False))
            return 2
        except Error as error:
            _complain(b"vestrel: " + error_name + b": " + _escaped(_bytes(error.detail), err_terminal, False))
            status = 2
            continue
        if not result:
            _complain((error_name + b": " if named else b"") + not_found)
            status = max(status, 1)
        prefix = _escaped(os.fsencode(file), out_terminal, named) + b": " if named else b""
        for symbol in result:
            symbology = symbol.format.encode() + b": " if args.show_format and symbol.format else b""
            part = _part_label(symbol) if text_terminal else b""
            out.write(prefix + symbology + part + _escaped(_bytes(symbol.text), text_terminal, named) + b"\n")
    out.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
