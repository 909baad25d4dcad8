#!/usr/bin/env python3
"""Writes the phrase files that would make a run's memory grow with the file, each in a
folder that stands for drive D: (DATA/NAME/vavize/vavize.txt). Runs of NUL bytes are
holes of a sparse file, so that the huge ones cost no disk and no time to write.
  make_hostile_files.py DATA [NAME...]     (no NAME: all of them)
"""
import os
import sys

MIB = 1 << 20
HEAD = b"$\n1\n*\nsalto\n"  # declared count 1, entry 1's opening line and skipped line


def tall_entry(lines, length):
    """One entry of LINES text lines of LENGTH NUL bytes each, then its end line."""
    return [HEAD] + [(length, b"\n")] * lines + [b"*\n"]


FILES = {
    # name: parts, each bytes, or (n, bytes) for n NUL bytes then those bytes
    "tall-4m": tall_entry(90, 4 * MIB),
    "tall-12m": tall_entry(93, 12 * MIB),
    "line-2g": [HEAD, (2 << 30, b"")],
    "nul-20g": [HEAD + b"uno\n", (20 * 10**9, b"")],
}


def write(path, parts):
    with open(path, "wb") as out:
        for part in parts:
            if isinstance(part, tuple):
                out.seek(part[0], os.SEEK_CUR)
                part = part[1]
            out.write(part)
        out.truncate()


def write_wide_lines(path, lines, length):
    """One entry of LINES text lines of LENGTH letters: real bytes, not holes."""
    line = b"x" * length + b"\n"
    with open(path, "wb") as out:
        out.write(HEAD)
        for _ in range(lines):
            out.write(line)
        out.write(b"*\n")


def main():
    data, *names = sys.argv[1:]
    names = names or [*FILES, "tall-20k"]
    for name in names:
        folder = os.path.join(data, name, "vavize")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "vavize.txt")
        if name == "tall-20k":
            write_wide_lines(path, 32000, 20000)
        else:
            write(path, FILES[name])


if __name__ == "__main__":
    main()
