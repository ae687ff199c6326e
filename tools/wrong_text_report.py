#!/usr/bin/python3
"""Right, wrong and no readings of the wrong-text set, per reader, symbology, attempt and damage.

Usage: tools/wrong_text_report.py SETDIR RESULTDIR

SETDIR holds manifest.jsonl (tools/make_wrong_text_set.py); RESULTDIR what bench/wrong_text.sh gathered:
vestrel.jsonl and fast.jsonl (vestrel-cli --json lines), zxing.txt (ZXingReader -1 lines), times.tsv. Prints
Markdown tables and writes RESULTDIR/wrong.tsv: reader, file, expected, got, attempt, one line per wrong reading.

A reading is right when every text a reader wrote for the picture is a spelling of a symbol the picture holds
(bench/accuracy.sh's rule: UPC-A also as 13 digits, UPC-E also expanded; the reader's symbology name is not
compared), wrong when one is not (every text on a picture without a symbol is wrong), none without a text.
"""
import collections
import json
import os
import re
import sys

READERS = [("vestrel", "vestrel-cli"), ("fast", "vestrel-cli --fast"), ("zxing", "ZXingReader")]
# The classes added to the symbologies and the pictures without a symbol (their manifest "kind"), reported apart.
CLASSES = [("cut", "cut or covered at one end"), ("small", "small symbols on large pictures")]
CLASS_DAMAGES = {
    "cut": "end-KIND what hides the end, end-part only above or below, depth-0 the quiet zone alone, depth-N up to "
           "N % of the symbol",
    "small": "shelf, page or strip; lowres modules under 1.3 pixels, short bars under 24 pixels",
}


def read_vestrel(path, aborted):
    """file -> [(format, text, attempt)]; the file's entry is missing when the reader did not run. Files it
    refused with an error go into aborted."""
    found = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            record = json.loads(line)
            texts = []
            if record.get("status") == "error":
                aborted.add(record["file"])
            else:
                for symbol in record.get("symbols", [record]):
                    if symbol.get("text"):
                        texts.append((symbol["format"], symbol["text"], symbol.get("attempt")))
            found[record["file"]] = texts
    return found


ZXING_LINE = re.compile(r'^(\S+) (\S+) "(.*)"$')


def read_zxing(path, files, aborted):
    """file -> [(format, text, None)] from ZXingReader -1: 'FILE FORMAT "TEXT"' per symbol, 'FILE None' else;
    the files it aborted on ('FILE aborted', bench/wrong_text.sh) go into aborted and count as none."""
    found = {}
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            match = ZXING_LINE.match(line)
            if match and match.group(1) in files:
                found.setdefault(match.group(1), []).append((match.group(2), match.group(3), None))
            elif line.split(" ")[0] in files:
                found.setdefault(line.split(" ")[0], [])
                if line.endswith(" aborted"):
                    aborted.add(line.split(" ")[0])
    return found


def verdict(entry, texts):
    spellings = {s for symbol in entry["symbols"] for s in symbol["spellings"]}
    if not texts:
        return "none"
    return "right" if all(text in spellings for _, text, _ in texts) else "wrong"


def cell(counts):
    return "%d / %d / %d" % (counts["right"], counts["wrong"], counts["none"])


def attempt_name(attempt):
    return "-" if attempt is None else str(attempt)


def tally(setdir, entries, readers, readings):
    """Right / wrong / none per group (symbology, or none-KIND), per attempt that gave the text and per damage,
    per reader; the wrong readings; how many pictures each reader left out."""
    per_group = collections.defaultdict(lambda: collections.defaultdict(collections.Counter))
    per_attempt = collections.defaultdict(lambda: collections.defaultdict(collections.Counter))
    per_damage = collections.defaultdict(lambda: collections.defaultdict(collections.Counter))
    wrong = []
    missing = collections.Counter()
    for entry in entries:
        group = entry["symbology"] if entry["symbols"] else "none-" + entry["kind"]
        for reader, _ in readers:
            if entry["file"] not in readings[reader]:
                missing[reader] += 1
                continue
            texts = readings[reader][entry["file"]]
            result = verdict(entry, texts)
            per_group[group][reader][result] += 1
            for damage in entry["damages"]:
                per_damage[damage.split(":")[0]][reader][result] += 1
            if texts and reader != "zxing":
                per_attempt[attempt_name(texts[0][2])][reader][result] += 1
            if result == "wrong":
                expected = " + ".join(s["text"] for s in entry["symbols"]) or "(no symbol)"
                got = " + ".join("%s:%s" % (f, t) for f, t, _ in texts)
                attempts = ",".join(attempt_name(a) for _, _, a in texts) if reader != "zxing" else "-"
                wrong.append((reader, os.path.join(setdir, entry["file"]), expected, got, attempts,
                              ",".join(entry["damages"])))
    return per_group, per_attempt, per_damage, wrong, missing


def symbology_table(per_group, groups, readers):
    print("| symbology | pictures | " + " | ".join(title for _, title in readers) + " |")
    print("|---|---:|" + "---:|" * len(readers))
    total = collections.defaultdict(collections.Counter)
    for group in groups:
        n = sum(per_group[group][readers[0][0]].values())
        print("| %s | %d | %s |" % (group, n, " | ".join(cell(per_group[group][r]) for r, _ in readers)))
        for r, _ in readers:
            total[r].update(per_group[group][r])
    print("| **all** | %d | %s |" % (sum(total[readers[0][0]].values()),
                                     " | ".join("**%s**" % cell(total[r]) for r, _ in readers)))
    print()


def attempt_table(per_attempt, readers, what):
    vestrels = [(r, t) for r, t in readers if r != "zxing"]
    if not vestrels:
        return
    print("Right / wrong per attempt that gave the text (%s):" % what)
    print()
    print("| attempt | " + " | ".join(title for _, title in vestrels) + " |")
    print("|---|" + "---:|" * len(vestrels))
    order = lambda a: (not a.isdigit(), a)
    for attempt in sorted(per_attempt, key=order):
        print("| %s | %s |" % (attempt, " | ".join(
            "%d / %d" % (per_attempt[attempt][r]["right"], per_attempt[attempt][r]["wrong"]) for r, _ in vestrels)))
    print()


def damage_table(per_damage, readers):
    print("| damage | " + " | ".join(title for _, title in readers) + " |")
    print("|---|" + "---:|" * len(readers))
    for damage in sorted(per_damage):
        print("| %s | %s |" % (damage, " | ".join(cell(per_damage[damage][r]) for r, _ in readers)))
    print()


def main():
    setdir, resultdir = sys.argv[1], sys.argv[2]
    with open(os.path.join(setdir, "manifest.jsonl"), encoding="utf-8") as lines:
        entries = [json.loads(line) for line in lines]
    files = {e["file"] for e in entries}
    readings = {}
    aborted = collections.defaultdict(set)
    for reader, _ in READERS:
        path = os.path.join(resultdir, reader + (".txt" if reader == "zxing" else ".jsonl"))
        if os.path.exists(path):
            readings[reader] = read_zxing(path, files, aborted[reader]) if reader == "zxing" else \
                read_vestrel(path, aborted[reader])
    readers = [(r, title) for r, title in READERS if r in readings]
    times = {}
    if os.path.exists(os.path.join(resultdir, "times.tsv")):
        with open(os.path.join(resultdir, "times.tsv")) as lines:
            times = {f[0]: f[1:] for f in (line.rstrip("\n").split("\t") for line in lines) if len(f) == 3}

    classes = {c: [e for e in entries if e["kind"] == c] for c, _ in CLASSES}
    main_set = [e for e in entries if e["kind"] not in classes]
    per_group, per_attempt, per_damage, wrong, missing = tally(setdir, main_set, readers, readings)
    tallies = {c: tally(setdir, classes[c], readers, readings) for c, _ in CLASSES if classes[c]}
    for _, _, _, more, gone in tallies.values():
        wrong += more
        missing.update(gone)

    symbol_groups = [g for g in sorted(per_group) if not g.startswith("none-")]
    plain_groups = [g for g in sorted(per_group) if g.startswith("none-")]
    n_symbol = sum(1 for e in main_set if e["symbols"])
    print("# Wrong-text benchmark: %d pictures of symbols, %d without%s" % (
        n_symbol, len(main_set) - n_symbol,
        "".join(", %d %s" % (len(classes[c]), title) for c, title in CLASSES if classes[c])))
    print()
    if any(missing.values()):
        print("Not in the readers' output: %s" % ", ".join("%s %d" % kv for kv in missing.items()))
        print()
    for reader, title in readers:
        if aborted[reader]:
            print("%s aborted or failed on %d pictures (counted as none): %s" % (
                title, len(aborted[reader]), " ".join(sorted(aborted[reader])[:10]) +
                (" ..." if len(aborted[reader]) > 10 else "")))
            print()
    if main_set:
        print("Right / wrong / none per symbology:")
        print()
        symbology_table(per_group, symbol_groups, readers)
        print("Pictures without a symbol on which a text was read (false positives):")
        print()
        print("| kind | pictures | " + " | ".join(title for _, title in readers) + " |")
        print("|---|---:|" + "---:|" * len(readers))
        total = collections.Counter()
        for group in plain_groups:
            n = sum(per_group[group][readers[0][0]].values())
            total["n"] += n
            for r, _ in readers:
                total[r] += per_group[group][r]["wrong"]
            print("| %s | %d | %s |" % (group[5:], n, " | ".join(str(per_group[group][r]["wrong"])
                                                                 for r, _ in readers)))
        print("| **all** | %d | %s |" % (total["n"], " | ".join("**%d**" % total[r] for r, _ in readers)))
        print()
        attempt_table(per_attempt, readers, "false positives count as wrong")
        print("Right / wrong / none per damage (a picture has several):")
        print()
        damage_table(per_damage, readers)
    for c, title in CLASSES:
        if c in tallies:
            groups, attempts, damages = tallies[c][:3]
            print("## %s%s (%s)" % (title[0].upper(), title[1:], c))
            print()
            print("Right / wrong / none per symbology:")
            print()
            symbology_table(groups, sorted(groups), readers)
            attempt_table(attempts, readers, title)
            print("Right / wrong / none per damage (%s):" % CLASS_DAMAGES[c])
            print()
            damage_table(damages, readers)
    if times:
        print("Seconds, wall time (processor time): " + ", ".join(
            "%s %s (%s)" % (t, times[r][0], times[r][1]) for r, t in readers if r in times))
        print()
    print("Wrong readings (%d; also in %s):" % (len(wrong), os.path.join(resultdir, "wrong.tsv")))
    print()
    print("| reader | file | expected | got | attempt | damages |")
    print("|---|---|---|---|---|---|")
    for row in wrong:
        print("| %s |" % " | ".join(row))
    with open(os.path.join(resultdir, "wrong.tsv"), "w", encoding="utf-8") as out:
        out.write("reader\tfile\texpected\tgot\tattempt\tdamages\n")
        for row in wrong:
            out.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
