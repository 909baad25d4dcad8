#!/usr/bin/env python3
"""vavize or vavize16 heard through a real screen reader: Orca on the accessibility bus.

    screen_reader.py PROGRAM --close-helper X11CLOSE

On Xvfb under openbox, with a session bus and the accessibility bus, Orca runs with its
speech off and its debug output on, where it writes every utterance as a line
"SPEECH OUTPUT: '...'". One Orca serves a run of the program per saying (1 and 3 lines);
keys go to the focused window as a person types them (xdotool key without --window). Each
step of the table below waits for what must be heard, in order, and fails on anything
heard meanwhile that must not be. Exit status as run_case.py.
"""
import argparse
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_case  # noqa: E402
from desktop import SAYINGS, DesktopSession  # noqa: E402
from run_case import check, log  # noqa: E402

WARNING = "La ventana se cierra sola en diez segundos. Alt+P detiene el reloj."
HEARD_TIMEOUT = 10.0  # for Orca to say what a key brings
QUIET_SECONDS = 1.5   # a tick of the countdown at least
CASE_TIMEOUT = 130
ORCA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_for_tests.py")


def saying_lines(lines):
    with open(SAYINGS[lines], encoding="utf-8") as f:
        text = f.read().split("\n")
    return text[4:4 + lines]  # after "$", the count, "*" and the line not shown


def steps(lines):
    """The table: (what, [(key, what it brings)], must not be heard meanwhile). No keys: what
    must be heard by itself. None: QUIET_SECONDS in which nothing at all may be heard."""
    said = saying_lines(lines)
    saying = " ".join(said)
    first, last = said[0], said[-1]
    arrows = [("Down", line) for line in said[1:]] + [("Up", line) for line in said[-2::-1]]
    return [
        # The clock runs: all of this within its ten seconds.
        ("the saying and the warning at start", [(None, "Otra Frase"), (None, saying),
                                                 (None, WARNING)], []),
        ("no tick with the focus off the seconds box", None, []),
        ("Shift+Tab to the seconds box, passing the covered button over",
         [("shift+Tab", "Parar Reloj"), ("shift+Tab", "Seguir:")], ["Arrancar Reloj"]),
        ("no tick with the focus in the seconds box", None, []),
        ("Tab back to the first button, passing the covered button over",
         [("Tab", "Parar Reloj"), ("Tab", "Otra Frase")], ["Arrancar Reloj"]),
        ("Alt+P uncovers Arrancar Reloj, which takes the focus",
         [("alt+p", "Arrancar Reloj")], []),
        # The clock stopped.
        ("the saying after Alt+O, without the warning",
         [("alt+o", "Otra Frase"), (None, saying)], [WARNING]),
        ("the saying said once", None, []),
        ("Shift+Tab to the list, which reads its current line",
         [("shift+Tab", "Arrancar Reloj"), ("shift+Tab", "Seguir:"), ("shift+Tab", "Frase"),
          (None, first)], []),
        ("Down and Up read every line", arrows, []),
        ("End and Home", [("End", last), ("Home", first)] if lines > 1 else [], []),
    ]


def spoken_text(line):
    """The utterance of one debug line, without the voice that Orca appends."""
    text = line.split("SPEECH OUTPUT: '", 1)[1]
    text = text[:text.rfind("{")] if "{" in text else text
    text = re.sub(r"\s*voice=\S*\s*$", "", text.rstrip())
    return text[:-1] if text.endswith("'") else text


def normal(text):
    return re.sub(r"[\s.,;:]+$", "", text.strip())


class Orca:
    """Orca's utterances, read from its debug file as it writes them."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.heard = []  # every utterance so far, keys included

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except OSError:
            return
        end = data.rfind(b"\n") + 1
        self.offset += end
        for raw in data[:end].decode("utf-8", "replace").split("\n"):
            if "SPEECH OUTPUT: '" in raw:
                self.heard.append(spoken_text(raw))

    def ready(self):
        try:
            with open(self.path, "rb") as f:
                return b"ORCA: Starting ATSPI registry" in f.read()
        except OSError:
            return False


class ScreenReaderSession(DesktopSession):
    def __init__(self, program, close_helper):
        super().__init__(program, close_helper, window_manager="openbox")
        self.want_bus = True
        self.orca = None
        self.matched = 0  # how far the step's utterances have been matched

    def __enter__(self):
        super().__enter__()
        try:
            self.orca = Orca(os.path.join(self.tmp, "orca-debug.out"))
            process = self._helper(["/usr/bin/python3", ORCA,
                                    "--user-prefs", os.path.join(self.tmp, "orca"),
                                    "--disable", "speech", "--debug-file", self.orca.path],
                                   # Orca's own windows (GTK's) kept off the bus: it reads
                                   # only the program.
                                   "orca", dict(self.env, GTK_A11Y="none"))
            self._wait("Orca", self.orca.ready, process)
            log("Orca runs")
        except BaseException as error:
            self.__exit__(type(error), error, None)
            raise
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None and self.orca:
            self._show_speech()
        return super().__exit__(kind, value, traceback)

    def _show_speech(self):
        keep = os.environ.get("VAVIZE_ORCA_DEBUG")
        if keep:  # Orca's whole debug output, for a person to read
            shutil.copyfile(self.orca.path, keep)
        self.orca.poll()
        print("--- heard ---\n" + "\n".join(self.orca.heard[-40:]))

    def hear(self, what, keys, forbidden):
        start = len(self.orca.heard)
        if keys is None:
            time.sleep(QUIET_SECONDS)
            self.orca.poll()
            new = self.orca.heard[start:]
            check(not new, f"{what}: heard {new} where nothing should be said")
            return
        for key, expected in keys:
            if key:
                self.tool(["xdotool", "key", key])
            self.wait_heard(what, start, normal(expected), forbidden)

    def wait_heard(self, what, start, expected, forbidden):
        """Until `expected` is heard after what the step has matched so far."""
        deadline = time.monotonic() + HEARD_TIMEOUT
        while True:
            self.orca.poll()
            new = self.orca.heard[start:]
            for utterance in new:
                for bad in forbidden:
                    check(bad not in utterance, f"{what}: heard {utterance!r}; all: {new}")
            text = " | ".join(new)
            found = text.find(expected, self.matched)
            if found >= 0:
                self.matched = found + len(expected)
                return
            self.expect_running(f"during {what}")
            check(time.monotonic() < deadline,
                  f"{what}: {expected!r} not heard within {HEARD_TIMEOUT:g} s; heard {new}")
            time.sleep(0.05)

    def step(self, what, keys, forbidden):
        self.matched = 0
        start = len(self.orca.heard)
        self.hear(what, keys, forbidden)
        log(f"{what}: heard {self.orca.heard[start:]}")


def run(program, close_helper):
    with ScreenReaderSession(program, close_helper) as session:
        for lines in (1, 3):
            log(f"--- a saying of {lines} line(s)")
            session.put_saying(lines)
            session.start(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            session.wait_window("main")
            for what, keys, forbidden in steps(lines):
                session.step(what, keys, forbidden)
            warnings = sum(WARNING in u for u in session.orca.heard)
            check(warnings == 1, f"the warning was said {warnings} times")
            session.orca.heard.clear()
            session.tool(["xdotool", "key", "alt+s"])
            status = session.wait_exit()
            check(status == 0, f"exit status {status}, expected 0")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--close-helper", required=True)
    args = parser.parse_args()
    missing = run_case.missing_tools(dict(run_case.TOOLS, openbox="openbox", orca="orca",
                                          **run_case.ACCESSIBILITY_TOOLS), bus=True)
    if missing:
        print("missing: " + "; ".join(missing), file=sys.stderr)
        return 2
    run_case.CASE_TIMEOUT = CASE_TIMEOUT
    return run_case.guarded(f"screen-reader {os.path.basename(args.program)}",
                            lambda: run(args.program, args.close_helper))


if __name__ == "__main__":
    sys.exit(main())
