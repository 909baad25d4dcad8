#!/usr/bin/python3
"""Debian's Orca (/usr/bin/orca) as a test runs it: ORCA-ARGS are Orca's own.

    orca_for_tests.py ORCA-ARGS...

Two changes, both to how Orca is started: its debug file is written a line at a time, so
that a test reads each utterance as soon as it is said rather than when a block fills;
and it starts beside other instances of Orca of the same user (tests run at the same time,
each on its own session bus), which Orca itself refuses to do."""
import builtins
import importlib.machinery
import importlib.util
import sys

ORCA = "/usr/bin/orca"


def main():
    loader = importlib.machinery.SourceFileLoader("orca_launcher", ORCA)
    spec = importlib.util.spec_from_loader("orca_launcher", loader)
    launcher = importlib.util.module_from_spec(spec)
    loader.exec_module(launcher)

    def line_buffered_open(file, mode="r", *args, **kwargs):
        if "w" in mode and not args and "buffering" not in kwargs:
            kwargs["buffering"] = 1
        return builtins.open(file, mode, *args, **kwargs)

    launcher.open = line_buffered_open  # found before the built-in one
    launcher.otherOrcas = lambda: []
    sys.argv[0] = ORCA
    return launcher.main()


if __name__ == "__main__":
    sys.exit(main())
