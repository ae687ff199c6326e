#!/usr/bin/python3
"""Hard photo-like pictures of 1-D symbols with known texts, and pictures without a symbol, to provoke wrong texts.

Usage: tools/make_wrong_text_set.py OUTDIR [--seed S] [--count N] [--plain M] [--jobs J]

Writes N pictures of each of UPC-A, UPC-E, EAN-8, EAN-13, Code39, Code128 and ITF into OUTDIR/<symbology>/, and M
pictures without a symbol (text lines, stripes, bar fences, EAN patterns whose check digit fails, wood, fabric,
grids) into OUTDIR/none-<kind>/, then OUTDIR/manifest.jsonl: one line per picture with its path relative to
OUTDIR, its symbology ("none" for no symbol), its kind, the damages drawn, and the symbols it holds, each with
every spelling of its content a reader may write (UPC-A also as 13 digits, UPC-E also expanded, an EAN-13 with a
leading 0 also as UPC-A). The manifest is written last: a set cut short has none.

Each picture is a small scene seen by a camera: a label (or the package itself) on a background, the symbol drawn
by zint with its human-readable digits, text lines rendered by ImageMagick, sometimes a second symbol close by;
then tilt and perspective, shade, a hard shadow or glare, a covering finger, tape or scratch, optical or motion
blur, sensor noise, low resolution and JPEG at low quality, several at once. The damages are drawn so that many
pictures sit at the edge of readability, where a reader guesses. Picture i of a symbology depends only on the
seed, the symbology and i: the same seed gives the same files, and a larger N keeps the first ones.
Needs /usr/bin/python3 with numpy and PIL (python3-numpy, python3-pil), zint and ImageMagick's convert.
"""
import argparse
import io
import json
import math
import os
import subprocess
import sys
from multiprocessing import Pool

import numpy as np
from PIL import Image, ImageDraw

SS = 2  # the scene is drawn at twice the picture's size, then averaged down as a sensor does

# name, zint symbology number
SYMBOLOGIES = [("UPC-A", 34), ("UPC-E", 37), ("EAN-8", 13), ("EAN-13", 13), ("Code39", 8), ("Code128", 20),
               ("ITF", 3)]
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
        if rng.random() < 0.3:  # a hard shadow edge: a hand or the phone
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
        if rng.random() < 0.12:
            image = motion(image, rng.uniform(2, 8) * self.module, rng.uniform(0, math.pi))
            self.damages.append("motion")
        image = np.clip(image, 0, 1) ** rng.uniform(0.7, 1.3)
        if rng.random() < 0.5:
            sigma = rng.uniform(0.01, 0.05)
            image = image + rng.normal(0, 1, image.shape).astype(np.float32) * sigma * np.sqrt(0.2 + image)
            self.damages.append("noise")
        if rng.random() < 0.12:  # a picture sent through a chat: halved and blown up again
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


def place(rng, layer_w, layer_h, width, height, module_px, module_out, damages):
    """The homography from the label layer (module_px pixels per module) to the picture at SS times its size,
    the module width module_out in output pixels; tilt, perspective and position drawn at random."""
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
    a = math.radians(angle)
    corners = np.array([(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)])
    if rng.random() < 0.45:
        k = rng.uniform(0.05, 0.3)
        side = rng.integers(0, 4)
        # one side nearer the camera than the other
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
        damages.append("perspective")
    rotation = np.array([[math.cos(a), -math.sin(a)], [math.sin(a), math.cos(a)]])
    corners = corners @ rotation.T
    span = corners.max(axis=0) - corners.min(axis=0)
    room = np.array([width * SS, height * SS]) - span
    # Mostly inside the picture; sometimes cut by its edge.
    pos = np.array([rng.uniform(min(0, room[i]), max(0, room[i])) for i in (0, 1)])
    cut = bool(np.any(room < 0))
    if rng.random() < 0.08:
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


def symbol_picture(args):
    """One picture of a symbol of the symbology; returns its manifest entry."""
    outdir, seed, name, index, pool_dir = args
    number = dict(SYMBOLOGIES)[name]
    rng = np.random.default_rng([seed, [s for s, _ in SYMBOLOGIES].index(name), index])
    pool = text_pool(pool_dir)
    width, height = picture_size(rng)
    scene = Scene(rng, width, height)
    # Module width in output pixels: from too small to read up to comfortable.
    module_out = float(np.exp(rng.uniform(math.log(1.0), math.log(3.5))))
    scene.module = module_out
    if module_out < 1.3:
        scene.damages.append("lowres")
    module_px = max(1, int(math.ceil(module_out * SS)))  # zint pixels per module, about the scene's
    zscale = module_px / 2
    data, text, spellings = random_symbol(name, rng)
    bar_height = int(rng.integers(12, 70))
    ink = zint_picture(number, data, zscale, bar_height, rng.random() < 0.75)
    symbols = [{"symbology": name, "text": text, "spellings": spellings}]
    # The label: quiet zones (sometimes too narrow), text lines above, maybe a second symbol beside or below.
    quiet = int(rng.uniform(2, 14) if rng.random() < 0.25 else rng.uniform(10, 25)) * module_px
    above = int(rng.integers(0, 4))
    line_h = int(rng.uniform(5, 12) * module_px)
    second = None
    if rng.random() < 0.15:
        other = SYMBOLOGIES[int(rng.integers(0, len(SYMBOLOGIES)))][0]
        odata, otext, ospellings = random_symbol(other, rng)
        second = zint_picture(dict(SYMBOLOGIES)[other], odata, zscale, int(rng.integers(12, 70)), rng.random() < 0.5)
        symbols.append({"symbology": other, "text": otext, "spellings": ospellings})
        beside = rng.random() < 0.6
        gap = int(rng.uniform(1, 12) * module_px)
        scene.damages.append("two")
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
    matrix = place(rng, lw, lh, width, height, module_px, module_out, scene.damages)
    W, H = width * SS, height * SS
    paper = rng.uniform(0.55, 0.95)
    ink_tone = rng.uniform(0.02, 0.3) if rng.random() < 0.85 else rng.uniform(0.3, 0.5) * paper
    label = outline(matrix, lw, lh, W, H)
    if rng.random() < 0.3:  # printed on the package itself
        refl = np.full((H, W), paper, np.float32)
    else:
        refl = background(rng, W, H) * (1 - label) + paper * label
    if rng.random() < 0.25:  # a printed or stained label: uneven paper
        refl *= 1 - 0.25 * smooth_noise(rng, W, H, rng.uniform(4, 30)) * label
    a = warp(layer, matrix, W, H)
    refl = refl * (1 - a) + ink_tone * a
    if rng.random() < 0.2:
        refl = cover(rng, scene, refl, matrix, (lw, lh), (quiet, sy, quiet + sw, sy + sh))
    # Optical blur in modules: most near the edge of readability.
    scene.blur_chance = 0.4
    scene.blur = module_out * rng.uniform(0.35, 0.8)
    picture = scene.camera(refl)
    return save(outdir, name, index, picture, rng, scene, {"symbology": name, "kind": name, "symbols": symbols})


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
    return save(outdir, "none-" + kind, index, picture, rng, scene, {"symbology": "none", "kind": kind,
                                                                     "symbols": []})


def save(outdir, folder, index, picture, rng, scene, entry):
    if rng.random() < 0.6:
        quality = int(rng.integers(5, 55))
        name = "%s/%05d.jpg" % (folder, index)
        picture.save(os.path.join(outdir, name), "JPEG", quality=quality)
        scene.damages.append("jpeg")
    else:
        name = "%s/%05d.png" % (folder, index)
        picture.save(os.path.join(outdir, name), "PNG", compress_level=1)
    return dict({"file": name}, damages=scene.damages, **entry)


_pools = {}


def text_pool(directory):
    if directory not in _pools:
        _pools[directory] = TextPool(directory)
    return _pools[directory]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("outdir")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=300, help="pictures of each symbology")
    parser.add_argument("--plain", type=int, default=700, help="pictures without a symbol, all kinds together")
    parser.add_argument("--jobs", type=int, default=2)
    options = parser.parse_args()
    outdir = options.outdir
    manifest = os.path.join(outdir, "manifest.jsonl")
    if os.path.exists(manifest):
        os.remove(manifest)
    pool_dir = os.path.join(outdir, ".text-lines")
    text_pool(pool_dir)  # rendered once, before the workers start
    tasks = []
    for name, _ in SYMBOLOGIES:
        os.makedirs(os.path.join(outdir, name), exist_ok=True)
        tasks += [(symbol_picture, (outdir, options.seed, name, i, pool_dir)) for i in range(options.count)]
    for k, kind in enumerate(PLAIN_KINDS):
        os.makedirs(os.path.join(outdir, "none-" + kind), exist_ok=True)
        n = options.plain // len(PLAIN_KINDS) + (1 if k < options.plain % len(PLAIN_KINDS) else 0)
        tasks += [(plain_picture, (outdir, options.seed, kind, i, pool_dir)) for i in range(n)]
    with Pool(options.jobs) as pool:
        entries = pool.map(run, tasks, chunksize=8)
    with open(manifest + ".tmp", "w") as out:
        for entry in entries:
            out.write(json.dumps(entry) + "\n")
    os.replace(manifest + ".tmp", manifest)
    print("make_wrong_text_set.py: %d pictures in %s" % (len(entries), outdir), file=sys.stderr)


def run(task):
    function, args = task
    return function(args)


if __name__ == "__main__":
    main()
