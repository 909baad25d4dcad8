#!/usr/bin/env python3
"""The readers and vavize-frases as processes on the benchmark's 200 MiB phrase files (short
lines and long lines), each started on the file in the page cache, the median of RUNS runs,
the commands of a file alternating (those that only read, then those that write): the
counter and the picker drawing the last entry (vz_bench_once_<build>), revisar, recontar
and agregar, beside `wc -l` on the same file and a durable copy of it (`cp FILE COPY &&
sync COPY`, over the last run's copy, as recontar's and agregar's backup replaces the last
run's; and to a new name, beside the commands with no backup there yet); and the peak
resident memory of vavize-frases on the 1, 50 and 200 MiB files, each in a process of its
own.

    bench/frases.py BUILD [RUNS]

recontar has its count to mend on every run: the count line is put one off before each
(not timed), so that every run reads the whole file, writes the new one beside it, flushes
it and renames it over the old one. agregar adds one saying a run to its own copy, which
grows by that much. For the figures on a memory file system, BUILD can be a folder on
/dev/shm holding links `bin` and `bench` to the build's and a copy of its bench-data.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
program = os.path.join(build, "bin", "vavize-frases")
data = os.path.join(build, "bench-data")
quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
SAYING = "Más vale tarde que nunca,\ndijo el que llegó a la mañana siguiente.\n".encode()


def folder(name):
    return os.path.join(data, name)


def phrase_file(name):
    return os.path.join(data, name, "vavize", "vavize.txt")


def work_copy(name, what):
    """A copy of the file to change, beside the benchmark's own, which stays as it is."""
    where = os.path.join(data, f"frases-{what}-{name}")
    os.makedirs(where, exist_ok=True)
    copy = os.path.join(where, "vavize.txt")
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


def run(command):
    """A command, or a list of commands run one after the other (stopping at a failure)."""
    for step, stdin in command:
        if subprocess.run(step, input=stdin, check=False, **quiet).returncode not in (0, 1):
            return


def timed(command, before=None):
    if before:
        before()
    start = time.perf_counter()
    run(command)
    return time.perf_counter() - start


# On a virtual machine the core under a CPU may be shared with a busy hardware thread of the
# host, which slows the program's own work by about half and the kernel's copy by a sixth
# (docs/performance.md, "Why revisar on short lines runs at two speeds"). Each read is timed
# on a group of four CPUs in turn (so that revisar may read ahead on three more), with
# vz_core_probe on each of them before and after it, so that the runs on cores alone and
# those on shared ones can be told apart.
probe = os.path.join(build, "bench", "vz_core_probe")
cpus = sorted(os.sched_getaffinity(0))
group_size = min(4, len(cpus))
kinds = {}  # the kinds of the runs of each command, in order


def shared_cores(group):
    """How many of the CPUs of the group are on a shared core now, probed all at once."""
    probes = [subprocess.Popen(["taskset", "-c", str(cpu), probe], stdout=subprocess.PIPE, text=True)
              for cpu in group]
    return sum(float(re.search(r"median ([0-9.]+)", p.communicate()[0]).group(1)) > 1.0 for p in probes)


def timed_on_cores(what, command, before=None):
    first = len(kinds.setdefault(what, [])) * group_size
    group = {cpus[(first + i) % len(cpus)] for i in range(group_size)}
    shared_before = shared_cores(group)
    os.sched_setaffinity(0, group)  # the commands started from here run there too
    try:
        seconds = timed(command, before)
    finally:
        os.sched_setaffinity(0, cpus)
    shared_after = shared_cores(group)
    kinds[what].append("shared" if shared_before == shared_after == len(group) else
                       "alone" if shared_before == shared_after == 0 else "mixed")
    return seconds


def peak_kib(command, stdin=None, before=None):
    if before:
        before()
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, input=stdin,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE).stderr
    return int(out.decode().strip().splitlines()[-1])


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def commands_for(name):
    recount = work_copy(name, "recontar")
    add = work_copy(name, "agregar")
    copy = os.path.join(os.path.dirname(recount), "copia.txt")
    return {
        "wc -l": ([(["wc", "-l", phrase_file(name)], None)], None),
        # The copy takes the place of the last run's, as the backup of recontar and agregar
        # takes the place of their last run's: both free the old file's blocks.
        "durable copy": ([(["cp", phrase_file(name), copy], None), (["sync", copy], None)], None),
        # And where nothing is replaced: a copy to a new name, and the commands where no
        # backup is there yet.
        "durable copy, new": ([(["cp", phrase_file(name), copy + ".new"], None),
                               (["sync", copy + ".new"], None)],
                              lambda: remove(copy + ".new")),
        **{f"counter, {b}": ([([os.path.join(build, "bench", f"vz_bench_once_{b}"), "count",
                                folder(name)], None)], None) for b in ("wide", "narrow")},
        **{f"picker, last, {b}": ([([os.path.join(build, "bench", f"vz_bench_once_{b}"), "pick",
                                     folder(name)], None)], None) for b in ("wide", "narrow")},
        "revisar": ([([program, "revisar", phrase_file(name)], None)], None),
        "recontar": ([([program, "recontar", recount], None)], lambda: put_count_off(recount)),
        "agregar": ([([program, "agregar", add], SAYING)], None),
        "recontar, new .bak": ([([program, "recontar", recount], None)],
                               lambda: (put_count_off(recount), remove(recount + ".bak"))),
        "agregar, new .bak": ([([program, "agregar", add], SAYING)], lambda: remove(add + ".bak")),
    }


def remove(path):
    if os.path.exists(path):
        os.remove(path)


def settled(before):
    """`before`, then an untimed `sync`, so that a write starts on a disk with nothing left to
    do: else it would pay in its own flush for what the one before it, or its preparation,
    left (the blocks of a removed backup or copy, freed when the file system's journal
    commits)."""
    def prepare():
        if before:
            before()
        os.sync()
    return prepare


medians = {}
os.environ["LC_ALL"] = "C"  # wc at its fastest
for name, title in (("short-200m", "short lines"), ("long-200m", "long lines")):
    commands = commands_for(name)
    times = {what: [] for what in commands}
    # The commands that only read alternate among themselves, then those that write: a
    # write leaves the disk busy for a while after it (its flush, the blocks it freed), which
    # would otherwise fall on the reads timed after it.
    writes = ("durable copy", "durable copy, new", "recontar", "agregar", "recontar, new .bak",
              "agregar, new .bak")
    for group in ([w for w in commands if w not in writes], [w for w in commands if w in writes]):
        os.sync()
        steps = {what: (commands[what][0], settled(commands[what][1]) if what in writes else commands[what][1])
                 for what in group}
        for what in group:  # one warm-up run each
            timed(*steps[what])
        for _ in range(runs):
            for what in group:
                times[what].append(timed(*steps[what]) if what in writes else
                                   timed_on_cores(f"{name} {what}", *steps[what]))
    median = {what: statistics.median(values) for what, values in times.items()}
    medians[name] = median
    print(f"The 200 MiB file of {title} ({os.path.getsize(phrase_file(name)):,} bytes), "
          f"median of {runs} runs, each a process:")
    print(f"| {'command':<20} | {'median':>10} | {'min':>10} | {'max':>10} | to wc -l | to the copy |"
          " to the new copy |")
    for what in commands:
        values = times[what]
        print(f"| {what:<20} | {ms(median[what]):>10} | {ms(min(values)):>10} | "
              f"{ms(max(values)):>10} | {median[what] / median['wc -l']:>8.2f} |"
              f" {median[what] / median['durable copy']:>11.2f} |"
              f" {median[what] / median['durable copy, new']:>15.2f} |")
    print(f"\nThe reads by the cores they ran on ({group_size} CPUs each run in turn, vz_core_probe on each"
          " before and after: all alone, all shared, or mixed):")
    for what in ("wc -l", "revisar"):
        by_kind = {kind: [t for t, k in zip(times[what], kinds[f"{name} {what}"]) if k == kind]
                   for kind in ("alone", "shared", "mixed")}
        print(f"  {what:<8} " + ", ".join(f"{kind} {len(ts)} runs" + (f", median {ms(statistics.median(ts))}" if ts else "")
                                         for kind, ts in by_kind.items()))
    print()
    for what in ("recontar", "agregar"):
        shutil.rmtree(os.path.join(data, f"frases-{what}-{name}"), ignore_errors=True)

print("Peak resident memory of vavize-frases (KiB), each run a process of its own:")
sizes = ("long-1m", "long-50m", "long-200m", "short-200m")
print(f"| {'command':<10} | " + " | ".join(f"{s:>10}" for s in sizes) + " | long 200M - 1M | short - 1M |")
growth, growth_short = {}, {}
for what in ("revisar", "recontar", "agregar"):
    row = []
    for size in sizes:
        if what == "revisar":
            row.append(peak_kib([program, "revisar", phrase_file(size)]))
        elif what == "recontar":
            copy = work_copy(size, what)
            row.append(peak_kib([program, "recontar", copy], before=lambda: put_count_off(copy)))
        else:
            row.append(peak_kib([program, "agregar", work_copy(size, what)], stdin=SAYING))
        shutil.rmtree(os.path.join(data, f"frases-{what}-{size}"), ignore_errors=True)
    growth[what], growth_short[what] = row[2] - row[0], row[3] - row[0]
    print(f"| {what:<10} | " + " | ".join(f"{v:>10,}" for v in row) +
          f" | {growth[what]:>+14,} | {growth_short[what]:>+10,} |")

short, long_ = medians["short-200m"], medians["long-200m"]
print("\nGoals:")
goals = [
    *[(f"counter as a process, short lines, within 1.2 x wc -l ({b})",
       short[f"counter, {b}"] / short["wc -l"], 1.2) for b in ("wide", "narrow")],
    *[(f"picker, last entry, as a process, short lines, within 1.2 x wc -l ({b})",
       short[f"picker, last, {b}"] / short["wc -l"], 1.2) for b in ("wide", "narrow")],
    ("revisar, short lines, within 1.5 x wc -l", short["revisar"] / short["wc -l"], 1.5),
    ("revisar, long lines, within 1.5 x wc -l (was 1.10)", long_["revisar"] / long_["wc -l"], 1.5),
    *[(f"{what}, {file}, within 1.2 x a durable copy", m[what] / m["durable copy"], 1.2)
      for what in ("recontar", "agregar") for file, m in (("short lines", short), ("long lines", long_))],
    *[(f"the same, no backup before, within 1.2 x a copy to a new name ({what}, {file})",
       m[f"{what}, new .bak"] / m["durable copy, new"], 1.2)
      for what in ("recontar", "agregar") for file, m in (("short", short), ("long", long_))],
    *[(f"peak memory of {what}, 1 MiB to 200 MiB of long lines, within 1 MiB", growth[what] / 1024, 1.0)
      for what in ("revisar", "recontar", "agregar")],
    # What a review keeps of each entry (40 bytes; 32,767 entries at most) is counted in.
    *[(f"peak memory of {what}, 1 MiB to 200 MiB of short lines (25,100 entries), within 1 MiB",
       growth_short[what] / 1024, 1.0) for what in ("revisar", "recontar", "agregar")],
]
for text, value, limit in goals:
    unit = " MiB" if "memory" in text else " x  "
    print(f"  {text:<66}{value:6.2f}{unit}  {'holds' if value <= limit else 'MISSED'}")
