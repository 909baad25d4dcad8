#!/usr/bin/env python3
"""vavize-frases on the benchmark's phrase files: revisar and recontar beside wc -l, each a
process started on the file in the page cache, the median of RUNS runs, alternating; and the
peak resident memory of each on the 1, 50 and 200 MiB files, each in a process of its own.

    bench/frases.py BUILD [RUNS]

recontar has its count to mend on every run: the count line is put one off before each
(not timed), so that every run reads the whole file, writes the new one beside it (its
unchanged bytes copied in the kernel), flushes it and renames it over the old one. For the
figures on a memory file system, BUILD can be a folder on /dev/shm holding a link `bin` to
the build's and a copy of its bench-data.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
program = os.path.join(build, "bin", "vavize-frases")
data = os.path.join(build, "bench-data")
quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}


def phrase_file(name):
    return os.path.join(data, name, "vavize", "vavize.txt")


def work_copy(name):
    """A copy of the file to mend, beside the benchmark's own, which stays as it is."""
    folder = os.path.join(data, "frases-" + name)
    os.makedirs(folder, exist_ok=True)
    copy = os.path.join(folder, "vavize.txt")
    shutil.copyfile(phrase_file(name), copy)
    return copy


def count_line(path):
    """Offset and text of the count line's number (the line after the first "$" line)."""
    with open(path, "rb") as f:
        head = f.read(1 << 16)
    start = re.search(rb"(?m)^\$[^\r\n]*(\r\n|\n|\r)", head)
    number = re.match(rb"[ \t]*\d+", head[start.end():])
    return start.end(), number.group(0)


def put_count_off(path):
    at, number = count_line(path)
    digits = str(int(number) - 1 if int(number) > 10 else int(number) + 1).encode()
    digits = digits.rjust(len(number))[: len(number)]
    with open(path, "r+b") as f:
        f.seek(at)
        f.write(digits)


def timed(command, before=None):
    if before:
        before()
    start = time.perf_counter()
    subprocess.run(command, check=False, **quiet)
    return time.perf_counter() - start


def peak_kib(command, before=None):
    if before:
        before()
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True).stderr.strip().splitlines()
    return int(out[-1])


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


big = "long-200m"
mend = work_copy(big)
commands = {
    "wc -l": (["wc", "-l", phrase_file(big)], None),
    "revisar": ([program, "revisar", phrase_file(big)], None),
    "recontar": ([program, "recontar", mend], lambda: put_count_off(mend)),
}
times = {name: [] for name in commands}
for name, (command, before) in commands.items():  # one warm-up run each
    timed(command, before)
for _ in range(runs):
    for name, (command, before) in commands.items():
        times[name].append(timed(command, before))
median = {name: statistics.median(values) for name, values in times.items()}

env = {**os.environ, "LC_ALL": "C"}
print(f"vavize-frases on the 200 MiB file ({os.path.getsize(phrase_file(big)):,} bytes), "
      f"median of {runs} runs, each a process:")
print(f"| {'command':<10} | {'median':>10} | {'min':>10} | {'max':>10} | ratio to wc -l |")
for name in commands:
    values = times[name]
    print(f"| {name:<10} | {ms(median[name]):>10} | {ms(min(values)):>10} | {ms(max(values)):>10} |"
          f" {median[name] / median['wc -l']:>14.2f} |")

print("\nPeak resident memory (KiB), each run a process of its own:")
print(f"| {'command':<10} | {'1 MiB':>8} | {'50 MiB':>8} | {'200 MiB':>8} | 200 MiB - 1 MiB |")
growth = {}
for name in ("revisar", "recontar"):
    row = []
    for size in ("long-1m", "long-50m", big):
        if name == "revisar":
            row.append(peak_kib([program, "revisar", phrase_file(size)]))
        else:
            copy = work_copy(size)
            row.append(peak_kib([program, "recontar", copy], lambda: put_count_off(copy)))
    growth[name] = row[-1] - row[0]
    print(f"| {name:<10} | {row[0]:>8,} | {row[1]:>8,} | {row[2]:>8,} | {growth[name]:>+15,} |")
for size in ("long-1m", "long-50m", big):
    shutil.rmtree(os.path.join(data, "frases-" + size), ignore_errors=True)

print("\nGoals:")
goals = [
    ("revisar on 200 MiB within 1.5 x wc -l", median["revisar"] / median["wc -l"], 1.5),
    ("recontar on 200 MiB within 3 x wc -l", median["recontar"] / median["wc -l"], 3.0),
    ("peak memory of revisar, 1 MiB to 200 MiB, within 1 MiB", growth["revisar"] / 1024, 1.0),
    ("peak memory of recontar, 1 MiB to 200 MiB, within 1 MiB", growth["recontar"] / 1024, 1.0),
]
for text, value, limit in goals:
    print(f"  {text}: {value:.2f} -> {'holds' if value <= limit else 'DOES NOT HOLD'}")
