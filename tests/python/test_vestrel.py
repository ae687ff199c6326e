"""The Python module vestrel: every source kind, the failure reasons, threads, and the fields against
vestrel-cli --json on the same pictures."""

import errno
import io
import json
import os
import pty
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import tracemalloc
import tty
import warnings
import zlib
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import numpy
import pytest
from PIL import Image

import vestrel

SOURCE = Path(os.environ["VESTREL_SOURCE_DIR"])
CLI = os.environ["VESTREL_CLI"]
QR = SOURCE / "samples/qrcode.bmp"
QR_TEXT = "Vestrel reads QR Codes: https://example.com/vestrel"


def zint(tmp_path, name, *args):
    out = tmp_path / name
    subprocess.run(["zint", "-o", str(out), *args], check=True, capture_output=True)
    return out


def convert(*args):
    subprocess.run(["convert", *map(str, args)], check=True, capture_output=True)


def cli_json(*args):
    done = subprocess.run([CLI, "--json", *map(str, args)], capture_output=True, text=True)
    return [json.loads(line) for line in done.stdout.splitlines()]


def qr_pixels(channels):
    image = Image.open(QR).convert({1: "L", 3: "RGB", 4: "RGBA"}[channels])
    array = numpy.asarray(image)
    return array if channels > 1 else array.reshape(image.size[1], image.size[0])


SOURCES = {
    "str path": lambda: str(QR),
    "pathlib path": lambda: QR,
    "bytes": lambda: QR.read_bytes(),
    "bytearray": lambda: bytearray(QR.read_bytes()),
    "memoryview": lambda: memoryview(QR.read_bytes()),
    "grey array": lambda: qr_pixels(1),
    "RGB array": lambda: qr_pixels(3),
    "RGBA array": lambda: qr_pixels(4),
    # A crop out of a larger frame: its rows lie apart in memory.
    "cropped array": lambda: numpy.pad(qr_pixels(3), ((5, 5), (7, 9), (0, 0)), constant_values=255)[5:-5, 7:-9],
    "Fortran-ordered array": lambda: numpy.asfortranarray(qr_pixels(1)),
    "PIL image": lambda: Image.open(QR),
    "PIL palette image": lambda: Image.open(QR).convert("P"),
    "PIL grey image": lambda: Image.open(QR).convert("L"),
}


@pytest.mark.parametrize("kind", SOURCES)
def test_every_source_kind_reads_the_same_symbol(kind):
    reference = vestrel.read(str(QR)).symbols[0]
    result = vestrel.read(SOURCES[kind]())
    assert result.reason is None and result.detail is None
    assert len(result.symbols) == 1
    symbol = result.symbols[0]
    assert (symbol.format, symbol.text, symbol.bytes) == ("QRCode", QR_TEXT, QR_TEXT.encode())
    assert (symbol.attempt, symbol.points) == (reference.attempt, reference.points)


def coloured_qr(order, channels):
    """The QR sample in two colours whose greys swap when red and blue do: read in the wrong order, the symbol
    comes out inverted, which the five attempts do not read."""
    dark = numpy.asarray(Image.open(QR).convert("L")) < 128
    ink, paper = [0, 90, 255, 255], [255, 90, 0, 255]
    pixels = numpy.where(dark[..., None], ink[:channels], paper[:channels]).astype(numpy.uint8)
    return numpy.ascontiguousarray(pixels[..., [2, 1, 0, 3][:channels]]) if order == "bgr" else pixels


@pytest.mark.parametrize("channels", [3, 4])
def test_bgr_arrays_read_as_the_same_picture_in_rgb(channels):
    rgb = vestrel.read(coloured_qr("rgb", channels), thorough=False)
    bgr = vestrel.read(coloured_qr("bgr", channels), channels="bgr", thorough=False)
    assert [(s.text, s.points, s.attempt) for s in bgr] == [(s.text, s.points, s.attempt) for s in rgb]
    assert rgb.symbols and rgb[0].text == QR_TEXT
    # The order is what tells them apart: OpenCV's frame taken as RGB is another picture.
    assert not vestrel.read(coloured_qr("bgr", channels), thorough=False)
    with pytest.raises(ValueError, match="channels must be one of rgb, bgr"):
        vestrel.read(coloured_qr("rgb", channels), channels="BGR")


def damaged_pdf417(tmp_path):
    png = zint(tmp_path, "pdf.png", "-b", "55", "--secure=0", "--scale=2", "-d",
               "Vestrel damaged PDF417 test text 0123456789 abcdefghij")
    out = tmp_path / "damaged.bmp"
    convert(png, "-fill", "white", "-draw", "rectangle 100,30 200,60", "-type", "TrueColor", "BMP3:" + str(out))
    return out


def test_found_nothing_says_why(tmp_path):
    blank = numpy.full((60, 80), 255, numpy.uint8)
    result = vestrel.read(blank)
    assert (result.symbols, result.reason) == ([], "no-symbol")
    assert result.detail.startswith("no symbol found")
    assert not result

    result = vestrel.read(damaged_pdf417(tmp_path))
    assert (result.symbols, result.reason) == ([], "symbol-not-verified")


@pytest.mark.parametrize(
    "source, reason",
    [
        (b"hello", "not-a-picture"),
        (QR.read_bytes()[:600], "not-a-picture"),
        (b"P5\n30000 30000\n255\n" + bytes(4096), "picture-too-large"),
    ],
)
def test_unreadable_sources_raise_with_the_reason(source, reason):
    with pytest.raises(vestrel.Error) as raised:
        vestrel.read(source)
    assert raised.value.reason == reason
    assert raised.value.detail


FILE_ERRORS = {
    "missing": (lambda tmp_path: tmp_path / "missing.png", FileNotFoundError, vestrel.FileNotFoundError, errno.ENOENT),
    "folder": (lambda tmp_path: tmp_path, IsADirectoryError, vestrel.IsADirectoryError, errno.EISDIR),
}


@pytest.mark.parametrize("case", FILE_ERRORS)
def test_a_path_that_cannot_be_read_raises_the_os_error(tmp_path, case):
    make, builtin, ours, number = FILE_ERRORS[case]
    path = make(tmp_path)
    for given in (path, str(path)):
        with pytest.raises(builtin) as raised:
            vestrel.read(given)
        error = raised.value
        assert isinstance(error, ours) and isinstance(error, vestrel.Error) and isinstance(error, OSError)
        assert (error.reason, error.filename) == ("file-unreadable", given)
        assert (error.errno, error.strerror) == (number, error.detail) and error.detail


def test_a_file_that_may_not_be_read_raises_permission_error(tmp_path):
    # Root reads every file: the reading runs as nobody then, in a folder nobody may enter.
    folder = Path(tempfile.mkdtemp())
    try:
        folder.chmod(0o755)
        path = folder / "forbidden.png"
        path.write_bytes(QR.read_bytes())
        path.chmod(0)
        script = (
            "import sys, vestrel\n"
            "try:\n"
            f"    vestrel.read({str(path)!r})\n"
            "except PermissionError as error:\n"
            "    assert isinstance(error, vestrel.PermissionError) and isinstance(error, vestrel.Error)\n"
            "    print(error.reason, error.errno, error.filename)\n"
        )
        nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []
        done = subprocess.run([*nobody, sys.executable, "-c", script], capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        assert done.stdout.split() == ["file-unreadable", str(errno.EACCES), str(path)]
    finally:
        shutil.rmtree(folder)


def test_an_array_beyond_the_limit_is_refused_before_it_is_copied():
    # 4 GiB seen through one byte: a copy before the refusal would take all of it.
    huge = numpy.broadcast_to(numpy.zeros(1, numpy.uint8), (65536, 65536))
    tracemalloc.start()
    try:
        with pytest.raises(vestrel.Error) as raised:
            vestrel.read(huge)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert raised.value.reason == "picture-too-large"
    assert "65536x65536" in raised.value.detail
    assert peak < 64 << 20


# Views whose shape and strides reach beyond the memory under them; each would make the library read there.
STRIDED_BEYOND = [
    "as_strided(grey, strides=(2**40, 1))",
    "as_strided(grey, strides=(-2**40, 1))",
    "as_strided(grey, shape=(grey.shape[0] * 2, grey.shape[1]))",
    "as_strided(numpy.frombuffer(bytes(grey), numpy.uint8), shape=(grey.shape[0] + 1, grey.shape[1]),"
    " strides=grey.strides)",
    "as_strided(colour[::-1], strides=(colour.strides[0] * 3, 3, 1))",
    "as_strided(numpy.frombuffer(png, numpy.uint8), shape=(len(png) * 4,))",
    "memoryview(as_strided(numpy.frombuffer(png, numpy.uint8), shape=(len(png) * 4,)))",
]


def test_a_view_beyond_its_memory_is_refused_before_it_is_read():
    # In a process of its own: a read beyond the memory would end the interpreter, not raise.
    script = (
        "import numpy, vestrel\n"
        "from numpy.lib.stride_tricks import as_strided\n"
        f"png = open({str(QR)!r}, 'rb').read()\n"
        "grey = numpy.zeros((100, 120), numpy.uint8)\n"
        "colour = numpy.zeros((100, 120, 3), numpy.uint8)\n"
        f"for view in {STRIDED_BEYOND!r}:\n"
        "    try:\n"
        "        vestrel.read(eval(view))\n"
        "    except ValueError as error:\n"
        "        print(error)\n"
        "    else:\n"
        "        print('read', view)\n"
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert len(lines) == len(STRIDED_BEYOND), done.stdout
    assert all("reach beyond its memory" in line for line in lines), done.stdout


def test_views_within_their_memory_read_whatever_their_strides(tmp_path):
    from numpy.lib.stride_tricks import as_strided

    grey, colour = qr_pixels(1), qr_pixels(3)
    stored = tmp_path / "grey.raw"
    stored.write_bytes(grey.tobytes())

    views = {
        # The picture stored the other way round, read through negative strides.
        "grey, both ways back": numpy.ascontiguousarray(grey[::-1, ::-1])[::-1, ::-1],
        "RGB, every axis back": numpy.ascontiguousarray(colour[::-1, ::-1, ::-1])[::-1, ::-1, ::-1],
        "as_strided within": as_strided(grey, shape=grey.shape, strides=grey.strides),
        "over bytes": numpy.frombuffer(grey.tobytes(), numpy.uint8).reshape(grey.shape),
        "memmap": numpy.memmap(stored, numpy.uint8, "r", shape=grey.shape),
    }
    for name, view in views.items():
        assert [s.text for s in vestrel.read(view)] == [QR_TEXT], name


def test_a_picture_files_bytes_are_read_whole_whatever_the_buffers_shape(tmp_path):
    png = io.BytesIO()
    Image.open(QR).save(png, "PNG")
    # Padded to whole rows of 4 bytes and to whole int32s; bytes after the end of a PNG are left alone.
    data = png.getvalue() + bytes(-len(png.getvalue()) % 8)
    buffers = {
        "2-D memoryview": memoryview(data).cast("B", (len(data) // 4, 4)),
        "int32 memoryview": memoryview(data).cast("i"),
        "2-D int32 memoryview of an array": memoryview(numpy.frombuffer(data, numpy.int32).reshape(-1, 2)),
        "1-D uint8 array": numpy.frombuffer(data, numpy.uint8),
        "1-D array of a file": numpy.fromfile(QR, numpy.uint8),
        "bytearray": bytearray(data),
    }
    for name, buffer in buffers.items():
        assert [s.text for s in vestrel.read(buffer)] == [QR_TEXT], name
    with pytest.raises(ValueError, match="C-contiguous"):
        vestrel.read(memoryview(data)[::2])


def png_head(width, height, depth):
    """The start of a grey PNG file of that size: its header and the first bytes of its pixels, the rest missing,
    so that it opens (a PIL image reads its pixels only when they are asked for) but cannot be loaded."""

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(width + 1))))


@pytest.mark.parametrize("depth", [8, 16])  # an L image as it is, an I;16 one converted first
def test_a_pil_image_beyond_the_limit_is_refused_before_its_pixels_are_copied(tmp_path, depth):
    path = tmp_path / "huge.png"
    path.write_bytes(png_head(12000, 12000, depth))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", Image.DecompressionBombWarning)
        image = Image.open(path)
    with pytest.raises(vestrel.Error) as raised:
        vestrel.read(image)
    assert raised.value.reason == "picture-too-large"
    assert "12000x12000" in raised.value.detail
    # Neither loaded nor converted: its pixels were never read, let alone copied.
    assert image.im is None


def test_the_plugin_is_the_one_beside_the_library(tmp_path):
    # A copy of the library with the echo plug-in beside it, loaded by an interpreter that lives elsewhere.
    library = tmp_path / "libvestrel.so.1"
    shutil.copy(os.environ["VESTREL_LIBRARY"], library)
    shutil.copy(os.environ["VESTREL_ECHO_PLUGIN"], tmp_path / "doDecode.so")
    script = f"import vestrel; print(vestrel.read({str(QR)!r}, plugin=True).symbols[0].text)"
    done = subprocess.run([sys.executable, "-c", script], env={**os.environ, "VESTREL_LIBRARY": str(library)},
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    # The echo plug-in names the size of the grey image it was handed: the first attempt's, doubled.
    width, height = Image.open(QR).size
    assert done.stdout.startswith(f"{2 * width}x{2 * height} ")
    # The library this process loaded has none beside it.
    with pytest.raises(vestrel.Error) as raised:
        vestrel.read(QR, plugin=True)
    assert raised.value.reason == "plugin-failed"


# One row, one column, a few pixels: halved, doubled or scaled by 0.08 they become 0 or 1 pixel wide somewhere.
EXTREME_SHAPES = [(1, 1), (2, 2), (1, 3), (3, 1), (8, 8), (2, 40), (1, 2_000_001), (2_000_001, 1), (2, 1_000_001)]


def shape_pixels(height, width, striped):
    if not striped:
        return numpy.full((height, width), 255, numpy.uint8)
    ys, xs = numpy.indices((height, width), dtype=numpy.int32)
    return numpy.where((xs + ys) // 3 % 2 == 1, 0, 255).astype(numpy.uint8)


@pytest.mark.parametrize("height, width", EXTREME_SHAPES)
def test_extreme_shapes_end_with_a_reason(height, width):
    for striped in (False, True):
        grey = shape_pixels(height, width, striped)
        png = io.BytesIO()
        Image.fromarray(grey).save(png, "PNG")
        for source in (grey, Image.fromarray(grey), png.getvalue()):
            result = vestrel.read(source, all=True, try_rotate=True)
            assert (result.symbols, result.reason) == ([], "no-symbol"), (height, width, striped, type(source))


KNOWN = "QRCode, DataMatrix, PDF417, UPC-A, UPC-E, EAN-8, EAN-13, Code39, Code128, ITF"


def test_options_are_checked():
    with pytest.raises(ValueError, match=rf"Aztec.*\(known: {KNOWN}\)"):
        vestrel.read(QR, formats=["QRCode", "Aztec"])
    with pytest.raises(ValueError, match="Q-R-Code"):
        vestrel.read(QR, formats="Q-R-Code")
    for nothing in ("", " ", [], vestrel.Format(0)):
        with pytest.raises(ValueError, match=rf"known: {KNOWN}"):
            vestrel.read(QR, formats=nothing)
    for wrong in (5, [vestrel.Format.QRCode, 5]):
        with pytest.raises(TypeError, match="formats"):
            vestrel.read(QR, formats=wrong)
    with pytest.raises(ValueError):
        vestrel.read(QR, text_mode="latin1")


def test_format_flags_and_names_narrow_the_readers(tmp_path):
    assert [f.name for f in vestrel.Format] == KNOWN.replace("-", "").split(", ")
    assert (vestrel.Format.EAN13 | vestrel.Format.QRCode).names == ["QRCode", "EAN-13"]
    both = two_symbols(tmp_path)
    Format = vestrel.Format
    for formats, found in [
        (Format.QRCode, ["QRCode"]),
        (Format.EAN13 | Format.QRCode, ["QRCode", "EAN-13"]),
        ([Format.EAN13, "qrcode"], ["QRCode", "EAN-13"]),
        ("qrcode", ["QRCode"]),
        ("EAN13", ["EAN-13"]),
        ("ean-13", ["EAN-13"]),
        ("QRCode, EAN-13", ["QRCode", "EAN-13"]),
        (Format.DataMatrix | Format.ITF, []),
    ]:
        result = vestrel.read(both, formats=formats)
        assert sorted((s.format for s in result), reverse=True) == found, formats
        assert result.reason == (None if found else "no-symbol")


READER_MODES = [
    ("EANX", "590123412345+12345", {"ean_addon": "read"}, ["--ean-addon=read"]),
    ("EANX", "590123412345+12345", {"ean_addon": "ignore"}, []),
    ("UPCA", "01234567890+12", {"ean_addon": "require"}, ["--ean-addon=require"]),
    ("EANX", "590123412345", {"ean_addon": "require"}, ["--ean-addon=require"]),
    ("CODE39", "+A+B", {"code39": "extended"}, ["--code39=extended"]),
    ("CODE39", "+A+B", {}, ["--code39=standard"]),
]


@pytest.mark.parametrize("symbology, data, options, flags", READER_MODES)
def test_reader_modes_read_as_the_command_line_does(tmp_path, symbology, data, options, flags):
    picture = zint(tmp_path, "symbol.bmp", "-b", symbology, "-d", data)
    [line] = cli_json(*flags, picture)
    result = vestrel.read(picture, **options)
    assert result.reason == line["reason"]
    assert [(s.text, s.addon) for s in result] == ([(line["text"], line.get("addon"))] if result else [])


@pytest.mark.parametrize("option", ["ean_addon", "code39"])
def test_reader_modes_are_checked(option):
    with pytest.raises(ValueError, match=option):
        vestrel.read(QR, **{option: "sometimes"})
    with pytest.raises(TypeError, match=option):
        vestrel.read(QR, **{option: 1})


def two_symbols(tmp_path):
    out = tmp_path / "two.png"
    convert(QR, SOURCE / "samples/ean13.bmp", "-background", "white", "-gravity", "center", "+append",
            "-bordercolor", "white", "-border", "20", out)
    return out


def turned_ean(tmp_path):
    out = tmp_path / "turned.png"
    convert(SOURCE / "samples/ean13.bmp", "-rotate", "90", out)
    return out


def symbol_fields(symbol):
    return {
        "format": symbol.format,
        "text": symbol.text,
        "attempt": symbol.attempt,
        "scale": float(numpy.float32(symbol.scale)),
        "rotation": symbol.rotation,
        "points": [[float(numpy.float32(x)), float(numpy.float32(y))] for x, y in symbol.points],
    }


def cli_fields(member):
    # The command line writes single-precision numbers in their shortest form.
    fields = {key: member[key] for key in ("format", "text", "attempt", "scale", "rotation", "points")}
    # The five by number there, by name here.
    if isinstance(fields["attempt"], int):
        fields["attempt"] = f"five:{fields['attempt']}"
    fields["scale"] = float(numpy.float32(fields["scale"]))
    fields["points"] = [[float(numpy.float32(x)), float(numpy.float32(y))] for x, y in fields["points"]]
    return fields


def test_fields_match_the_command_line(tmp_path):
    pictures = [QR, SOURCE / "samples/ean13.bmp", SOURCE / "samples/pdf417.bmp", damaged_pdf417(tmp_path)]
    for picture, line in zip(pictures, cli_json(*pictures)):
        result = vestrel.read(picture)
        assert result.reason == line["reason"], picture
        if result.symbols:
            assert symbol_fields(result.symbols[0]) == cli_fields(line), picture

    turned = turned_ean(tmp_path)
    [line] = cli_json("--try-rotate", turned)
    assert symbol_fields(vestrel.read(turned, try_rotate=True).symbols[0]) == cli_fields(line)

    both = two_symbols(tmp_path)
    [line] = cli_json("--all", both)
    result = vestrel.read(both)
    assert [symbol_fields(s) for s in result] == [cli_fields(s) for s in line["symbols"]]
    assert len(result) == 2


def test_every_symbol_by_default_as_a_sequence_in_reading_order(tmp_path):
    both = two_symbols(tmp_path)
    [first] = cli_json(both)
    result = vestrel.read(both)
    assert len(result) == 2 and result and result.reason is None and result.detail is None
    assert [s.text for s in result] == [s.text for s in result.symbols] == [result[0].text, result[-1].text]
    assert result[:1] == result.symbols[:1]
    assert symbol_fields(result[0]) == cli_fields(first)
    for one in (vestrel.read(both, max_symbols=1), vestrel.read(both, all=False)):
        assert [s.text for s in one] == [result[0].text]
    assert [s.text for s in vestrel.read(both, max_symbols=5)] == [s.text for s in result]
    with pytest.raises(IndexError):
        result[2]
    none = vestrel.read(numpy.full((60, 80), 255, numpy.uint8))
    assert (len(none), list(none), none.reason) == (0, [], "no-symbol")


@pytest.mark.parametrize("limit, error", [(0, ValueError), (-1, ValueError), (2.0, TypeError), (True, TypeError)])
def test_max_symbols_is_checked(limit, error):
    with pytest.raises(error, match="max_symbols"):
        vestrel.read(QR, max_symbols=limit)


def test_a_thorough_attempt_is_named_as_the_command_line_names_it(tmp_path):
    symbol, inverted = tmp_path / "qr.png", tmp_path / "inverted.png"
    subprocess.run(["zint", "-b", "QRCODE", "--scale=4", "-d", "Inverted hello", "-o", str(symbol)], check=True)
    subprocess.run(["convert", str(symbol), "-negate", "-bordercolor", "black", "-border", "20", str(inverted)],
                   check=True)
    [line] = cli_json(inverted)
    [found] = vestrel.read(inverted).symbols
    assert found.attempt == line["attempt"] == "thorough:inverted"
    assert symbol_fields(found) == cli_fields(line)
    assert vestrel.read(inverted, thorough=False).reason == "no-symbol"


@pytest.mark.parametrize("symbology", ["QRCODE", "PDF417"])
def test_a_lone_part_keeps_its_own_text_and_tells_its_place(tmp_path, symbology):
    part = zint(tmp_path, "part.png", "-b", symbology, "--scale=4", "--structapp=2,4,7", "-d", "Second")
    [line] = cli_json(part)
    [symbol] = vestrel.read(part).symbols
    assert (symbol.text, symbol.bytes) == ("Second", b"Second")
    assert symbol.sequence == (1, 4, line["sequence"]["id"])
    assert symbol.sequence._asdict() == line["sequence"]
    assert vestrel.read(QR).symbols[0].sequence is None


@pytest.mark.parametrize("symbology", ["58", "71"])
def test_a_declared_utf8_text_goes_on_past_an_ill_formed_byte(tmp_path, symbology):
    picture = zint(tmp_path, "eci.png", "-b", symbology, "--quietzones", "--eci=26", "--binary", "--esc", "-d",
                   r"hello\xffworld")
    [symbol] = vestrel.read(picture).symbols
    assert (symbol.text, symbol.bytes) == ("hello\ufffdworld", b"hello\xffworld")


def test_threads_decode_their_own_pictures(tmp_path):
    texts = [f"picture {i} of eight" for i in range(8)]
    pictures = [zint(tmp_path, f"{i}.png", "-b", "58" if i % 2 else "71", "--quietzones", "--scale=3", "-d", text)
                for i, text in enumerate(texts)]
    with ThreadPoolExecutor(8) as pool:
        found = list(pool.map(lambda p: vestrel.read(p).symbols[0].text, pictures * 3))
    assert found == texts * 3


def test_the_gil_is_free_while_decoding(tmp_path):
    # A large picture without a symbol runs all five attempts. While it does, this thread must keep running:
    # were the GIL held, the longest pause between two of its steps would be about the whole decode.
    big = numpy.random.default_rng(1).integers(0, 256, (2000, 3000), numpy.uint8)
    took = []

    def decode():
        start = time.perf_counter()
        vestrel.read(big)
        took.append(time.perf_counter() - start)

    worker = threading.Thread(target=decode)
    longest, last = 0.0, time.perf_counter()
    worker.start()
    while worker.is_alive():
        now = time.perf_counter()
        longest, last = max(longest, now - last), now
    worker.join()
    assert longest < took[0] / 2, (longest, took[0])


@pytest.mark.parametrize("turn, orientation", [(0, 0), (90, 90), (180, 180), (270, -90)])
@pytest.mark.parametrize("symbology", ["58", "20"])
def test_orientation_and_bounds_follow_the_symbol(tmp_path, symbology, turn, orientation):
    upright = vestrel.read(zint(tmp_path, "upright.png", "-b", symbology, "--scale=3", "-d", "orient"))[0]
    turned = vestrel.read(zint(tmp_path, "turned.png", "-b", symbology, "--scale=3", f"--rotate={turn}", "-d",
                               "orient"), try_rotate=True)[0]
    assert turned.orientation == orientation
    x, y, width, height = turned.bounds
    assert (x, y, x + width, y + height) == (min(p[0] for p in turned.points), min(p[1] for p in turned.points),
                                             max(p[0] for p in turned.points), max(p[1] for p in turned.points))
    # A quarter turn swaps the rectangle's sides.
    sides = (upright.bounds.width, upright.bounds.height)
    assert (width, height) == (sides if turn % 180 == 0 else sides[::-1])


@pytest.mark.parametrize("symbology, bars_only", [("20", ["--notext"]), ("55", [])])
def test_points_take_in_the_whole_symbol_zint_drew(tmp_path, symbology, bars_only):
    """A 1-D symbol's bars to their full height, never the text under them; a PDF417 to its picture's edges."""
    args = ["-b", symbology, "--scale=2", "-d", "Whole 123"]
    drawn = zint(tmp_path, "drawn.png", *args)
    size = Image.open(drawn).size
    # The symbol without its text, on a canvas as large: its dark pixels are the bars.
    bare = Image.new("L", size, 255)
    bare.paste(Image.open(zint(tmp_path, "bare.png", *args, *bars_only)).convert("L"), (0, 0))
    ys, xs = numpy.nonzero(numpy.asarray(bare) < 128)
    left, top, right, bottom = xs.min(), ys.min(), xs.max(), ys.max()
    [symbol] = vestrel.read(drawn)
    corners = [(left, top), (right, top), (right, bottom), (left, bottom)]
    assert all(abs(x - cx) <= 1 and abs(y - cy) <= 1 for (x, y), (cx, cy) in zip(symbol.points, corners)), \
        (symbol.points, corners)
    x, y, width, height = symbol.bounds
    assert abs(width - (right - left)) <= 2 and abs(height - (bottom - top)) <= 2


def test_symbols_show_their_points_and_name_their_attempt():
    [symbol] = vestrel.read(QR)
    assert (symbol.attempt, symbol.attempt_index) == ("five:0", 0)
    assert repr(symbol) == (f"Symbol(format='QRCode', text={QR_TEXT!r}, "
                            f"points=[(0, 0), (232, 0), (232, 232), (0, 232)], attempt='five:0')")
    assert repr(vestrel.read(QR)).startswith("Result(symbols=[Symbol(format='QRCode'")


def test_python_m_vestrel_writes_what_vestrel_cli_writes(tmp_path):
    two_lines = zint(tmp_path, "two lines.png", "-b", "QRCODE", "--scale=3", "--esc", "-d", r"first\nsecond")
    blank = tmp_path / "blank.png"
    Image.new("L", (60, 40), 255).save(blank)
    ean = SOURCE / "samples/ean13.bmp"
    both = two_symbols(tmp_path)
    for args in [
        [QR],
        [two_lines],
        [QR, two_lines, ean, blank, tmp_path / "missing.png"],
        ["--all", "--show-format", both, QR],
        ["--formats=ean13", both],
        ["--formats=Aztec", QR],
    ]:
        env = {**os.environ, "LC_ALL": "C.UTF-8", "LANGUAGE": ""}
        ours = subprocess.run([sys.executable, "-m", "vestrel", *map(str, args)], capture_output=True, env=env)
        theirs = subprocess.run([CLI, *map(str, args)], capture_output=True, env=env)
        assert (ours.returncode, ours.stdout) == (theirs.returncode, theirs.stdout), args
        if "--formats=Aztec" not in args:  # the refusal names the option there, the value here
            assert ours.stderr.replace(b"vestrel:", b"vestrel-cli:") == theirs.stderr, args


@pytest.mark.parametrize("language", [{"LANGUAGE": "de:zh_CN"}, {"LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "", "LANG": "zh_TW.UTF-8"},
                                      {"LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "", "LANG": "en_US.UTF-8"}])
def test_python_m_vestrel_speaks_vestrel_clis_language(tmp_path, language):
    blank = tmp_path / "blank.png"
    Image.new("L", (60, 40), 255).save(blank)
    env = {**os.environ, **language}
    ours = subprocess.run([sys.executable, "-m", "vestrel", blank], capture_output=True, env=env)
    theirs = subprocess.run([CLI, blank], capture_output=True, env=env)
    assert ours.stderr == theirs.stderr and ours.returncode == theirs.returncode == 1


def run_in_terminals(args, env):
    """Runs a program with standard output and standard error on terminals of their own, raw so that every byte
    written arrives as it is; its status and what each terminal got."""
    ends = [pty.openpty() for _ in range(2)]
    for _, terminal in ends:
        tty.setraw(terminal)
    try:
        done = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=ends[0][1], stderr=ends[1][1], env=env,
                              timeout=300)
    finally:
        for _, terminal in ends:
            os.close(terminal)
    got = []
    for controller, _ in ends:
        chunks = []
        while True:
            try:
                chunk = os.read(controller, 65536)
            except OSError:  # EIO: the program's end is closed and everything it wrote has been read
                break
            if not chunk:
                break
            chunks.append(chunk)
        os.close(controller)
        got.append(b"".join(chunks))
    return done.returncode, got[0], got[1]


# A clipboard write (OSC 52), a screen clear, a bell, a carriage return, a right-to-left override and a line
# separator, and a newline.
HOSTILE = "A\x1b]52;c;cHduZWQ=\x07B\x1b[2J\rC\u202eD\u2028E\nF"
HOSTILE_SHOWN = rb"A\x1b]52;c;cHduZWQ=\x07B\x1b[2J\x0dC\u202eD\u2028E" + b"\nF"
ACTIVE = [b"\x1b", b"\x07", b"\r", "\u202e".encode(), "\u2028".encode()]


def test_python_m_vestrel_writes_to_a_terminal_what_vestrel_cli_writes(tmp_path):
    hostile = zint(tmp_path, "hostile.png", "-b", "QRCODE", "--scale=3", "-d", HOSTILE)
    named = tmp_path / "q\x1b]0;title\x07\u202e.png"
    shutil.copy(hostile, named)
    blank = tmp_path / os.fsdecode(b"b\x1b[2J\xff.png")
    Image.new("L", (60, 40), 255).save(blank, "PNG")
    part = zint(tmp_path, "part.png", "-b", "QRCODE", "--scale=4", "--structapp=2,4,7", "-d", "Second")
    env = {**os.environ, "LC_ALL": "C.UTF-8", "LANGUAGE": ""}
    shown_named = os.fsencode(tmp_path) + rb"/q\x1b]0;title\x07\u202e.png: "
    one_line = HOSTILE.encode().replace(b"\n", rb"\x0a").replace(b"\r", rb"\x0d")
    cases = [
        ([hostile], HOSTILE_SHOWN + b"\n"),
        (["--raw", hostile], HOSTILE.encode() + b"\n"),
        ([named, blank], shown_named + HOSTILE_SHOWN.replace(b"\n", rb"\x0a") + b"\n"),
        # File names stay inert on a terminal even with --raw; the text is raw but for its line breaks.
        (["--raw", named, QR], shown_named + one_line + b"\n" + os.fsencode(QR) + b": " + QR_TEXT.encode() + b"\n"),
        (["--all", "--show-format", part, tmp_path / os.fsdecode(b"missing\x1b]52;c;eA==\x07\xff.png")], None),
        (["--raw", part], b"Second\n"),
    ]
    for args, expected in cases:
        ours = run_in_terminals([sys.executable, "-m", "vestrel", *args], env)
        theirs = run_in_terminals([CLI, *args], env)
        assert (ours[0], ours[1]) == (theirs[0], theirs[1]), args
        assert ours[2].replace(b"vestrel:", b"vestrel-cli:") == theirs[2], args
        assert expected is None or ours[1] == expected, args
        assert not any(active in ours[2] for active in ACTIVE), ours
        if "--raw" not in args:
            assert not any(active in ours[1] for active in ACTIVE), ours
    assert run_in_terminals([sys.executable, "-m", "vestrel", part], env)[1] == b"part 2 of 4: Second\n"
    status, _, err = run_in_terminals([sys.executable, "-m", "vestrel", named, blank], env)
    assert (status, err) == (1, os.fsencode(tmp_path) + rb"/b\x1b[2J\xff.png: No QR Code or barcode found" + b"\n")

    # An argument quoted in a complaint: a name a glob made that looks like an option.
    status, _, err = run_in_terminals([sys.executable, "-m", "vestrel", QR, "-\x1b[2J.png"], env)
    assert status == 2 and rb"-\x1b[2J.png" in err and b"\x1b" not in err

    # A pipe gets every byte, the names' too.
    piped = subprocess.run([sys.executable, "-m", "vestrel", hostile], capture_output=True, env=env)
    assert piped.stdout == HOSTILE.encode() + b"\n"
    piped = subprocess.run([sys.executable, "-m", "vestrel", named, blank], capture_output=True, env=env)
    assert piped.stdout == os.fsencode(named) + b": " + one_line + b"\n"
    assert piped.stderr == os.fsencode(blank) + b": No QR Code or barcode found\n"


def test_pip_installs_the_package_offline(tmp_path):
    # A copy of the source folder: pip builds in the tree it is given.
    source = tmp_path / "python"
    shutil.copytree(SOURCE / "python", source, ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", venv], check=True)
    done = subprocess.run([venv / "bin/pip", "install", "--no-build-isolation", "--no-index", source],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    installed = Path(subprocess.run([venv / "bin/python", "-c", "import vestrel.__main__ as m; print(m.__file__)"],
                                    cwd=tmp_path, capture_output=True, text=True,
                                    env={**os.environ, "PYTHONPATH": ""}).stdout.strip()).parent
    assert (installed / "py.typed").exists() and installed.is_relative_to(venv)
    # The library beside the package is the one it loads, with nothing set in the environment.
    shutil.copy(os.environ["VESTREL_LIBRARY"], installed / "libvestrel.so.1")
    env = {key: value for key, value in os.environ.items() if key not in ("VESTREL_LIBRARY", "PYTHONPATH")}
    script = "import sys, vestrel; print(vestrel.version(), vestrel.read(sys.argv[1])[0].text)"
    done = subprocess.run([venv / "bin/python", "-c", script, QR], cwd=tmp_path, capture_output=True, text=True,
                          env=env)
    assert done.returncode == 0, done.stderr
    version = re.search(r'^version = "([^"]+)"', (source / "pyproject.toml").read_text(), re.M).group(1)
    assert done.stdout == f"{version} {QR_TEXT}\n"


def test_version():
    assert vestrel.version().startswith("1.")
