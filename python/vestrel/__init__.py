"""Vestrel's barcode decoding for Python: ``vestrel.read(source, **options)``.

A thin ctypes wrapper of libvestrel's C API: one decode path for every language, no build against a
particular Python, and ctypes lets go of the GIL for every call, so threads decode on all cores.
"""

from __future__ import annotations

import builtins
import collections
import collections.abc
import ctypes
import enum
import errno
import math
import os
import stat
import typing

if typing.TYPE_CHECKING:
    import numpy.typing
    import PIL.Image

__all__ = [
    "read",
    "Format",
    "Result",
    "Symbol",
    "Sequence",
    "Rect",
    "Error",
    "FileNotFoundError",
    "PermissionError",
    "IsADirectoryError",
    "version",
]

_TEXT_MODES = {"auto": 0, "utf8": 1, "ansi": 2}
_EAN_ADDON_MODES = {"ignore": 0, "read": 1, "require": 2}
_CODE39_MODES = {"standard": 0, "extended": 1}
_GREY8, _RGB24, _BGRA32, _RGBA32, _BGR24 = 0, 1, 2, 3, 4
# The colour layouts of an array by its channel order and its number of channels.
_COLOUR_LAYOUTS = {("rgb", 3): _RGB24, ("bgr", 3): _BGR24, ("rgb", 4): _RGBA32, ("bgr", 4): _BGRA32}
_CHANNEL_ORDERS = ("rgb", "bgr")
_ERROR_ARGUMENT, _ERROR_FILE_UNREADABLE, _ERROR_NO_MEMORY = 1, 2, 5
_ESCAPE_TERMINAL, _ESCAPE_LINE_BREAKS = 1, 2
# The most pixels the library takes in one picture, as vestrel-cli: an array beyond it is refused before its
# pixels are copied, which for a large view (a broadcast, a crop of a huge frame) would take gigabytes first.
_MAX_PIXELS = 100_000_000


def _load() -> ctypes.CDLL:
    """The library: $VESTREL_LIBRARY, else the one CMake installed the module with, else one beside the module
    (a wheel's), else whatever the loader finds by soname on the system."""
    names = [os.environ.get("VESTREL_LIBRARY")]
    try:
        from ._library import LIBRARY

        names.append(LIBRARY)
    except ImportError:
        pass
    beside = os.path.join(os.path.dirname(os.path.abspath(__file__)), "libvestrel.so.1")
    if os.path.exists(beside):
        names.append(beside)
    names.append("libvestrel.so.1")
    failure = None
    for name in filter(None, names):
        try:
            return ctypes.CDLL(name)
        except OSError as error:
            failure = error
    raise ImportError(f"libvestrel.so.1 not found: {failure}")


_lib = _load()
_c_size_p = ctypes.POINTER(ctypes.c_size_t)


def _declare(name, restype, *argtypes):
    function = getattr(_lib, name)
    function.restype = restype
    function.argtypes = argtypes
    return function


_version = _declare("vestrel_version", ctypes.c_char_p)
_format_name = _declare("vestrel_format_name", ctypes.c_char_p, ctypes.c_size_t)
_options_new = _declare("vestrel_options_new", ctypes.c_void_p)
_options_free = _declare("vestrel_options_free", None, ctypes.c_void_p)
_set_text_mode = _declare("vestrel_options_set_text_mode", ctypes.c_int, ctypes.c_void_p, ctypes.c_int)
_set_formats = _declare("vestrel_options_set_formats", ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p)
_formats_error = _declare("vestrel_options_formats_error", ctypes.c_char_p, ctypes.c_void_p)
_set_max_symbols = _declare("vestrel_options_set_max_symbols", ctypes.c_int, ctypes.c_void_p, ctypes.c_size_t)
_set_try_rotate = _declare("vestrel_options_set_try_rotate", ctypes.c_int, ctypes.c_void_p, ctypes.c_int)
_set_thorough = _declare("vestrel_options_set_thorough", ctypes.c_int, ctypes.c_void_p, ctypes.c_int)
_set_ean_addon = _declare("vestrel_options_set_ean_addon", ctypes.c_int, ctypes.c_void_p, ctypes.c_int)
_set_code39_extended = _declare("vestrel_options_set_code39_extended", ctypes.c_int, ctypes.c_void_p, ctypes.c_int)
_set_plugin = _declare("vestrel_options_set_plugin", ctypes.c_int, ctypes.c_void_p, ctypes.c_int)
_result_p = ctypes.POINTER(ctypes.c_void_p)
_decode_memory = _declare(
    "vestrel_decode_memory", ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t, _result_p
)
_decode_file = _declare("vestrel_decode_file", ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p, _result_p)
_decode_pixels = _declare(
    "vestrel_decode_pixels",
    ctypes.c_int,
    ctypes.c_void_p,
    ctypes.c_void_p,
    ctypes.c_uint32,
    ctypes.c_uint32,
    ctypes.c_size_t,
    ctypes.c_int,
    _result_p,
)
_result_free = _declare("vestrel_result_free", None, ctypes.c_void_p)
_result_count = _declare("vestrel_result_count", ctypes.c_size_t, ctypes.c_void_p)
_result_reason = _declare("vestrel_result_reason", ctypes.c_char_p, ctypes.c_void_p)
_result_detail = _declare("vestrel_result_detail", ctypes.c_char_p, ctypes.c_void_p)
_result_format = _declare("vestrel_result_format", ctypes.c_char_p, ctypes.c_void_p, ctypes.c_size_t)
_result_text = _declare("vestrel_result_text", ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t, _c_size_p)
_result_bytes = _declare("vestrel_result_bytes", ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t, _c_size_p)
_result_points = _declare(
    "vestrel_result_points", ctypes.POINTER(ctypes.c_float), ctypes.c_void_p, ctypes.c_size_t, _c_size_p
)
_result_addon = _declare("vestrel_result_addon", ctypes.c_char_p, ctypes.c_void_p, ctypes.c_size_t)
_result_attempt = _declare("vestrel_result_attempt", ctypes.c_int, ctypes.c_void_p, ctypes.c_size_t)
_result_attempt_name = _declare("vestrel_result_attempt_name", ctypes.c_char_p, ctypes.c_void_p, ctypes.c_size_t)
_result_scale = _declare("vestrel_result_scale", ctypes.c_double, ctypes.c_void_p, ctypes.c_size_t)
_result_rotation = _declare("vestrel_result_rotation", ctypes.c_int, ctypes.c_void_p, ctypes.c_size_t)
_result_parts = _declare(
    "vestrel_result_parts", ctypes.POINTER(ctypes.c_int), ctypes.c_void_p, ctypes.c_size_t, _c_size_p
)
_result_sequence = _declare(
    "vestrel_result_sequence",
    ctypes.c_int,
    ctypes.c_void_p,
    ctypes.c_size_t,
    ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_char_p),
)
_escape_text = _declare(
    "vestrel_escape_text",
    ctypes.c_int,
    ctypes.c_char_p,
    ctypes.c_size_t,
    ctypes.c_int,
    ctypes.c_void_p,
    ctypes.c_size_t,
    _c_size_p,
)


def _escaped(data: bytes, terminal: bool, line_breaks: bool) -> bytes:
    """Text or a file name's bytes as vestrel-cli writes them, by the library's one rule: for a terminal, what it
    would act on as escapes; for one line per file, newline and carriage return."""
    escape = (_ESCAPE_TERMINAL if terminal else 0) | (_ESCAPE_LINE_BREAKS if line_breaks else 0)
    # No escape is longer than four times the bytes it stands for.
    capacity = 4 * len(data) + 1
    out = ctypes.create_string_buffer(capacity)
    length = ctypes.c_size_t()
    if _escape_text(data, len(data), escape, out, capacity, ctypes.byref(length)) != 0:
        raise MemoryError()
    return out.raw[: length.value]


def version() -> str:
    """The loaded library's version, "1.0.0.4"."""
    return _version().decode()


class _FormatFlag(enum.Flag):
    """The symbologies read, as flags to combine with ``|``: ``read(p, formats=Format.QRCode | Format.EAN13)``."""

    @property
    def names(self) -> list[str]:
        """The symbologies' names as Symbol.format gives them ("QRCode", "EAN-13"), in the library's order."""
        return [_FORMAT_NAMES[member.name] for member in type(self) if member in self]


def _format_names() -> list[str]:
    names = []
    while (name := _format_name(len(names))) is not None:
        names.append(name.decode())
    return names


# The library's one list of names, the command line's, as members without their hyphens: Format.EAN13 is "EAN-13".
_FORMAT_NAMES = {name.replace("-", ""): name for name in _format_names()}
Format = _FormatFlag("Format", [(member, 1 << i) for i, member in enumerate(_FORMAT_NAMES)], module=__name__)
Format.__doc__ = _FormatFlag.__doc__


# What read() takes: a path, a picture file's bytes, or pixels (a NumPy array or anything with the array
# interface, a PIL image); and the symbologies as names, flags or an iterable of either.
Source = typing.Union[
    str, "os.PathLike[str]", bytes, bytearray, memoryview, "numpy.typing.NDArray[numpy.uint8]", "PIL.Image.Image"
]
Formats = typing.Union[str, "Format", typing.Iterable[typing.Union[str, "Format"]]]


def _format_list(formats: Formats) -> str:
    """The comma-separated list the library reads, from names, Format flags, or an iterable of either."""
    if isinstance(formats, (str, Format)):
        formats = [formats]
    elif not isinstance(formats, collections.abc.Iterable):
        raise TypeError(f"formats must be names, Format flags or None, not {type(formats).__name__}")
    names = []
    for item in formats:
        if isinstance(item, Format):
            names.extend(item.names)
        elif isinstance(item, str):
            names.append(item)
        else:
            raise TypeError(f"formats must be names or Format flags, not {type(item).__name__}")
    if not ",".join(names).strip():
        raise ValueError(f"formats names no symbology (known: {', '.join(_FORMAT_NAMES.values())})")
    return ",".join(names)


class Error(Exception):
    """A picture that could not be decoded at all; ``reason`` is the name vestrel-cli --json gives
    ("file-unreadable", "not-a-picture", "picture-too-large", ...), ``detail`` the words. A file that is missing,
    forbidden or a folder raises one of the subclasses that are also the builtin OSError subclasses."""

    reason: str
    detail: str

    def __init__(self, reason: str, detail: str) -> None:
        super().__init__(f"{reason}: {detail}")
        self.reason = reason
        self.detail = detail


class _FileError(Error):
    """The file error's OSError fields: errno, strerror (the library's words) and filename."""

    _errno = 0

    def __init__(self, reason: str, detail: str, filename: str | os.PathLike[str] | None = None) -> None:
        OSError.__init__(self, self._errno, detail, filename)
        self.reason = reason
        self.detail = detail


class FileNotFoundError(_FileError, builtins.FileNotFoundError):
    """No file at the path: caught as FileNotFoundError, OSError or vestrel.Error."""

    _errno = errno.ENOENT


class PermissionError(_FileError, builtins.PermissionError):
    """A file this process may not read: caught as PermissionError, OSError or vestrel.Error."""

    _errno = errno.EACCES


class IsADirectoryError(_FileError, builtins.IsADirectoryError):
    """A folder where a picture file was expected: caught as IsADirectoryError, OSError or vestrel.Error."""

    _errno = errno.EISDIR


def _file_error(path: str | os.PathLike[str], reason: str, detail: str) -> Error:
    """The error for a path the library could not read, told apart by what is at the path now."""
    try:
        found = os.stat(path)
    except builtins.FileNotFoundError:
        return FileNotFoundError(reason, detail, path)
    except builtins.PermissionError:
        return PermissionError(reason, detail, path)
    except OSError:
        return Error(reason, detail)
    if stat.S_ISDIR(found.st_mode):
        return IsADirectoryError(reason, detail, path)
    if not os.access(path, os.R_OK):
        return PermissionError(reason, detail, path)
    return Error(reason, detail)


class Sequence(typing.NamedTuple):
    """A lone part's place in its structured-append sequence: ``index`` from 0, ``count`` (None when the symbol
    does not say) and the ``id`` its parts share (None when it has none)."""

    index: int
    count: int | None
    id: str | None


Point = typing.Tuple[float, float]


class Rect(typing.NamedTuple):
    """The upright rectangle around a symbol's points, in the input's pixels, as OpenCV draws one."""

    x: float
    y: float
    width: float
    height: float


class Symbol:
    """One symbol found: ``format`` ("QRCode", "PDF417", ...), ``text``, the content ``bytes``, the
    ``points`` marked as (x, y) pairs in the input's pixels (the corners round the whole symbol, as zxing-cpp
    reports them), the ``attempt`` that found it by name ("five:0" to
    "five:4" for the design's five, a thorough attempt's name such as "thorough:inverted") with its
    ``attempt_index`` (0-4, from 5 on a thorough one) and its ``scale``, the ``rotation`` (0, or 90 when found
    on the turned picture), and the ``sequence``, a Sequence when the symbol is one part of a structured-append
    sequence found alone (its text is that part's only), else None, and the ``addon``, an EAN/UPC add-on's digits
    when read with ean_addon (they end the text too), else None; ``parts``, for a sequence whose every part was
    found and put together into one text, the parts' indexes from 0, else None."""

    __slots__ = (
        "format",
        "text",
        "bytes",
        "points",
        "attempt",
        "attempt_index",
        "scale",
        "rotation",
        "sequence",
        "addon",
        "parts",
    )

    format: str
    text: str
    bytes: builtins.bytes
    points: list[Point]
    attempt: str
    attempt_index: int
    scale: float
    rotation: int
    sequence: Sequence | None
    addon: str | None
    parts: list[int] | None

    def __init__(
        self,
        format: str,
        text: str,
        bytes: builtins.bytes,
        points: list[Point],
        attempt: str,
        attempt_index: int,
        scale: float,
        rotation: int,
        sequence: Sequence | None = None,
        addon: str | None = None,
        parts: list[int] | None = None,
    ) -> None:
        self.format, self.text, self.bytes, self.points = format, text, bytes, points
        self.attempt, self.attempt_index, self.scale, self.rotation = attempt, attempt_index, scale, rotation
        self.sequence, self.addon, self.parts = sequence, addon, parts

    @property
    def bounds(self) -> Rect | None:
        """The upright rectangle around the points (``cv2.rectangle(frame, bounds[:2], ...)``); None without
        points."""
        if not self.points:
            return None
        xs, ys = [x for x, _ in self.points], [y for _, y in self.points]
        return Rect(min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))

    @property
    def orientation(self) -> int | None:
        """The direction the symbol reads in, degrees clockwise from the picture's rows (0 upright, 90 reading
        down), as zxing-cpp's Position.orientation: from the left edge's middle to the right edge's; None with
        fewer than two points."""
        points = self.points
        if len(points) < 2:
            return None
        if len(points) == 4:
            (x0, y0), (x1, y1), (x2, y2), (x3, y3) = points
            dx, dy = (x1 + x2) - (x0 + x3), (y1 + y2) - (y0 + y3)
        else:
            dx, dy = points[1][0] - points[0][0], points[1][1] - points[0][1]
        return round(math.degrees(math.atan2(dy, dx)))

    def __repr__(self) -> str:
        points = ", ".join(f"({x:g}, {y:g})" for x, y in self.points)
        return f"Symbol(format={self.format!r}, text={self.text!r}, points=[{points}], attempt={self.attempt!r})"


class Result(collections.abc.Sequence[Symbol]):
    """What one picture gave: a sequence of the Symbols found in reading order, the one the first attempts read
    first (empty when none was found), and then why in ``reason`` and ``detail`` (None when a symbol was found).
    ``symbols`` is the same list."""

    __slots__ = ("symbols", "reason", "detail")

    symbols: list[Symbol]
    reason: str | None
    detail: str | None

    def __init__(self, symbols: list[Symbol], reason: str | None, detail: str | None) -> None:
        self.symbols, self.reason, self.detail = symbols, reason, detail

    def __len__(self) -> int:
        return len(self.symbols)

    @typing.overload
    def __getitem__(self, index: int) -> Symbol: ...

    @typing.overload
    def __getitem__(self, index: slice) -> list[Symbol]: ...

    def __getitem__(self, index: int | slice) -> Symbol | list[Symbol]:
        return self.symbols[index]

    def __iter__(self) -> typing.Iterator[Symbol]:
        return iter(self.symbols)

    def __bool__(self) -> bool:
        return bool(self.symbols)

    def __repr__(self) -> str:
        return f"Result(symbols={self.symbols!r}, reason={self.reason!r})"


def _string(pointer_function, result, index):
    size = ctypes.c_size_t()
    pointer = pointer_function(result, index, ctypes.byref(size))
    return ctypes.string_at(pointer, size.value) if pointer else b""


def _sequence(result, index):
    count = ctypes.c_int()
    name = ctypes.c_char_p()
    place = _result_sequence(result, index, ctypes.byref(count), ctypes.byref(name))
    if place < 0:
        return None
    return Sequence(place, count.value or None, name.value.decode("utf-8", "replace") if name.value else None)


def _parts(result, index):
    count = ctypes.c_size_t()
    values = _result_parts(result, index, ctypes.byref(count))
    return [values[i] for i in range(count.value)] or None


def _symbol(result, index):
    count = ctypes.c_size_t()
    values = _result_points(result, index, ctypes.byref(count))
    points = [(values[2 * i], values[2 * i + 1]) for i in range(count.value)]
    return Symbol(
        _result_format(result, index).decode(),
        _string(_result_text, result, index).decode("utf-8", "replace"),
        _string(_result_bytes, result, index),
        points,
        _result_attempt_name(result, index).decode() or f"five:{_result_attempt(result, index)}",
        _result_attempt(result, index),
        _result_scale(result, index),
        _result_rotation(result, index),
        _sequence(result, index),
        _result_addon(result, index).decode() or None,
        _parts(result, index),
    )


def _mode(name, value, modes):
    """A mode's number; ValueError naming the modes when the value is none of them."""
    if not isinstance(value, str):
        raise TypeError(f"{name} must be a str, not {type(value).__name__}")
    if value not in modes:
        raise ValueError(f"{name} must be one of {', '.join(modes)}, not {value!r}")
    return modes[value]


def _options(text_mode, formats, max_symbols, try_rotate, thorough, ean_addon, code39, plugin):
    options = _options_new()
    if not options:
        raise MemoryError()
    try:
        _set_text_mode(options, _mode("text_mode", text_mode, _TEXT_MODES))
        _set_ean_addon(options, _mode("ean_addon", ean_addon, _EAN_ADDON_MODES))
        _set_code39_extended(options, _mode("code39", code39, _CODE39_MODES))
        if formats is not None:
            names = _format_list(formats)
            if _set_formats(options, names.encode()) != 0:
                refusal = _formats_error(options)
                raise ValueError(refusal.decode("utf-8", "replace")) if refusal else MemoryError()
        _set_max_symbols(options, max_symbols)
        _set_try_rotate(options, bool(try_rotate))
        _set_thorough(options, bool(thorough))
        if plugin and _set_plugin(options, 1) != 0:
            raise Error("plugin-failed", "doDecode.so beside libvestrel.so.1 is missing or has no entry point")
        return options
    except BaseException:
        _options_free(options)
        raise


def _pixel_layout(shape, channels):
    if len(shape) == 2:
        return _GREY8, 1
    if len(shape) == 3 and shape[2] in (3, 4):
        return _COLOUR_LAYOUTS[channels, shape[2]], shape[2]
    raise ValueError(f"an array of H x W, H x W x 3 or H x W x 4 uint8 is needed, not {tuple(shape)}")


def _refuse_beyond_limit(width, height):
    """Raises the library's refusal for a picture of more pixels than it takes, before any pixel is copied."""
    if width * height > _MAX_PIXELS:
        # The library's own words for the same refusal.
        raise Error("picture-too-large", f"picture too large ({width}x{height} pixels)")


def _extent(array):
    """The first byte and the byte past the last that the array's elements lie in, negative strides included."""
    low = high = array.__array_interface__["data"][0]
    for count, stride in zip(array.shape, array.strides):
        if stride < 0:
            low += (count - 1) * stride
        else:
            high += (count - 1) * stride
    return low, high + array.itemsize


def _memory_extent(array):
    """The extent of the memory an array's data belongs to: the buffer at the end of its chain of views (the
    bytes of a frombuffer array, a memmap's mapping), else what the last array of the chain states (an array
    owning its data, or one whose owner tells nothing of its memory, such as a capsule)."""
    import numpy

    owner = array
    # Views, and the objects that as_strided and the array interface leave between them, each name the one below.
    while isinstance(below := getattr(owner, "base", None), numpy.ndarray) or hasattr(below, "__array_interface__"):
        owner = below
    if below is not None:
        try:
            memory = numpy.frombuffer(below, numpy.uint8)
        except (TypeError, ValueError, BufferError):
            memory = None
        if memory is not None:
            start = memory.__array_interface__["data"][0] if memory.size else 0
            return start, start + memory.size
    return _extent(numpy.asarray(owner))


def _check_extent(array):
    """Refuses a view whose shape and strides reach beyond the memory it is a view of (numpy's as_strided makes
    such views unchecked), before anything reads it."""
    if not array.size:
        return
    low, high = _extent(array)
    start, end = _memory_extent(array)
    if low < start or high > end:
        raise ValueError(
            f"the array's shape {tuple(array.shape)} and strides {tuple(array.strides)} reach beyond its memory"
            f" (bytes {low - start} to {high - start} of {end - start})"
        )


def _decode_file_bytes(options, data, out):
    """A picture file's bytes in any C-contiguous buffer, read by their number, whatever its shape and item size."""
    if isinstance(data, bytes):
        return _decode_memory(options, data, len(data), out), data
    view = memoryview(data)
    if not view.c_contiguous:
        raise ValueError("a picture file's bytes must lie in one C-contiguous buffer")
    if hasattr(view.obj, "__array_interface__"):
        import numpy

        _check_extent(numpy.asarray(view.obj))
    copy = (ctypes.c_char * view.nbytes).from_buffer_copy(view)
    return _decode_memory(options, copy, view.nbytes, out), copy


def _decode_array(options, array, out, channels):
    import numpy

    array = numpy.asarray(array)
    if array.ndim == 1:
        # No picture's pixels: a picture file's bytes, as numpy.fromfile and numpy.frombuffer give them.
        _check_extent(array)
        return _decode_file_bytes(options, numpy.ascontiguousarray(array), out)
    if array.dtype != numpy.uint8:
        raise ValueError(f"a uint8 array is needed, not {array.dtype}")
    layout, size = _pixel_layout(array.shape, channels)
    height, width = array.shape[:2]
    if not height or not width:
        raise ValueError(f"an empty array ({width}x{height} pixels) holds no picture")
    _refuse_beyond_limit(width, height)
    _check_extent(array)
    # Rows may lie apart (a crop of a larger frame); pixels within a row must be packed. A packed array, a
    # C-contiguous grey frame first of all, is read where it lies.
    if array.strides[0] <= 0 or array.strides[1] != size or (array.ndim == 3 and array.strides[2] != 1):
        array = numpy.ascontiguousarray(array)
    pointer = array.ctypes.data_as(ctypes.c_void_p)
    return _decode_pixels(options, pointer, width, height, array.strides[0], layout, out), array


def _decode_image(options, image, out):
    width, height = image.size
    # Converted or not, its pixels are copied out of the image: a picture the library refuses never is.
    _refuse_beyond_limit(width, height)
    if image.mode not in ("L", "RGB", "RGBA"):
        image = image.convert("RGBA" if "A" in image.getbands() else "RGB")
    layout, size = {"L": (_GREY8, 1), "RGB": (_RGB24, 3), "RGBA": (_RGBA32, 4)}[image.mode]
    pixels = image.tobytes()
    return _decode_pixels(options, pixels, width, height, width * size, layout, out), pixels


def _symbol_limit(max_symbols: int | None, all: bool | None) -> int:
    """The C option's value: 0 for every symbol."""
    if max_symbols is not None:
        if isinstance(max_symbols, bool) or not isinstance(max_symbols, int):
            raise TypeError(f"max_symbols must be an int or None, not {type(max_symbols).__name__}")
        if max_symbols < 1:
            raise ValueError(f"max_symbols must be at least 1, not {max_symbols}")
    if all is False:
        return 1
    return max_symbols or 0


def read(
    source: Source,
    *,
    max_symbols: int | None = None,
    text_mode: typing.Literal["auto", "utf8", "ansi"] = "auto",
    formats: Formats | None = None,
    try_rotate: bool = False,
    thorough: bool = True,
    ean_addon: typing.Literal["ignore", "read", "require"] = "ignore",
    code39: typing.Literal["standard", "extended"] = "standard",
    plugin: bool = False,
    channels: typing.Literal["rgb", "bgr"] = "rgb",
    all: bool | None = None,
) -> Result:
    """Decodes a picture: a path (str or os.PathLike), the bytes of a picture file, a uint8 NumPy array (H x W grey,
    H x W x 3 RGB, H x W x 4 RGBA) or a PIL image. Options as vestrel-cli's: ``max_symbols`` (the most symbols
    reported, every one when None; 1 is vestrel-cli without --all, and fastest: each further symbol is looked for
    again on the picture with those found painted over, until a search finds none), ``text_mode`` ("auto", "utf8",
    "ansi"), ``formats`` (the symbologies looked for, every one when None: Format flags, or names such as "QRCode",
    "qrcode", "EAN-13" or "ean13", one, a comma-separated string or a list; the readers look for these alone, so a
    short list is faster), ``try_rotate`` (also the picture turned by 90 degrees), ``thorough`` (False: the five
    attempts alone, as vestrel-cli --fast), ``ean_addon`` ("ignore", "read": appended to the text and in
    Symbol.addon, "require": EAN/UPC without one not reported), ``code39`` ("standard", "extended": full ASCII,
    "+A+B" read as "ab") and ``plugin`` (doDecode.so in the folder of the loaded libvestrel.so.1). ``channels`` is
    the colour order of an array's H x W x 3 or x 4 pixels: "rgb" (the default: NumPy arrays of PIL images,
    imageio) or "bgr" for OpenCV's frames (``cv2.imread``, ``VideoCapture.read``: BGR or BGRA). A grey H x W array
    is the fastest input of all: a C-contiguous one is read where it lies, and needs no colour conversion.
    ``all=False`` is ``max_symbols=1``, as the first version had it.

    A picture file's bytes may lie in any C-contiguous buffer, which is read by all its bytes: bytes, a bytearray,
    a memoryview of any shape and item size, a 1-D NumPy array.

    Returns a Result, a sequence of the symbols found, empty with the reason when there is none. Raises TypeError
    or ValueError for a source or option that is not one (an empty array included, and a view whose shape and
    strides reach beyond the memory under it, which is never read), vestrel.FileNotFoundError,
    PermissionError or IsADirectoryError (OSError subclasses) for a path that cannot be read, and vestrel.Error
    for any other source that is no picture that can be read (an array or a PIL image of more pixels than the
    library takes before its pixels are copied)."""
    _mode("channels", channels, dict.fromkeys(_CHANNEL_ORDERS))
    options = _options(
        text_mode, formats, _symbol_limit(max_symbols, all), try_rotate, thorough, ean_addon, code39, plugin
    )
    result = ctypes.c_void_p()
    out = ctypes.byref(result)
    keep = None  # what the call reads must live until it returns
    try:
        if isinstance(source, (str, os.PathLike)):
            status = _decode_file(options, os.fsencode(source), out)
        elif isinstance(source, (bytes, bytearray, memoryview)):
            status, keep = _decode_file_bytes(options, source, out)
        elif type(source).__module__.startswith("PIL.") and hasattr(source, "tobytes"):
            status, keep = _decode_image(options, source, out)
        elif hasattr(source, "__array_interface__"):
            status, keep = _decode_array(options, source, out, channels)
        else:
            raise TypeError(f"cannot read a picture from {type(source).__name__}")
        if not result:
            raise MemoryError()
        if status != 0:
            reason = _result_reason(result).decode()
            detail = _result_detail(result).decode("utf-8", "replace")
            if status == _ERROR_ARGUMENT:
                raise ValueError(detail)
            if status == _ERROR_NO_MEMORY:
                raise MemoryError(detail)
            if status == _ERROR_FILE_UNREADABLE and isinstance(source, (str, os.PathLike)):
                raise _file_error(source, reason, detail)
            raise Error(reason, detail)
        symbols = [_symbol(result, i) for i in range(_result_count(result))]
        reason = _result_reason(result)
        detail = _result_detail(result)
        return Result(symbols, reason and reason.decode(), detail and detail.decode("utf-8", "replace"))
    finally:
        del keep
        _result_free(result)
        _options_free(options)
