"""examples/batch_dask.py on a local cluster of two worker processes against vestrel-cli -j 2 --json, byte for
byte, over a few hundred generated pictures of every kind of outcome. Skipped where Dask is not installed."""

import json
import os
import subprocess
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(os.environ["VESTREL_SOURCE_DIR"]) / "examples"))
import batch_dask  # noqa: E402

# std::to_chars of these floats, as vestrel-cli writes numbers: the shortest digits, plain or with an exponent,
# whichever is shorter; a whole number plain keeps its own digits; halfway, the even digit.
TO_CHARS = [(0.08, "0.08"), (0.3, "0.3"), (2.0, "2"), (257.5, "257.5"), (-0.0, "-0"), (2242988.75, "2242988.8"),
            (1883175387136.0, "1883175387136"), (1e-05, "1e-05"), (0.0001, "1e-04"), (0.001, "0.001"),
            (123456792.0, "123456792"), (1e20, "1e+20"), (1.4e-45, "1e-45"), (3.4028235e38, "3.4028235e+38"),
            (-14010422272.0, "-14010422272"), (float("nan"), "null")]


@pytest.mark.parametrize("value, text", TO_CHARS)
def test_numbers_are_written_as_the_command_line_writes_them(value, text):
    assert batch_dask.number(value) == text

SOURCE = Path(os.environ["VESTREL_SOURCE_DIR"])
CLI = os.environ["VESTREL_CLI"]

# zint symbologies: QR Code, Data Matrix, PDF417, Code 128, EAN-13, ITF.
SYMBOLOGIES = [("58", "qr {}"), ("71", "datamatrix {}"), ("55", "pdf417 {}"), ("20", "code128 {}"),
               ("13", "{:012d}"), ("3", "{:010d}")]


def make_pictures(folder, count):
    folder.mkdir()
    for i in range(count):
        symbology, data = SYMBOLOGIES[i % len(SYMBOLOGIES)]
        suffix = ".png" if i % 3 else ".bmp"
        subprocess.run(["zint", "-o", str(folder / f"{i:04d}{suffix}"), "-b", symbology, "--quietzones",
                        f"--scale={1 + i % 3}", "-d", data.format(i)], check=True, capture_output=True)
    # Texts the command line escapes (a quote, a control, a bidi control, a line separator), a name that is not
    # UTF-8, two symbols in one picture and a structured-append sequence whole in one picture (with --all).
    text = 'say "hi"\\ \x01\u202e\u2028 π'
    subprocess.run(["zint", "-o", str(folder / "escapes.png"), "-b", "58", "--quietzones", "-d", text], check=True)
    subprocess.run(["zint", "-o", os.fsencode(folder) + b"/name-\xff.png", "-b", "20", "-d", "latin"], check=True)
    for i in (1, 2):
        subprocess.run(["zint", "-o", str(folder / f"part{i}.png"), "-b", "58", "--quietzones", f"--structapp={i},2,7",
                        "-d", f"part {i} of two"], check=True)
    subprocess.run(["convert", str(folder / "part1.png"), str(folder / "part2.png"), "-bordercolor", "white",
                    "-border", "20", "+append", str(folder / "sequence.png")], check=True)
    subprocess.run(["convert", str(folder / "0000.bmp"), str(folder / "0003.bmp"), "-bordercolor", "white",
                    "-border", "20", "+append", str(folder / "two.png")], check=True)
    # Outcomes other than a symbol: nothing found, no picture, a damaged one.
    subprocess.run(["convert", "-size", "120x90", "xc:white", str(folder / "blank.png")], check=True)
    (folder / "notes.txt").write_text("no picture here\n")
    (folder / "cut.png").write_bytes((folder / "0001.png").read_bytes()[:200])
    return sorted(os.path.join(str(folder), os.fsdecode(name)) for name in os.listdir(os.fsencode(folder)))


def test_large_files_take_a_task_of_their_own(tmp_path):
    sizes = {"a": 10, "b": 10, "big1": batch_dask.CHUNK_BYTES, "c": 10, "d": 10, "e": 10, "f": 10, "big2": 5 << 20}
    for name, size in sizes.items():
        (tmp_path / name).write_bytes(b"x" * size)
    files = [str(tmp_path / name) for name in sizes] + [str(tmp_path / "missing")]
    chunks = [[Path(f).name for f in chunk] for chunk in batch_dask.chunks_of(files, 3)]
    assert chunks == [["a", "b", "big1"], ["c", "d", "e"], ["f", "big2"], ["missing"]]


def run_both(folder, files, *options):
    cli = subprocess.run([CLI, "-j", "2", "--json", *options, *files], capture_output=True)
    batch = subprocess.run([sys.executable, str(SOURCE / "examples/batch_dask.py"), "--workers", "2", *options,
                            str(folder)], capture_output=True)
    assert batch.returncode == cli.returncode, batch.stderr[-2000:]
    return cli.stdout, batch.stdout


@pytest.mark.parametrize("options", [[], ["--all"]])
def test_batch_writes_the_bytes_of_the_command_line(tmp_path, options):
    pytest.importorskip("dask")
    pytest.importorskip("distributed")
    folder = tmp_path / "pictures"
    files = make_pictures(folder, 300)
    expected, got = run_both(folder, files, *options)
    # Line by line first, so that a difference shows where it is.
    for mine, theirs in zip(got.splitlines(), expected.splitlines()):
        assert mine == theirs
    assert got == expected
    lines = [json.loads(line) for line in expected.splitlines()]
    assert len(lines) == len(files)
    assert {line["status"] for line in lines} == {"解码成功", "未找到二维码/条形码", "error"}
    assert any("file_bytes" in line for line in lines)
    if options:
        assert any("parts" in symbol for line in lines for symbol in line.get("symbols", []))
