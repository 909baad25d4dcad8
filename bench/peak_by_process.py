#!/usr/bin/env python3
"""Runs a command and prints the peak resident memory of each process that it started,
however deep (Wine starts a program's process as an orphan), largest first:
  peak_by_process.py COMMAND...     -> lines "KIB NAME", then the command's exit status
"""
import ctypes
import os
import subprocess
import sys

PR_SET_CHILD_SUBREAPER = 36


def main():
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)  # orphans below come to us
    command = subprocess.Popen(sys.argv[1:], stdout=sys.stderr)
    peaks, status = [], None
    while True:
        try:
            info = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOWAIT)
        except ChildProcessError:
            break
        try:
            with open(f"/proc/{info.si_pid}/comm") as comm:
                name = comm.read().strip()
        except OSError:
            name = "?"
        pid, wait_status, usage = os.wait4(info.si_pid, 0)
        peaks.append((usage.ru_maxrss, name))
        if pid == command.pid:
            status = os.waitstatus_to_exitcode(wait_status)
    for kib, name in sorted(peaks, reverse=True):
        print(kib, name)
    print("status", status)


if __name__ == "__main__":
    main()
