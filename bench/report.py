#!/usr/bin/env python3
"""Prints the figures of one bench/run: the benchmarks of both builds beside wc -l and
grep -c on the same files, peak memory by file size, and whether each goal holds.
   report.py BUILD_DIR  (reads bench-wide.json, bench-narrow.json and peak-memory.txt there)
"""
import json
import sys

build = sys.argv[1]
BUILDS = ["wide", "narrow"]
FILES = {"entries": "32,766 entries", "long-200m": "200 MiB, long lines",
         "short-200m": "200 MiB, short lines"}


def medians(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median" and b.get("run_type") == "aggregate":
            continue
        name = b.get("run_name", b["name"]).removesuffix("/real_time")
        if b.get("error_occurred"):
            out[name] = None
        elif b.get("run_type") == "aggregate" or name not in out:
            out[name] = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return out


runs = {b: medians(f"{build}/bench-{b}.json") for b in BUILDS}


def ms(t):
    return "error" if t is None else f"{t:8.3f} ms"


def ratio(a, b):
    return "   -" if a is None or b is None else f"{a / b:5.2f}"


print("Readers, median wall time of 9 repetitions; wc -l and grep -c '^\\*' started as")
print("processes in the same run, on the same file (LC_ALL=C)")
print(f"  {'figure':<46}{'build':<8}{'time':>11}{'wc -l':>12}{'ratio':>7}{'grep -c':>12}{'ratio':>7}")
rows = [
    ("read_lines", "line input, every line"),
    ("count", "counter (Contar)"),
    ("pick_first", "picker, first entry"),
    ("pick_middle", "picker, middle entry"),
    ("pick_last", "picker, last entry"),
]
for file, title in FILES.items():
    for key, label in rows:
        for b in BUILDS:
            t = runs[b].get(f"{key}/{file}", "absent")
            if t == "absent":
                continue
            wc = runs[b].get(f"wc_l/{file}")
            grep = runs[b].get(f"grep_c/{file}")
            print(f"  {label + ', ' + title:<46}{b:<8}{ms(t):>11}{ms(wc):>12}{ratio(t, wc):>7}"
                  f"{ms(grep):>12}{ratio(t, grep):>7}")
print(f"  (starting a process: wc -l on an empty file takes {ms(runs['wide'].get('wc_l/empty')).strip()})")

# Peak memory: one process per run, its peak resident set.
peaks = {}
with open(f"{build}/peak-memory.txt") as f:
    for line in f:
        b, what, file, kb = line.split()
        peaks[(b, what, file)] = int(kb)
sizes = ["long-1m", "long-50m", "long-200m", "short-200m"]
print()
print("Peak resident memory of one run in a process of its own (KiB); the long files' longest")
print("line is 512 KiB, the short one's 100 bytes; 'none' is the same process making no run")
print(f"  {'run':<16}{'build':<8}" + "".join(f"{s.replace('long-', '').upper():>11}" for s in sizes)
      + f"{'200M - 1M':>12}{'short - 1M':>12}")
for what in ["none", "pick", "count"]:
    for b in BUILDS:
        v = [peaks.get((b, what, s)) for s in sizes]
        label = {"none": "none", "pick": "picker, last", "count": "counter"}[what]
        print(f"  {label:<16}{b:<8}" + "".join(f"{x:>11}" for x in v) + f"{v[2] - v[0]:>+12}"
              f"{v[3] - v[0]:>+12}")

goals = []
for b in BUILDS:
    r = runs[b]
    c, wc, start = r.get("count/long-200m"), r.get("wc_l/long-200m"), r.get("wc_l/empty")
    goals.append((f"counter on 200 MiB within 1.5 x wc -l ({b})", c / wc if c and wc else None, 1.5))
    goals.append((f"  the same, kept where it was (0.80 to 0.83): within 0.9 ({b})",
                  c / wc if c and wc else None, 0.9))
    if c and wc and start:
        goals.append((f"  the same, against wc -l less its process start ({b})", c / (wc - start), 1.5))
for b in BUILDS:
    r = runs[b]
    p, c = r.get("pick_last/entries"), r.get("count/entries")
    goals.append((f"picker, last of 32,766, within 1.5 x the counter ({b})",
                  p / c if p and c else None, 1.5))
# The small file: wc -l is mostly its process start there, so it is taken off. A figure to
# watch, with no goal of its own: there the cost of each entry counts, not that of a byte.
figures = []
for b in BUILDS:
    r = runs[b]
    wc, start = r.get("wc_l/entries"), r.get("wc_l/empty")
    for key, label in [("count", "counter"), ("pick_last", "picker, last")]:
        t = r.get(f"{key}/entries")
        figures.append((f"{label}, 32,766 entries, to wc -l less its start ({b})",
                        t / (wc - start) if t and wc and start and wc > start else None))
for b in BUILDS:
    for what in ["pick", "count"]:
        for file in ["long-200m", "short-200m"]:
            growth = peaks[(b, what, file)] - peaks[(b, what, "long-1m")]
            goals.append((f"peak memory, {what}, 1 MiB to {file} within 1 MiB ({b})", growth / 1024, 1.0))
print()
print("Figures with no goal")
for text, value in figures:
    print(f"  {text:<66}" + ("no figure" if value is None else f"{value:6.2f} x"))
print()
print("Goals")
for text, value, limit in goals:
    if value is None:
        print(f"  {text:<66} no figure")
    else:
        unit = " MiB" if "memory" in text else " x  "
        print(f"  {text:<66}{value:6.2f}{unit}  {'holds' if value <= limit else 'MISSED'}")
