#!/usr/bin/python3
"""Hard photo-like pictures of 1-D symbols with known texts, and pictures without a symbol, to provoke wrong texts.

Usage: tools/make_wrong_text_set.py OUTDIR [--seed S] [--count N] [--plain M] [--cut C] [--small K]
                                    [--keep CLASSES] [--check] [--jobs J]

Writes N pictures of each of UPC-A, UPC-E, EAN-8, EAN-13, Code39, Code128 and ITF into OUTDIR/<symbology>/, M
pictures without a symbol (text lines, stripes, bar fences, EAN patterns whose check digit fails, wood, fabric,
grids) into OUTDIR/none-<kind>/, C pictures of symbols whose one end the picture's edge cuts or a finger, a
sticker, another label, a fold or glare covers (a third of them ITF, the rest shared by the others) into
OUTDIR/cut-<symbology>/, and K small symbols on shelf photographs and page scans of 1.5 to 12 megapixels and on
scanner strips 8 to 20 pixels high into OUTDIR/small-<symbology>/; then OUTDIR/manifest.jsonl: one line per
picture with its path relative to OUTDIR, its symbology ("none" for no symbol), its kind (the symbology, the kind
of picture without a symbol, "cut" or "small"), the damages drawn, and the symbols it holds, each with every
spelling of its content a reader may write (UPC-A also as 13 digits, UPC-E also expanded, an EAN-13 with a
leading 0 also as UPC-A). The manifest is written last: a set cut short has none, or with --keep only the entries
it keeps: those of the classes named (a comma list of symbols, plain, cut and small), which this run does not
make. --check makes nothing and exits 1 unless the first and the last picture of every folder asked for are
byte for byte the ones this generator makes.

Each picture is a small scene seen by a camera: a label (or the package itself) on a background, the symbol drawn
by zint with its human-readable digits, text lines rendered by ImageMagick, sometimes a second symbol close by;
then tilt and perspective, shade, a hard shadow or glare, a covering finger, tape or scratch, optical or motion
blur, sensor noise, low resolution and JPEG at low quality, several at once. The damages are drawn so that many
pictures sit at the edge of readability, where a reader guesses. Picture i of a folder depends only on the seed,
the folder and i: the same seed gives the same files, and larger counts keep the first ones.
Needs /usr/bin/python3 with numpy and PIL (python3-numpy, python3-pil), zint and ImageMagick's convert.
"""
import argparse
import filecmp
import io
import json
import math
import os
import subprocess
import sys
import tempfile
from multiprocessing import Pool

import numpy as np
from PIL import Image, ImageDraw

SS = 2  # the scene is drawn at twice the picture's size, then averaged down as a sensor does

# name, zint symbology number
SYMBOLOGIES = [("UPC-A", 34), ("UPC-E", 37), ("EAN-8", 13), ("EAN-13", 13), ("Code39", 8), ("Code128", 20),
               ("ITF", 3)]
SYMBOLOGY_NAMES = [name for name, _ in SYMBOLOGIES]
PLAIN_KINDS = ["text", "stripes", "fence", "badcheck", "wood", "fabric", "grid"]

# Lines a label carries beside its symbol: dates, weights, serial numbers, and strokes that look like bars.
TEXT_LINES = [
    "Best before 12.03.2027  L:4411", "Net wt 500 g (17.6 oz)", "Ingredients: wheat flour, water, salt, yeast",
    "SN 4006381333931", "LOT 20260412-07 B", "1234 5678 9012 3456", "Made in EU  |  Hergestellt in der EU",
    "IIIII lllll IIIII 11111", "PRICE 12.99 EUR", "www.example.com/product/0815", "REF 7701-4432-90",
    "Keep dry. Store below 25 C.", "Art.-Nr. 0012345 | Menge 1 | Charge 77", "MHD 01/2028  ||  0,75 l",
    "|||| |||| |||| ||||", "Tel. +49 30 1234567", "QTY 24 x 330 ml", "PO 4500012345  ITEM 00010",
    "Expiry 2027-11-30 Batch 5A17", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0 12345 67890 5", "9 780201 379624",
    "Gross 1.25 kg  Tare 0.05 kg", "Lorem ipsum dolor sit amet, consectetur", "S/N: VX-00042-A", "EAN 5901234123457",
    "Zutaten: Zucker, Kakaobutter, Vollmilchpulver", "Fragile - handle with care", "Order #0042-118",
    "Code 128  Code 39  ITF-14", "lllIIl1Il1lI1lIl", "2 x 6 x 0.5 L", "Recycle: PET 1", "Use by 05 JUN 2026",
]
FONTS = ["DejaVu-Sans", "DejaVu-Sans-Bold", "DejaVu-Sans-Condensed-Bold", "DejaVu-Sans-Mono", "DejaVu-Serif",
         "DejaVu-Sans-Mono-Bold", "DejaVu-Serif-Condensed"]

CODE39_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-. $/+%"
CODE128_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -./:#"

# EAN digit patterns (1 = bar), left odd (L) parity; R is L inverted, G is R reversed.
EAN_L = ["0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011"]
EAN_PARITY = ["LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"]


def check_digit(digits):
    """The EAN/UPC check digit of the digits before it."""
    total = sum(int(d) * (3 if i % 2 == 0 else 1) for i, d in enumerate(reversed(digits)))
    return str((10 - total % 10) % 10)


def upce_expanded(seven):
    """The UPC-A digits (without check digit) a UPC-E number system digit and six digits stand for."""
    ns, d = seven[0], seven[1:]
    last = d[5]
    if last in "012":
        body = d[0:2] + last + "0000" + d[2:5]
    elif last == "3":
        body = d[0:3] + "00000" + d[3:5]
    elif last == "4":
        body = d[0:4] + "00000" + d[4]
    else:
        body = d[0:5] + "0000" + last
    return ns + body


def upce_valid(seven):
    last = seven[6]
    return (last in "012" or (last == "3" and seven[3] in "3456789") or (last == "4" and seven[4] != "0")
            or (last in "56789" and seven[5] != "0"))


def random_symbol(name, rng):
    """zint data, the text a reader writes, and every spelling of the same content."""
    digits = lambda n: "".join(str(v) for v in rng.integers(0, 10, n))
    if name == "UPC-A":
        text = (data := digits(11)) + check_digit(data)
        return data, text, [text, "0" + text]
    if name == "UPC-E":
        data = str(rng.integers(0, 2)) + digits(6)
        while not upce_valid(data):  # zint refuses a number a shorter form of UPC-E would hold
            data = data[0] + digits(6)
        upca = upce_expanded(data)
        upca += check_digit(upca)
        text = data + upca[-1]
        return data, text, [text, upca, "0" + upca]
    if name == "EAN-8":
        text = (data := digits(7)) + check_digit(data)
        return data, text, [text]
    if name == "EAN-13":
        data = (str(rng.integers(1, 10)) if rng.random() < 0.85 else "0") + digits(11)
        text = data + check_digit(data)
        return data, text, [text] + ([text[1:]] if text[0] == "0" else [])
    if name == "ITF":
        text = digits(2 * int(rng.integers(3, 8)))
        return text, text, [text]
    chars = CODE39_CHARS if name == "Code39" else CODE128_CHARS
    length = int(rng.integers(3, 13 if name == "Code39" else 17))
    text = "".join(chars[i] for i in rng.integers(0, len(chars), length)).strip()
    while len(text) < 3:
        text += chars[int(rng.integers(0, 10))]
    return text, text, [text]


def zint_picture(number, data, scale, height, text):
    """The symbol as zint draws it: ink coverage 0..1, float32, with the module width 2*scale pixels."""
    args = ["zint", "-b", str(number), "--scale=%g" % scale, "--height=%d" % height, "--direct", "--filetype=png",
            "-d", data]
    if not text:
        args.append("--notext")
    png = subprocess.run(args, check=True, capture_output=True).stdout
    grey = np.asarray(Image.open(io.BytesIO(png)).convert("L"), dtype=np.float32)
    return 1.0 - grey / 255.0


def ean_pattern(digits):
    """Modules (1 = bar) of an EAN-13 (13 digits) or EAN-8 (8 digits) without checking the check digit."""
    right = lambda d: "".join("1" if c == "0" else "0" for c in EAN_L[int(d)])
    if len(digits) == 8:
        return "101" + "".join(EAN_L[int(d)] for d in digits[:4]) + "01010" + "".join(right(d) for d in digits[4:]) + \
            "101"
    left = ""
    for d, parity in zip(digits[1:7], EAN_PARITY[int(digits[0])]):
        left += EAN_L[int(d)] if parity == "L" else right(d)[::-1]
    return "101" + left + "01010" + "".join(right(d) for d in digits[7:]) + "101"


def bars(pattern, module, height):
    """A 1-D pattern of 0/1 modules (or widths, see fence) extruded to a picture of the given height."""
    row = np.repeat(np.asarray(pattern, dtype=np.float32), module)
    return np.tile(row, (height, 1))


class TextPool:
    """Text lines rendered once by ImageMagick, ink coverage 0..1 at 48 points."""

    def __init__(self, directory):
        self.lines = []
        os.makedirs(directory, exist_ok=True)
        for i, line in enumerate(TEXT_LINES):
            path = os.path.join(directory, "%02d.png" % i)
            if not os.path.exists(path):
                font = FONTS[i % len(FONTS)]
                subprocess.run(["convert", "-background", "white", "-fill", "black", "-font", font, "-pointsize", "48",
                                "label:" + line, "-colorspace", "Gray", "-define", "png:exclude-chunks=date,time",
                                path + ".tmp.png"], check=True)
                os.replace(path + ".tmp.png", path)
            self.lines.append(1.0 - np.asarray(Image.open(path).convert("L"), dtype=np.float32) / 255.0)

    def line(self, rng, height):
        """One line scaled to the given height in pixels."""
        src = self.lines[int(rng.integers(0, len(self.lines)))]
        width = max(1, int(src.shape[1] * height / src.shape[0]))
        return resize(src, width, max(1, int(height)))


def resize(array, width, height, method=Image.BILINEAR):
    return np.asarray(Image.fromarray(array.astype(np.float32), "F").resize((width, height), method))


def paste_max(dst, src, x, y):
    """Ink over ink: the darker (larger coverage) wins; parts outside dst are left off."""
    h, w = src.shape
    x0, y0, x1, y1 = max(0, x), max(0, y), min(dst.shape[1], x + w), min(dst.shape[0], y + h)
    if x1 > x0 and y1 > y0:
        np.maximum(dst[y0:y1, x0:x1], src[y0 - y:y1 - y, x0 - x:x1 - x], out=dst[y0:y1, x0:x1])


def homography(src, dst):
    """The 3 x 3 matrix taking the four src points to the four dst points."""
    a = []
    for (x, y), (u, v) in zip(src, dst):
        a.append([x, y, 1, 0, 0, 0, -u * x, -u * y, -u])
        a.append([0, 0, 0, x, y, 1, -v * x, -v * y, -v])
    _, _, vt = np.linalg.svd(np.asarray(a, dtype=np.float64))
    return vt[-1].reshape(3, 3) / vt[-1][-1]


def warp(layer, matrix, width, height):
    """The layer (coverage 0..1) seen through the homography matrix (layer -> picture), outside 0."""
    inverse = np.linalg.inv(matrix)
    inverse /= inverse[2, 2]
    image = Image.fromarray(layer.astype(np.float32), "F")
    out = image.transform((width, height), Image.PERSPECTIVE, tuple(inverse.flatten()[:8]), Image.BILINEAR,
                          fillcolor=0.0)
    return np.asarray(out)


def grid_axes(width, height):
    """Row and column coordinates that broadcast to a width x height field."""
    return np.arange(height, dtype=np.float32)[:, None], np.arange(width, dtype=np.float32)[None, :]


def outline(matrix, layer_w, layer_h, width, height):
    """Where the whole layer lands in the picture: 1 inside, 0 outside."""
    corners = np.array([(0, 0, 1), (layer_w, 0, 1), (layer_w, layer_h, 1), (0, layer_h, 1)], np.float64) @ matrix.T
    mask = Image.new("F", (width, height), 0.0)
    ImageDraw.Draw(mask).polygon([(c[0] / c[2], c[1] / c[2]) for c in corners], fill=1.0)
    return np.asarray(mask)


def smooth_noise(rng, width, height, cells):
    """Smooth random field about 0..1 with about cells blobs across."""
    cw, ch = max(2, int(cells)), max(2, int(cells * height / width))
    return resize(rng.random((ch, cw), dtype=np.float32), width, height, Image.BICUBIC)


def gaussian(array, sigma_x, sigma_y=None):
    """Separable Gaussian blur, edges repeated."""
    sigma_y = sigma_x if sigma_y is None else sigma_y
    for axis, sigma in ((1, sigma_x), (0, sigma_y)):
        if sigma < 0.2:
            continue
        radius = int(math.ceil(3 * sigma))
        taps = np.exp(-0.5 * (np.arange(-radius, radius + 1) / sigma) ** 2)
        taps /= taps.sum()
        pad = [(0, 0), (0, 0)]
        pad[axis] = (radius, radius)
        padded = np.pad(array, pad, mode="edge")
        out = np.zeros_like(array)
        n = array.shape[axis]
        for k, t in enumerate(taps):
            out += t * (padded[:, k:k + n] if axis == 1 else padded[k:k + n, :])
        array = out
    return array


def motion(array, length, angle):
    """Blur along a line of the given length in pixels: a shaking hand."""
    steps = max(2, int(length))
    out = np.zeros_like(array)
    for i in range(steps):
        t = (i / (steps - 1) - 0.5) * length
        dx, dy = int(round(t * math.cos(angle))), int(round(t * math.sin(angle)))
        out += np.roll(np.roll(array, dy, axis=0), dx, axis=1)
    return out / steps


def background(rng, width, height):
    """Reflectance of what lies around the label: a table, wood, cardboard, a dark surface."""
    kind = rng.choice(["flat", "blotchy", "wood", "dark"], p=[0.3, 0.3, 0.25, 0.15])
    if kind == "flat":
        return np.full((height, width), rng.uniform(0.3, 0.9), np.float32)
    if kind == "dark":
        return 0.05 + 0.15 * smooth_noise(rng, width, height, 6)
    if kind == "wood":
        return 0.25 + 0.45 * wood(rng, width, height)
    return 0.3 + 0.5 * smooth_noise(rng, width, height, rng.uniform(3, 20))


def wood(rng, width, height):
    """Grain: near-parallel lines bent by a smooth field, in a random direction."""
    y, x = grid_axes(width, height)
    angle = rng.uniform(0, math.pi)
    u = x * math.cos(angle) + y * math.sin(angle)
    bend = smooth_noise(rng, width, height, rng.uniform(2, 6)) * rng.uniform(10, 60)
    period = rng.uniform(4, 30) * SS
    rings = 0.5 + 0.5 * np.sin(2 * math.pi * (u + bend) / period)
    fine = smooth_noise(rng, width, height, width / (SS * rng.uniform(1.5, 4)))
    return (0.6 * rings ** rng.uniform(0.5, 3) + 0.4 * fine).astype(np.float32)


def fabric(rng, width, height):
    y, x = grid_axes(width, height)
    period = rng.uniform(3, 12) * SS
    if rng.random() < 0.5:  # twill: diagonal ribs
        field = 0.5 + 0.5 * np.sin(2 * math.pi * (x + y * rng.uniform(0.5, 2)) / period)
    else:  # plain weave
        field = 0.5 + 0.25 * (np.sin(2 * math.pi * x / period) + np.sin(2 * math.pi * y / period))
    return (0.6 * field + 0.4 * smooth_noise(rng, width, height, width / (SS * 2))).astype(np.float32)


def grid(rng, width, height):
    """Graph paper, tiles or a keyboard-like grid: thin dark lines at steps."""
    pitch = rng.uniform(6, 40) * SS
    line = max(1.0, rng.uniform(0.05, 0.3) * pitch)
    y, x = grid_axes(width, height)
    angle = rng.uniform(-0.3, 0.3)
    u, v = x * math.cos(angle) + y * math.sin(angle), -x * math.sin(angle) + y * math.cos(angle)
    ink = ((u % pitch) < line) | ((v % (pitch * rng.uniform(0.5, 2))) < line)
    return ink.astype(np.float32)


def fence(rng, module, height):
    """Bars and spaces of 1 to 4 modules, runs of them like a 1-D symbol but none."""
    widths = rng.choice([1, 2, 3, 4], size=int(rng.integers(20, 90)), p=[0.45, 0.25, 0.18, 0.12])
    if rng.random() < 0.5:  # two widths only, like Code 39 or ITF
        widths = np.where(widths > 1, 3 if rng.random() < 0.5 else 2, 1)
    pattern = np.concatenate([np.full(w, (i + 1) % 2) for i, w in enumerate(widths)])
    if rng.random() < 0.4:  # the guards of an EAN symbol around it
        pattern = np.concatenate([[1, 0, 1], pattern[:len(pattern) // 2], [0, 1, 0, 1, 0], pattern[len(pattern) // 2:],
                                  [1, 0, 1]])
    return bars(pattern, module, height)


def stripes(rng, module, height):
    """Blinds, corduroy, a ruler: bars at one pitch, sometimes two, with a little jitter."""
    n = int(rng.integers(15, 70))
    bar, gap = int(rng.integers(1, 5)), int(rng.integers(1, 5))
    widths = []
    for i in range(n):
        jitter = int(rng.integers(-1, 2)) if rng.random() < 0.2 else 0
        widths += [max(1, bar + jitter), max(1, gap)]
    pattern = np.concatenate([np.full(w, 1 - i % 2) for i, w in enumerate(widths)])
    return bars(pattern, module, height)


class Scene:
    """One picture being made: the layers in the label's own coordinates, then the camera."""

    # chances of a hard shadow, a shaking hand, and a picture sent through a chat
    shadow_chance, motion_chance, resample_chance = 0.3, 0.12, 0.12

    def __init__(self, rng, width, height):
        self.rng, self.width, self.height = rng, width, height
        self.damages = []

    def camera(self, reflectance):
        """Light, occluders, optics, sensor and file: reflectance at SS times the size -> 8-bit RGB picture."""
        rng, w, h = self.rng, self.width * SS, self.height * SS
        y, x = grid_axes(w, h)
        light = np.full((h, w), rng.uniform(0.6, 1.0), np.float32)
        if rng.random() < 0.55:  # uneven light across the picture
            angle = rng.uniform(0, 2 * math.pi)
            u = (x * math.cos(angle) + y * math.sin(angle)) / max(w, h)
            strength = rng.uniform(0.3, 0.85)
            light *= 1 - strength * (u - u.min()) / max(1e-6, float(np.ptp(u)))
            self.damages.append("shade")
        if rng.random() < self.shadow_chance:  # a hard shadow edge: a hand or the phone
            angle, offset = rng.uniform(0, 2 * math.pi), rng.uniform(-0.3, 0.3)
            u = ((x - w / 2) * math.cos(angle) + (y - h / 2) * math.sin(angle)) / max(w, h) - offset
            soft = rng.uniform(0.002, 0.05)
            light *= 1 - rng.uniform(0.4, 0.85) / (1 + np.exp(np.clip(-u / soft, -50, 50)))
            self.damages.append("shadow")
        if rng.random() < 0.35:
            cx, cy = rng.uniform(0, w), rng.uniform(0, h)
            r = rng.uniform(0.3, 1.0) * max(w, h)
            light *= 1 - rng.uniform(0.2, 0.6) * np.clip(((x - cx) ** 2 + (y - cy) ** 2) / r ** 2, 0, 1)
        image = reflectance * light
        if rng.random() < 0.15:  # glare of a lamp on a glossy label
            cx, cy = rng.uniform(0.2, 0.8) * w, rng.uniform(0.2, 0.8) * h
            r = rng.uniform(0.03, 0.15) * max(w, h)
            image += rng.uniform(0.4, 1.5) * np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * r ** 2))
            self.damages.append("glare")
        image = np.asarray(Image.fromarray(image, "F").resize((self.width, self.height), Image.BOX))
        if rng.random() < self.blur_chance:
            image = gaussian(image, self.blur)
            self.damages.append("blur")
        else:
            image = gaussian(image, rng.uniform(0.25, 0.5))
        if rng.random() < self.motion_chance:
            image = motion(image, rng.uniform(2, 8) * self.module, rng.uniform(0, math.pi))
            self.damages.append("motion")
        image = np.clip(image, 0, 1) ** rng.uniform(0.7, 1.3)
        if rng.random() < 0.5:
            sigma = rng.uniform(0.01, 0.05)
            image = image + rng.normal(0, 1, image.shape).astype(np.float32) * sigma * np.sqrt(0.2 + image)
            self.damages.append("noise")
        if rng.random() < self.resample_chance:  # a picture sent through a chat: halved and blown up again
            f = rng.uniform(0.35, 0.7)
            small = resize(image, max(8, int(self.width * f)), max(8, int(self.height * f)), Image.BOX)
            image = resize(small, self.width, self.height, Image.BILINEAR)
            self.damages.append("resampled")
        grey = np.clip(image * 255 + 0.5, 0, 255)
        tint = rng.uniform(0.85, 1.0, 3) if rng.random() < 0.5 else np.ones(3)
        rgb = np.clip(grey[..., None] * tint[None, None, :], 0, 255).astype(np.uint8)
        return Image.fromarray(rgb, "RGB")


def cover(rng, scene, reflectance, matrix, label_size, box):
    """Something over part of the symbol (box, in label coordinates): a finger, tape, a scratch or a blot."""
    x0, y0, x1, y1 = box
    sw, sh = x1 - x0, y1 - y0
    kind = rng.choice(["finger", "tape", "scratch", "blot"])
    mask = Image.new("F", label_size, 0.0)
    draw = ImageDraw.Draw(mask)
    if kind == "finger":
        cx, cy = x0 + rng.uniform(0.1, 0.9) * sw, y0 + rng.uniform(0.5, 1.2) * sh
        rx, ry = rng.uniform(0.06, 0.2) * sw, rng.uniform(0.4, 0.8) * sh
        draw.ellipse([cx - rx, cy - ry, cx + rx, cy + ry + sh], fill=1.0)
        tone = rng.uniform(0.35, 0.7)
    elif kind == "tape":
        cx = x0 + rng.uniform(0.1, 0.9) * sw
        half = rng.uniform(0.03, 0.15) * sw
        slant = rng.uniform(-0.1, 0.1) * sw
        draw.polygon([(cx - half, 0), (cx + half, 0), (cx + half + slant, label_size[1]),
                      (cx - half + slant, label_size[1])], fill=1.0)
        tone = rng.uniform(0.75, 0.98)
    elif kind == "scratch":
        p = [(x0 + rng.uniform(0, sw), y0 + rng.uniform(-0.2, 0.3) * sh),
             (x0 + rng.uniform(0, sw), y0 + rng.uniform(0.7, 1.2) * sh)]
        draw.line(p, fill=1.0, width=max(1, int(rng.uniform(0.005, 0.03) * sw)))
        tone = rng.uniform(0.0, 0.15) if rng.random() < 0.5 else rng.uniform(0.85, 1.0)
    else:
        cx, cy = x0 + rng.uniform(0.1, 0.9) * sw, y0 + rng.uniform(0.1, 0.9) * sh
        r = rng.uniform(0.05, 0.2) * min(sw, sh * 2)
        draw.ellipse([cx - r, cy - r * 0.7, cx + r, cy + r * 0.7], fill=1.0)
        tone = rng.uniform(0.0, 0.3)
    a = warp(np.asarray(mask), matrix, scene.width * SS, scene.height * SS)
    scene.damages.append("cover:" + str(kind))
    return reflectance * (1 - a) + tone * a


def seen_corners(w, h, angle, k, side):
    """The corners of a w x h rectangle around its centre, the side numbered side (0 left, 1 right, 2 top,
    3 bottom) k farther from the camera than the other, turned by angle degrees."""
    corners = np.array([(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)])
    if k:
        grow = np.array([[1, 1], [1, 1], [1, 1], [1, 1]], dtype=np.float64)
        if side == 0:
            grow[[0, 3]] = 1 - k
        elif side == 1:
            grow[[1, 2]] = 1 - k
        elif side == 2:
            grow[[0, 1], 0] = 1 - k
        else:
            grow[[2, 3], 0] = 1 - k
        corners = corners * grow
    a = math.radians(angle)
    rotation = np.array([[math.cos(a), -math.sin(a)], [math.sin(a), math.cos(a)]])
    return corners @ rotation.T


def place(rng, layer_w, layer_h, width, height, module_px, module_out, damages, stray_cut=0.08):
    """The homography from the label layer (module_px pixels per module) to the picture at SS times its size,
    the module width module_out in output pixels; tilt, perspective and position drawn at random, and with the
    chance stray_cut a label pushed over the picture's edge."""
    scale = module_out * SS / module_px
    w, h = layer_w * scale, layer_h * scale
    r = rng.random()
    angle = rng.uniform(-6, 6)
    if r < 0.3:
        angle = rng.uniform(-35, 35)
        damages.append("tilt")
    elif r < 0.4:
        angle = 90 + rng.uniform(-12, 12)
        damages.append("vertical")
    k, side = 0.0, 0
    if rng.random() < 0.45:
        k = rng.uniform(0.05, 0.3)
        side = rng.integers(0, 4)
        damages.append("perspective")
    corners = seen_corners(w, h, angle, k, side)
    span = corners.max(axis=0) - corners.min(axis=0)
    room = np.array([width * SS, height * SS]) - span
    # Mostly inside the picture; sometimes cut by its edge.
    pos = np.array([rng.uniform(min(0, room[i]), max(0, room[i])) for i in (0, 1)])
    cut = bool(np.any(room < 0))
    if rng.random() < stray_cut:
        axis = int(rng.integers(0, 2))
        pos[axis] += (1 if rng.random() < 0.5 else -1) * span[axis] * rng.uniform(0.05, 0.25)
        cut = True
    if cut:
        damages.append("cut")
    centre = pos - corners.min(axis=0)
    src = [(0, 0), (layer_w, 0), (layer_w, layer_h), (0, layer_h)]
    return homography(src, [tuple(c + centre) for c in corners])


def picture_size(rng):
    """A photograph cropped around what it shows; a few larger ones, which readers search differently."""
    width = int(rng.choice([320, 400, 480, 560, 640, 720, 800, 1024], p=[0.15, 0.15, 0.15, 0.15, 0.15, 0.15, 0.05,
                                                                         0.05]))
    return width, int(width * rng.choice([0.75, 0.75, 0.6, 1.0]))


def symbol_label(rng, pool, name, module_px, heights, damages, second_chance=0.15):
    """The label in its own coordinates (module_px pixels per module): the symbol drawn by zint with bars of a
    height drawn from heights (in modules), quiet zones (sometimes too narrow), text lines above, with the chance
    second_chance a second symbol beside or below. Returns the ink coverage, the symbol's box (x, y, width,
    height) and the symbols' manifest entries."""
    zscale = module_px / 2
    data, text, spellings = random_symbol(name, rng)
    bar_height = int(rng.integers(*heights))
    ink = zint_picture(dict(SYMBOLOGIES)[name], data, zscale, bar_height, rng.random() < 0.75)
    symbols = [{"symbology": name, "text": text, "spellings": spellings}]
    quiet = int(rng.uniform(2, 14) if rng.random() < 0.25 else rng.uniform(10, 25)) * module_px
    above = int(rng.integers(0, 4))
    line_h = int(rng.uniform(5, 12) * module_px)
    second = None
    if rng.random() < second_chance:
        other = SYMBOLOGIES[int(rng.integers(0, len(SYMBOLOGIES)))][0]
        odata, otext, ospellings = random_symbol(other, rng)
        second = zint_picture(dict(SYMBOLOGIES)[other], odata, zscale, int(rng.integers(12, 70)), rng.random() < 0.5)
        symbols.append({"symbology": other, "text": otext, "spellings": ospellings})
        beside = rng.random() < 0.6
        gap = int(rng.uniform(1, 12) * module_px)
        damages.append("two")
    sh, sw = ink.shape
    lw = sw + 2 * quiet
    lh = sh + 2 * quiet // 2 + above * line_h
    if second is not None:
        if beside:
            lw += gap + second.shape[1]
            lh = max(lh, second.shape[0] + quiet + above * line_h)
        else:
            lw = max(lw, second.shape[1] + 2 * quiet)
            lh += gap + second.shape[0]
    layer = np.zeros((lh, lw), np.float32)
    sy = quiet // 2 + above * line_h
    paste_max(layer, ink, quiet, sy)
    for i in range(above):
        paste_max(layer, pool.line(rng, line_h * 0.7), quiet + int(rng.uniform(-1, 3) * module_px), quiet // 2 + i
                  * line_h)
    if second is not None:
        if beside:
            paste_max(layer, second, quiet + sw + gap, sy + int(rng.integers(-sh // 4, sh // 4 + 1)))
        else:
            paste_max(layer, second, quiet + int(rng.integers(0, max(1, lw - 2 * quiet - second.shape[1]))),
                      sy + sh + gap)
    return layer, (quiet, sy, sw, sh), symbols


def compose(rng, layer, matrix, width, height, area=None, ground=None):
    """Reflectance of the label layer seen through matrix on a width x height field: paper and ink, on the package
    itself or on a background (ground when given); area is where the label lies when it is not the layer's
    outline."""
    paper = rng.uniform(0.55, 0.95)
    ink_tone = rng.uniform(0.02, 0.3) if rng.random() < 0.85 else rng.uniform(0.3, 0.5) * paper
    label = outline(matrix, layer.shape[1], layer.shape[0], width, height) if area is None else area
    if ground is not None:
        refl = ground * (1 - label) + paper * label
    elif rng.random() < 0.3:  # printed on the package itself
        refl = np.full((height, width), paper, np.float32)
    else:
        refl = background(rng, width, height) * (1 - label) + paper * label
    if rng.random() < 0.25:  # a printed or stained label: uneven paper
        refl *= 1 - 0.25 * smooth_noise(rng, width, height, rng.uniform(4, 30)) * label
    a = warp(layer, matrix, width, height)
    return refl * (1 - a) + ink_tone * a


def symbol_picture(args):
    """One picture of a symbol of the symbology; returns its manifest entry."""
    outdir, seed, name, index, pool_dir = args
    rng = np.random.default_rng([seed, SYMBOLOGY_NAMES.index(name), index])
    pool = text_pool(pool_dir)
    width, height = picture_size(rng)
    scene = Scene(rng, width, height)
    # Module width in output pixels: from too small to read up to comfortable.
    module_out = float(np.exp(rng.uniform(math.log(1.0), math.log(3.5))))
    scene.module = module_out
    if module_out < 1.3:
        scene.damages.append("lowres")
    module_px = max(1, int(math.ceil(module_out * SS)))  # zint pixels per module, about the scene's
    layer, (quiet, sy, sw, sh), symbols = symbol_label(rng, pool, name, module_px, (12, 70), scene.damages)
    lh, lw = layer.shape
    matrix = place(rng, lw, lh, width, height, module_px, module_out, scene.damages)
    refl = compose(rng, layer, matrix, width * SS, height * SS)
    if rng.random() < 0.2:
        refl = cover(rng, scene, refl, matrix, (lw, lh), (quiet, sy, quiet + sw, sy + sh))
    # Optical blur in modules: most near the edge of readability.
    scene.blur_chance = 0.4
    scene.blur = module_out * rng.uniform(0.35, 0.8)
    picture = scene.camera(refl)
    return save(outdir, name, index, picture, rng, scene.damages, {"symbology": name, "kind": name, "symbols": symbols})


def plain_picture(args):
    """One picture without a symbol; returns its manifest entry."""
    outdir, seed, kind, index, pool_dir = args
    rng = np.random.default_rng([seed, 100 + PLAIN_KINDS.index(kind), index])
    pool = text_pool(pool_dir)
    width, height = picture_size(rng)
    scene = Scene(rng, width, height)
    W, H = width * SS, height * SS
    module_out = float(np.exp(rng.uniform(math.log(0.9), math.log(3.5))))
    scene.module = module_out
    module_px = max(1, int(math.ceil(module_out * SS)))
    paper = rng.uniform(0.55, 0.95)
    ink_tone = rng.uniform(0.02, 0.35)
    refl = None
    if kind in ("wood", "fabric", "grid"):
        field = {"wood": wood, "fabric": fabric, "grid": grid}[kind](rng, W, H)
        refl = paper * (1 - field) + ink_tone * field if kind == "grid" else 0.15 + (paper - 0.15) * field
    else:
        if kind == "text":
            lines = [pool.line(rng, rng.uniform(6, 14) * module_px) for _ in range(int(rng.integers(2, 9)))]
            lw = max(l.shape[1] for l in lines)
            gap = int(rng.uniform(0.2, 1.0) * lines[0].shape[0])
            layer = np.zeros((sum(l.shape[0] + gap for l in lines) + 2 * gap, lw + 2 * gap), np.float32)
            yy = gap
            for l in lines:
                paste_max(layer, l, gap, yy)
                yy += l.shape[0] + gap
        else:
            bar_height = int(rng.integers(15, 70)) * module_px
            if kind == "fence":
                symbol = fence(rng, module_px, bar_height)
            elif kind == "stripes":
                symbol = stripes(rng, module_px, bar_height)
            else:  # an EAN-13 or EAN-8 whose check digit is wrong: every text read from it is wrong
                length = 13 if rng.random() < 0.7 else 8
                digits = "".join(str(v) for v in rng.integers(0, 10, length - 1))
                wrong = str((int(check_digit(digits)) + int(rng.integers(1, 10))) % 10)
                pattern = [int(c) for c in ean_pattern(digits + wrong)]
                symbol = bars(pattern, module_px, bar_height)
            quiet = int(rng.uniform(3, 20)) * module_px
            layer = np.zeros((symbol.shape[0] + 2 * quiet, symbol.shape[1] + 2 * quiet), np.float32)
            paste_max(layer, symbol, quiet, quiet)
            if rng.random() < 0.5:
                paste_max(layer, pool.line(rng, 6 * module_px), quiet, quiet + symbol.shape[0])
        lh, lw = layer.shape
        matrix = place(rng, lw, lh, width, height, module_px, module_out, scene.damages)
        label = outline(matrix, lw, lh, W, H)
        refl = background(rng, W, H) * (1 - label) + paper * label
        a = warp(layer, matrix, W, H)
        refl = refl * (1 - a) + ink_tone * a
    scene.blur_chance = 0.4
    scene.blur = module_out * rng.uniform(0.3, 1.0)
    picture = scene.camera(refl)
    return save(outdir, "none-" + kind, index, picture, rng, scene.damages, {"symbology": "none", "kind": kind,
                                                                     "symbols": []})


# What hides one end of a symbol: the picture's edge, a finger, a price sticker, another label over it, a fold
# around the package's corner, glare.
END_KINDS = ["edge", "finger", "sticker", "label", "fold", "glare"]


def bar_box(layer, box):
    """The first and one past the last column of the symbol's bars in the label layer, and the rows of its first
    bar."""
    x, y, w, h = box
    columns = np.nonzero(layer[y + 1, x:x + w] > 0.5)[0]
    x0, x1 = x + int(columns[0]), x + int(columns[-1]) + 1
    gaps = np.nonzero(layer[y:y + h, x0] <= 0.5)[0]
    return x0, x1, y, y + (int(gaps[0]) if len(gaps) else h)


def translation(dx, dy):
    return np.array([[1, 0, dx], [0, 1, dy], [0, 0, 1]], np.float64)


def fold(layer, xc, toward, k):
    """The label bent around a corner at column xc: what lies toward (-1 left, 1 right) is seen squeezed to k of
    its width. Returns the ink, where the label lies and where it is folded, all in the label's coordinates."""
    lh, lw = layer.shape
    xc = min(max(xc, 1), lw - 1)  # a fold at the label's edge still bends a column
    ink, area, folded = layer.copy(), np.ones_like(layer), np.zeros_like(layer)
    part = layer[:, xc:] if toward > 0 else layer[:, :xc]
    n = max(1, int(part.shape[1] * k))
    a, b = (xc, xc + n) if toward > 0 else (xc - n, xc)
    if toward > 0:
        ink[:, xc:], area[:, b:] = 0, 0
    else:
        ink[:, :xc], area[:, :a] = 0, 0
    ink[:, a:b] = resize(part, n, lh, Image.BOX)
    folded[:, a:b] = 1
    return ink, area, folded


def end_cover(rng, kind, pool, size, xc, toward, end, bars, module_px, limit):
    """A finger, a sticker or another label over everything beyond column xc toward (-1 left, 1 right) on a field
    of the given size: its coverage and its reflectance. end is the symbol's last column that way, bars are its
    rows (top, bottom); limit is None when the cover hides their whole height, else (side, row): it reaches from
    above (side -1) or below (1) to the row."""
    w, h = size
    top, bottom = bars
    sh = bottom - top
    cover = Image.new("F", size, 0.0)
    draw = ImageDraw.Draw(cover)
    far = 0 if toward < 0 else w  # the field's edge beyond the end
    if kind == "finger":  # out of focus, its tip round
        if limit is None:  # from the side
            r = rng.uniform(0.8, 1.5) * sh
            cy = (top + bottom) / 2 + rng.uniform(-0.25, 0.25) * sh
            x1, y0, y1 = far, cy - r, cy + r
        else:  # from above or below, a little wider than what it hides
            x1 = end + toward * rng.uniform(2, 15) * module_px
            r = abs(x1 - xc) / 2
            y0, y1 = (limit[1], h + r) if limit[0] > 0 else (-r, limit[1])
        draw.rounded_rectangle([min(xc, x1), y0, max(xc, x1), y1], radius=r, fill=1.0)
        a = gaussian(np.asarray(cover), rng.uniform(0.3, 2) * module_px)
        return a, rng.uniform(0.35, 0.7) * (0.85 + 0.3 * smooth_noise(rng, w, h, 3))
    # A sticker a little wider and higher than the symbol's end, or another label reaching far beyond it.
    if kind == "sticker":
        reach = end + toward * rng.uniform(2, 25) * module_px
        y0, y1 = top - rng.uniform(0.05, 0.4) * sh, bottom + rng.uniform(0.05, 0.4) * sh
        tone, lines = rng.uniform(0.8, 0.98), int(rng.integers(0, 3))
    else:
        reach, y0, y1 = far, 0, h
        tone, lines = rng.uniform(0.6, 0.95), int(rng.integers(1, 4))
    if limit is not None:
        y0, y1 = (limit[1], y1) if limit[0] > 0 else (y0, limit[1])
    cy = (y0 + y1) / 2
    slant = math.tan(math.radians(rng.uniform(-10, 10)))
    edge = lambda y: xc + slant * (y - cy)
    draw.polygon([(edge(y0), y0), (reach, y0), (reach, y1), (edge(y1), y1)], fill=1.0)
    inside = np.asarray(cover)
    a = inside
    ink = np.zeros((h, w), np.float32)
    for i in range(lines):
        line = pool.line(rng, rng.uniform(0.1, 0.3) * sh)
        x = int(min(xc, reach) + rng.uniform(0, 0.3) * abs(reach - xc))
        paste_max(ink, line, x, int(cy + (i - lines / 2) * line.shape[0] * 1.3))
    if rng.random() < 0.5:  # the edge's shadow on the symbol: a thin dark line along the bars
        band = Image.new("F", size, 0.0)
        d = -toward * rng.uniform(0.3, 1.5) * module_px
        ImageDraw.Draw(band).polygon([(edge(y0) + d, y0), (edge(y0), y0), (edge(y1), y1), (edge(y1) + d, y1)],
                                     fill=rng.uniform(0.2, 0.5))
        a = np.maximum(a, np.asarray(band))
    return a, tone * (1 - 0.85 * ink) * inside


def glare_over(rng, size, xc, toward, depth_px, bars, limit):
    """Light added by a glossy end beyond column xc: bright enough there to wash the bars out."""
    y, x = grid_axes(*size)
    top, bottom = bars
    amp = rng.uniform(1.2, 3.0)
    sx = depth_px * rng.uniform(0.4, 1.0)
    cx = xc + toward * sx * math.sqrt(2 * math.log(amp / 0.85))
    if limit is None:
        cy, sy = (top + bottom) / 2, (bottom - top) * rng.uniform(0.8, 2)
    else:  # a spot over the rows the limit takes
        far = top if limit[0] < 0 else bottom
        cy, sy = (far + limit[1]) / 2, abs(far - limit[1]) / 2
    return amp * np.exp(-(x - cx) ** 2 / (2 * sx ** 2) - (y - cy) ** 2 / (2 * sy ** 2))


def project(matrix, x, y):
    """Where the homography matrix takes the point (x, y)."""
    u, v, w = matrix @ np.array([x, y, 1.0])
    return np.array([u / w, v / w])


def cut_picture(args):
    """One picture of a symbol of the symbology whose one end the picture's edge cuts or something covers, from
    the quiet zone up to a third of the symbol, over the bars' whole height or (covers) a part of it; returns its
    manifest entry."""
    outdir, seed, name, index, pool_dir = args
    rng = np.random.default_rng([seed, 200 + SYMBOLOGY_NAMES.index(name), index])
    pool = text_pool(pool_dir)
    module_out = float(np.exp(rng.uniform(math.log(1.2), math.log(3.5))))
    module_px = max(1, int(math.ceil(module_out * SS)))
    damages = ["lowres"] if module_out < 1.3 else []
    layer, box, symbols = symbol_label(rng, pool, name, module_px, (15, 70), damages, second_chance=0.1)
    lh, lw = layer.shape
    x0, x1, top, bottom = bar_box(layer, box)
    length = (x1 - x0) / module_px
    toward = -1 if rng.random() < 0.5 else 1  # the symbol's start (left) or its end
    if rng.random() < 0.25:  # into the quiet zone only
        depth = -rng.uniform(0.3, 1.0) * min(10.0, (x0 if toward < 0 else lw - x1) / module_px)
    else:
        depth = float(np.exp(rng.uniform(math.log(2), math.log(max(2.5, length / 3)))))
    xc = x0 + depth * module_px if toward < 0 else x1 - depth * module_px
    kind = str(rng.choice(END_KINDS, p=[0.3, 0.15, 0.15, 0.15, 0.1, 0.15]))
    damages += ["end-" + kind, "depth-%d" % (0 if depth <= 0 else 10 if depth < 0.1 * length else
                                            20 if depth < 0.2 * length else 33)]
    limit = None
    if kind not in ("edge", "fold") and rng.random() < 0.5:  # rows above or below still see the whole symbol
        side = -1 if rng.random() < 0.5 else 1
        limit = (side, (top if side < 0 else bottom) - side * rng.uniform(0.3, 0.8) * (bottom - top))
        damages.append("end-part")
    area = folded = None
    if kind == "fold":
        layer, area, folded = fold(layer, int(round(xc)), toward, rng.uniform(0.1, 0.45))
    # Room around the label, so that its end is the only cut.
    width, height = picture_size(rng)
    reach = int(1.1 * math.hypot(lw, lh) * module_out / module_px) + 8
    width, height = max(width, reach), max(height, reach)
    scene = Scene(rng, width, height)
    scene.module, scene.damages = module_out, damages
    # The end is the damage measured here: the camera's others milder than in the symbology folders.
    scene.shadow_chance, scene.motion_chance, scene.resample_chance = 0.15, 0.05, 0.05
    matrix = place(rng, lw, lh, width, height, module_px, module_out, damages, stray_cut=0)
    W, H = width * SS, height * SS
    refl = compose(rng, layer, matrix, W, H, area=None if area is None else warp(area, matrix, W, H))
    if kind == "fold":  # the bent part faces away from the light
        refl *= 1 - rng.uniform(0.25, 0.7) * warp(folded, matrix, W, H)
    elif kind != "edge":
        # Covers reach beyond the label: drawn on a field a margin larger on every side.
        m = max(lw, lh) // 3
        field, size = matrix @ translation(-m, -m), (lw + 2 * m, lh + 2 * m)
        bars = (top + m, bottom + m)
        limit = None if limit is None else (limit[0], limit[1] + m)
        if kind == "glare":
            refl += warp(glare_over(rng, size, xc + m, toward, max(abs(depth), 2) * module_px, bars, limit), field,
                         W, H)
        else:
            a, tone = end_cover(rng, kind, pool, size, xc + m, toward, (x0 if toward < 0 else x1) + m, bars,
                                module_px, limit)
            refl = refl * (1 - warp(a, field, W, H)) + warp(a * tone, field, W, H)
    scene.blur_chance = 0.3
    scene.blur = module_out * rng.uniform(0.3, 0.6)
    picture = scene.camera(refl)
    if kind == "edge":  # the picture ends at xc, across the bars' middle row
        c = project(matrix, xc, (top + bottom) / 2) / SS
        v = project(matrix, xc + toward * module_px, (top + bottom) / 2) / SS - c
        axis = 0 if abs(v[0]) >= abs(v[1]) else 1
        keep = [0, 0, width, height]
        keep[axis + (0 if v[axis] < 0 else 2)] = int(round(c[axis]))
        picture = picture.crop(tuple(keep))
    entry = {"symbology": name, "kind": "cut", "symbols": symbols,
             "cut": {"side": "start" if toward < 0 else "end", "modules": round(depth, 1),
                     "rows": "all" if limit is None else "above" if limit[0] < 0 else "below"}}
    return save(outdir, "cut-" + name, index, picture, rng, damages, entry, jpeg=(0.6, 30, 96))


# Where a small symbol is found: on a shelf photographed whole, on a scanned page, on a strip a line scanner cut.
SMALL_SCENES = ["shelf", "page", "strip"]


def megapixels(rng, aspect):
    """A picture of 1.5 to 12 megapixels of the aspect (width / height)."""
    pixels = float(np.exp(rng.uniform(math.log(1.5e6), math.log(12e6))))
    width = int(math.sqrt(pixels * aspect))
    return width, int(width / aspect)


def flat_camera(rng, image, blur, damages, photo):
    """Light, optics and sensor on a large picture at its own size (a camera's photo or a scanner's grey scan) ->
    8-bit picture."""
    h, w = image.shape
    if photo:
        light = np.full((48, 64), rng.uniform(0.6, 1.0), np.float32)
        if rng.random() < 0.55:  # uneven light, drawn coarse and smoothed up
            y, x = grid_axes(64, 48)
            angle = rng.uniform(0, 2 * math.pi)
            u = (x * math.cos(angle) + y * math.sin(angle) * 0.75) / 64
            light *= 1 - rng.uniform(0.3, 0.7) * (u - u.min()) / max(1e-6, float(np.ptp(u)))
            damages.append("shade")
        image = image * resize(light, w, h)
    image = gaussian(image, blur)
    image = np.clip(image, 0, 1) ** rng.uniform(0.8, 1.25)
    sigma = rng.uniform(0.01, 0.04) if photo else rng.uniform(0.003, 0.015)
    image = image + rng.standard_normal((h, w), dtype=np.float32) * sigma * np.sqrt(0.2 + image)
    grey = np.clip(image * 255 + 0.5, 0, 255)
    if not photo:
        return Image.fromarray(grey.astype(np.uint8), "L")
    tint = rng.uniform(0.85, 1.0, 3) if rng.random() < 0.5 else np.ones(3)
    return Image.fromarray(np.clip(grey[..., None] * tint[None, None, :], 0, 255).astype(np.uint8), "RGB")


def paste_label(rng, refl, layer, matrix, on_page):
    """The label layer seen through matrix (label -> picture) drawn into the large picture refl: only a patch around
    it is drawn at SS times the size, as the other scenes are. On a page the symbol is printed on the page itself."""
    lh, lw = layer.shape
    corners = np.array([project(matrix, x, y) for x, y in ((0, 0), (lw, 0), (lw, lh), (0, lh))])
    x0, y0 = np.maximum(0, np.floor(corners.min(axis=0)).astype(int) - 4)
    x1, y1 = np.minimum(refl.shape[::-1], np.ceil(corners.max(axis=0)).astype(int) + 4)
    patch = np.repeat(np.repeat(refl[y0:y1, x0:x1], SS, axis=0), SS, axis=1)
    near = np.diag([SS, SS, 1.0]) @ translation(-x0, -y0) @ matrix
    if on_page:
        a = warp(layer, near, patch.shape[1], patch.shape[0])
        patch = patch * (1 - a) + rng.uniform(0.03, 0.2) * a
    else:
        patch = compose(rng, layer, near, patch.shape[1], patch.shape[0], ground=patch)
    refl[y0:y1, x0:x1] = resize(patch, x1 - x0, y1 - y0, Image.BOX)


def text_rows(rng, pool, ink, box, line_h):
    """Lines of text across box (x0, y0, x1, y1) of the ink, line_h pixels high, paragraphs apart."""
    x0, y0, x1, y1 = box
    y = y0
    while y + line_h < y1:
        if rng.random() < 0.85:
            x = x0 + (int(rng.uniform(0, 4) * line_h) if rng.random() < 0.2 else 0)
            while x < x1 - line_h:
                line = pool.line(rng, line_h)[:, :x1 - x]
                paste_max(ink, line, x, y)
                x += line.shape[1] + int(rng.uniform(0.3, 1.0) * line_h)
        y += int(line_h * rng.uniform(1.2, 1.6))


def shelf(rng, pool, width, height):
    """Reflectance of a shelf: packages of every tone side by side, their print, the shelves' edges."""
    refl = 0.15 + 0.6 * smooth_noise(rng, width, height, rng.uniform(3, 10))
    image = Image.fromarray(refl, "F")
    draw = ImageDraw.Draw(image)
    for _ in range(int(rng.integers(15, 50))):
        x, y = rng.uniform(0, width), rng.uniform(0, height)
        draw.rectangle([x, y, x + rng.uniform(0.04, 0.25) * width, y + rng.uniform(0.05, 0.3) * height],
                       fill=float(rng.uniform(0.05, 0.95)))
    for _ in range(int(rng.integers(1, 4))):
        y = rng.uniform(0, height)
        draw.rectangle([0, y, width, y + rng.uniform(0.02, 0.05) * height], fill=float(rng.uniform(0.3, 0.9)))
    refl = np.asarray(image).copy()
    ink = np.zeros_like(refl)
    for _ in range(int(rng.integers(10, 40))):
        line = pool.line(rng, rng.uniform(8, 50))
        paste_max(ink, line, int(rng.uniform(-0.2, 1) * width), int(rng.uniform(0, 1) * height))
    return refl * (1 - ink) + rng.uniform(0.02, 0.2) * ink


def small_picture(args):
    """One picture of a small symbol of the symbology on a shelf photograph or a page scan of 1.5 to 12
    megapixels, or on a scanner's strip 8 to 20 pixels high; returns its manifest entry."""
    outdir, seed, name, index, pool_dir = args
    rng = np.random.default_rng([seed, 300 + SYMBOLOGY_NAMES.index(name), index])
    pool = text_pool(pool_dir)
    kind = str(rng.choice(SMALL_SCENES, p=[0.4, 0.3, 0.3]))
    damages = [kind]
    # Modules of 1 to 1.5 pixels, or bars only a few times 8 pixels high.
    if rng.random() < 0.5:
        module_out, bar_out = rng.uniform(1.0, 1.5), float(np.exp(rng.uniform(math.log(16), math.log(64))))
    else:
        module_out, bar_out = rng.uniform(1.5, 3.0), float(np.exp(rng.uniform(math.log(12), math.log(40))))
    damages += (["lowres"] if module_out < 1.3 else []) + (["short"] if bar_out < 24 else [])
    module_px = max(1, int(math.ceil(module_out * SS)))
    bar_modules = max(5, int(round(bar_out / module_out)))
    layer, (_, sy, _, _), symbols = symbol_label(rng, pool, name, module_px, (bar_modules, bar_modules + 1), damages,
                                                 second_chance=0)
    lh, lw = layer.shape
    scale = module_out / module_px  # picture pixels per label pixel
    if kind == "strip":
        width = int(min(2500, max(64, lw * scale * rng.uniform(1.0, 2.5))))
        height = int(rng.integers(8, 21))
        corners = seen_corners(lw * scale * SS, lh * scale * SS, rng.uniform(-1.5, 1.5), 0, 0)
        matrix = homography([(0, 0), (lw, 0), (lw, lh), (0, lh)],
                            [tuple(c) for c in corners + [width * SS / 2 + rng.uniform(-0.5, 0.5) *
                                                          max(0, width - lw * scale) * SS, 0]])
        # The strip's middle row crosses the bars somewhere between a fifth and four fifths of their height.
        row = project(matrix, lw / 2, sy + bar_modules * module_px * rng.uniform(0.2, 0.8))[1] / SS
        matrix = translation(0, (height / 2 - row) * SS) @ matrix
        paper = rng.uniform(0.7, 0.95)
        a = warp(layer, matrix, width * SS, height * SS)
        refl = resize(paper * (1 - a) + rng.uniform(0.03, 0.25) * a, width, height, Image.BOX)
        picture = flat_camera(rng, refl, module_out * rng.uniform(0.2, 0.45), damages, photo=False)
        jpeg = (0.5, 40, 96)
    else:
        on_page = kind == "page"
        if on_page:  # A4 at 150 to 350 dpi, now and then turned
            width, height = megapixels(rng, 1 / math.sqrt(2))
            if rng.random() < 0.2:
                width, height = height, width
            refl = np.full((height, width), rng.uniform(0.8, 0.95), np.float32)
            ink = np.zeros_like(refl)
            margin = int(0.08 * width)
            text_rows(rng, pool, ink, (margin, margin, width - margin, height - margin),
                      int(rng.uniform(0.008, 0.014) * max(width, height)))
            angle, k, side = rng.uniform(-2, 2), 0, 0
        else:
            width, height = megapixels(rng, float(rng.choice([4 / 3, 3 / 4, 16 / 9])))
            refl = shelf(rng, pool, width, height)
            angle = rng.uniform(-20, 20) if rng.random() < 0.25 else rng.uniform(-5, 5)
            k, side = (rng.uniform(0.05, 0.2), rng.integers(0, 4)) if rng.random() < 0.3 else (0, 0)
            damages += (["tilt"] if abs(angle) > 5 else []) + (["perspective"] if k else [])
        corners = seen_corners(lw * scale, lh * scale, angle, k, side)
        span = corners.max(axis=0) - corners.min(axis=0)
        pos = [rng.uniform(0.05 * size, 0.95 * size - extent) for size, extent in zip((width, height), span)]
        matrix = homography([(0, 0), (lw, 0), (lw, lh), (0, lh)],
                            [tuple(c - corners.min(axis=0) + pos) for c in corners])
        if on_page:  # no text under the symbol
            (x0, y0), (x1, y1) = np.floor(pos).astype(int) - 8, np.ceil(pos + span).astype(int) + 8
            ink[max(0, y0):y1, max(0, x0):x1] = 0
            refl = refl * (1 - ink) + rng.uniform(0.03, 0.2) * ink
        paste_label(rng, refl, layer, matrix, on_page)
        blur = rng.uniform(0.35, 0.7) if on_page else module_out * rng.uniform(0.25, 0.55)
        picture = flat_camera(rng, refl, blur, damages, photo=not on_page)
        jpeg = (0.6, 50, 96) if on_page else (0.9, 60, 96)
    entry = {"symbology": name, "kind": "small", "symbols": symbols,
             "module": round(module_out, 2), "bars": round(bar_out, 1)}
    return save(outdir, "small-" + name, index, picture, rng, damages, entry, jpeg=jpeg)


def save(outdir, folder, index, picture, rng, damages, entry, jpeg=(0.6, 5, 55)):
    """The picture as a JPEG (jpeg: the chance, the lowest and the highest quality but one) or a PNG; returns its
    manifest entry."""
    if rng.random() < jpeg[0]:
        quality = int(rng.integers(jpeg[1], jpeg[2]))
        name = "%s/%05d.jpg" % (folder, index)
        picture.save(os.path.join(outdir, name), "JPEG", quality=quality)
        damages.append("jpeg")
    else:
        name = "%s/%05d.png" % (folder, index)
        picture.save(os.path.join(outdir, name), "PNG", compress_level=1)
    return dict({"file": name}, damages=damages, **entry)


_pools = {}


def text_pool(directory):
    if directory not in _pools:
        _pools[directory] = TextPool(directory)
    return _pools[directory]


# The classes of pictures, in the order the manifest lists them.
CLASSES = ["symbols", "plain", "cut", "small"]


def entry_class(entry):
    if entry["kind"] in ("cut", "small"):
        return entry["kind"]
    return "plain" if entry["symbology"] == "none" else "symbols"


def shares(total, names):
    """How many of total pictures fall to each name when the names take turns: a larger total keeps the first
    ones."""
    return {name: sum(1 for j in range(total) if names[j % len(names)] == name) for name in dict.fromkeys(names)}


def folders(options):
    """(class, folder, picture function, symbology or kind, how many) for every folder of the set."""
    out = [("symbols", name, symbol_picture, name, options.count) for name in SYMBOLOGY_NAMES]
    out += [("plain", "none-" + kind, plain_picture, kind, n) for kind, n in shares(options.plain, PLAIN_KINDS).items()]
    # A third of the cut pictures are ITF: no check digit guards a run of its own digits.
    out += [("cut", "cut-" + name, cut_picture, name, n)
            for name, n in shares(options.cut, SYMBOLOGY_NAMES + ["ITF", "ITF"]).items()]
    out += [("small", "small-" + name, small_picture, name, n)
            for name, n in shares(options.small, SYMBOLOGY_NAMES).items()]
    return out


def make(options, outdir, pool_dir, pick):
    """Makes the pictures whose indexes pick(how many) gives, folder by folder; returns their manifest entries."""
    tasks = []
    for _, folder, function, what, n in folders(options):
        if n:
            os.makedirs(os.path.join(outdir, folder), exist_ok=True)
            tasks += [(function, (outdir, options.seed, what, i, pool_dir)) for i in pick(n)]
    with Pool(options.jobs) as pool:
        return pool.map(run, tasks, chunksize=8)


def check(options, outdir, pool_dir):
    """Whether the first and the last picture of every folder in outdir are the ones this generator makes."""
    with tempfile.TemporaryDirectory() as tmp:
        entries = make(options, tmp, pool_dir, lambda n: sorted({0, n - 1}))
        for entry in entries:
            path = os.path.join(outdir, entry["file"])
            if not os.path.exists(path) or not filecmp.cmp(path, os.path.join(tmp, entry["file"]), shallow=False):
                print("make_wrong_text_set.py: %s is not the picture this generator makes" % path, file=sys.stderr)
                return 1
    return 0


def write_manifest(path, entries):
    with open(path + ".tmp", "w") as out:
        for entry in entries:
            out.write(json.dumps(entry) + "\n")
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("outdir")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=300, help="pictures of each symbology")
    parser.add_argument("--plain", type=int, default=700, help="pictures without a symbol, all kinds together")
    parser.add_argument("--cut", type=int, default=450, help="pictures of symbols cut or covered at one end")
    parser.add_argument("--small", type=int, default=50, help="small symbols on large pictures")
    parser.add_argument("--keep", default="", help="classes whose manifest entries are kept, not made: a comma list "
                        "of %s" % ", ".join(CLASSES))
    parser.add_argument("--check", action="store_true",
                        help="make nothing: exit 1 unless the set's first and last pictures are this generator's")
    parser.add_argument("--jobs", type=int, default=2)
    options = parser.parse_args()
    outdir = options.outdir
    pool_dir = os.path.join(outdir, ".text-lines")
    text_pool(pool_dir)  # rendered once, before the workers start
    if options.check:
        sys.exit(check(options, outdir, pool_dir))
    manifest = os.path.join(outdir, "manifest.jsonl")
    keep = set(filter(None, options.keep.split(",")))
    if keep - set(CLASSES):
        parser.error("--keep: no class %s (%s)" % (", ".join(sorted(keep - set(CLASSES))), ", ".join(CLASSES)))
    if any(n for c, _, _, _, n in folders(options) if c in keep):
        parser.error("--keep: a class kept is not made again: give it no pictures")
    kept = []
    if keep and os.path.exists(manifest):
        with open(manifest) as lines:
            kept = [e for e in map(json.loads, lines) if entry_class(e) in keep]
        write_manifest(manifest, kept)  # a run cut short leaves the classes kept
    elif os.path.exists(manifest):
        os.remove(manifest)
    entries = make(options, outdir, pool_dir, range)
    write_manifest(manifest, sorted(kept + entries, key=lambda e: CLASSES.index(entry_class(e))))
    print("make_wrong_text_set.py: %d pictures made, %d kept in %s" % (len(entries), len(kept), outdir),
          file=sys.stderr)


def run(task):
    function, args = task
    return function(args)


if __name__ == "__main__":
    main()
