"""examples/batch_dask.py on a local cluster of two worker processes against vestrel-cli -j 2 --json, line by
line, over a few hundred generated pictures of every kind of outcome."""

import json
import os
import subprocess
import sys
from pathlib import Path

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
    # Outcomes other than a symbol: nothing found, no picture, a damaged one.
    subprocess.run(["convert", "-size", "120x90", "xc:white", str(folder / "blank.png")], check=True)
    (folder / "notes.txt").write_text("no picture here\n")
    (folder / "cut.png").write_bytes((folder / "0001.png").read_bytes()[:200])
    return sorted(str(p) for p in folder.iterdir())


def test_batch_matches_the_command_line(tmp_path):
    files = make_pictures(tmp_path / "pictures", 300)
    cli = subprocess.run([CLI, "-j", "2", "--json", *files], capture_output=True, text=True)
    batch = subprocess.run([sys.executable, str(SOURCE / "examples/batch_dask.py"), "--workers", "2",
                            str(tmp_path / "pictures")], capture_output=True, text=True)
    assert batch.returncode == cli.returncode, batch.stderr[-2000:]
    expected = [json.loads(line) for line in cli.stdout.splitlines()]
    got = [json.loads(line) for line in batch.stdout.splitlines()]
    assert len(got) == len(expected) == len(files)
    for mine, theirs in zip(got, expected):
        assert mine == theirs
    outcomes = {line["status"] for line in expected}
    assert len(outcomes) == 3  # decoded, nothing found, error
