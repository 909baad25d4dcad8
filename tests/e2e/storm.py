#!/usr/bin/env python3
"""A storm of random clicks and keys on the real vavize or vavize16, on a display of its own.

    storm.py PROGRAM --sample FILE --close-helper X11CLOSE [--seconds N] [--seed N]

The countdown is stopped first (Alt+P, then the seconds box is watched standing still).
Then, for about a minute, a stream of clicks and keys drawn from a seeded random generator
goes to every control: the five buttons of the top row except "Salir", the list, the
seconds box, the label and the window between them; keys from Tab to letters, digits and
the access keys. Every count report that "Contar" opens is answered, and the window gets
the keyboard back. Keys that would end the program (Alt+S, Enter or Space with the focus
on "Salir", the list, the seconds box or nothing) are never sent: Enter and Space come
only right after a click on a button other than "Salir", which gives that button the
focus. A click on the clock's button may start the clock again; it is stopped again
within half a second, before its first tick.

Every five seconds or so a probe asks the program to answer: it types a word of its own
into the seconds box and waits until the accessibility bus reads that word back, which
happens only once the program has handled every click and key sent before it. The same
reading shows the clock stopped, the saying in the list (lines of one entry of the phrase
file) and the window's height following the number of lines, its place and width unchanged.

At the end the program must still be running; it is then ended through "Salir" (Alt+S, a
click, or Enter in the seconds box) or by closing the window, chosen by the seed, and must
end with status 0. The phrase file's bytes and modification time must be as they were.

The seed is printed; a failure prints it with the last actions sent, and the same seed
gives the same stream of actions. VAVIZE_STORM_SECONDS and VAVIZE_STORM_SEED set the
defaults of --seconds (60) and --seed.

Exit status: 0 passed, 1 failed, 2 bad use or a tool is missing.
"""
import argparse
import collections
import os
import random
import signal
import sys
import time

sys.dont_write_bytecode = True  # nothing of ours in the source folder
import run_case  # noqa: E402
from run_case import CAPTION, Failure, Session, check, log, top_levels, walk  # noqa: E402

DEFAULT_SECONDS = 60.0
DEFAULT_SEED = 9
PROBE_EVERY = 5.0        # seconds of storm between two probes
PROBE_TIMEOUT = 30.0     # for the program to take a probe's keys; longer is a hang
RESTART_GRACE = 0.5      # a restarted clock is stopped again within this time; a tick
                         # comes only 1000 ms after the restart
RESTART_GRACE_ACTIONS = 3
LAST_ACTIONS = 30        # shown with a failure

# Places of the controls in twips, from the top-left corner of the client area.
TWIPS_PER_INCH = 1440
CLIENT_WIDTH = 8445
LIST_LINE = 340          # the list's height per line
WINDOW_OVER_LIST = 1100  # the window's outer height over the list's
PLACES = {
    "Otra Frase": (120, 120, 1215, 375),
    "Contar": (1560, 120, 1215, 375),
    "Salir": (3000, 120, 1215, 375),
    "Acerca De": (4440, 120, 1215, 375),
    "reloj": (5880, 120, 1215, 375),     # "Parar Reloj" above "Arrancar Reloj"
    "lista": (120, 600, 8175, LIST_LINE),  # its first line: every saying has one
    "segundos": (7920, 240, 255, 285),
    "Seguir:": (7320, 240, 510, 255),
    # bare window between the controls
    "hueco Otra-Contar": (1360, 120, 180, 375),
    "hueco reloj-Seguir": (7120, 120, 180, 450),
    "hueco bajo Seguir": (7320, 520, 850, 60),
}
BUTTONS = ("Otra Frase", "Contar", "Acerca De", "reloj")  # "Salir" is never clicked
CLICKABLE = [name for name in PLACES if name != "Salir"]

# Keys that are safe wherever the focus is: none of them clicks "Salir" or closes the
# window. (Enter clicks "Salir" from the list, the seconds box, or "Salir" itself; Space
# clicks the focused button; the context-menu keys open a menu that would eat a click.)
FREE_KEYS = (["Tab", "shift+Tab", "Up", "Down", "Left", "Right", "Home", "End", "Prior",
              "Next", "BackSpace", "Delete", "Escape", "Insert", "F1", "ctrl+a", "ctrl+z",
              "ctrl+c", "ctrl+v", "minus", "period", "comma"]
             + list("abcdefghijklmnopqrstuvwxyz") + list("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
             + list("0123456789"))
TYPED_KEYS = list("0123456789") * 3 + list("abcxyzSQ") + ["minus", "BackSpace"]
ACCESS_KEYS = ["alt+o", "alt+c", "alt+a", "alt+p"]  # alt+a: "Acerca De" / "Arrancar Reloj"
NEVER = {"alt+s", "alt+F4", "Return", "KP_Enter", "space", "Menu", "shift+F10"}


def seconds_default():
    return float(os.environ.get("VAVIZE_STORM_SECONDS", DEFAULT_SECONDS))


def seed_default():
    return int(os.environ.get("VAVIZE_STORM_SEED", DEFAULT_SEED))


# --- what the accessibility bus shows of the window ----------------------------------------

class View:
    def __init__(self, tree):
        self.main = None
        for top in top_levels(tree):
            if top["name"] == CAPTION and any(n["role"] == "list" for n in walk(top)):
                self.main = top
        nodes = list(walk(self.main)) if self.main else []
        self.showing = {n["name"] for n in nodes
                        if n["role"] == "push button" and "showing" in n["states"]}
        self.buttons = {n["name"] for n in nodes if n["role"] == "push button"}
        texts = [n.get("text", "") for n in nodes if n["role"] == "text"]
        self.seconds = texts[0] if len(texts) == 1 else None
        lists = [n for n in nodes if n["role"] == "list"]
        self.items = ([n["name"] for n in walk(lists[0]) if n["role"] == "list item"]
                      if lists else [])

    @property
    def clock_stopped(self):
        return "Arrancar Reloj" in self.showing and "Parar Reloj" not in self.showing

    @property
    def clock_running(self):
        return "Parar Reloj" in self.showing


# --- the storm -----------------------------------------------------------------------------

class Storm:
    def __init__(self, session, args):
        self.s = session
        self.args = args
        self.actions = random.Random(args.seed)           # the stream itself
        self.answers = random.Random(args.seed ^ 0x5EED)  # how boxes are answered
        self.recent = collections.deque(maxlen=LAST_ACTIONS)
        self.counts = collections.Counter()
        self.window = None
        self.place = None
        self.dpi = 96.0
        self.pointer = None
        self.restart_due = None  # (time, actions) by which a restarted clock is stopped
        self.sent = 0
        self.probes = 0
        self.sayings = file_sayings(args.sample)

    # sending

    def note(self, text):
        self.recent.append(f"{time.monotonic() - self.s.started:7.2f} s  {text}")

    def xdotool(self, *words):
        self.s.tool(["xdotool", *words])

    def point(self, name, rng=None):
        left, top, width, height = PLACES[name]
        margin = 30  # two pixels in from the edges
        rng = rng or self.actions
        x = rng.randint(left + margin, left + width - margin)
        y = rng.randint(top + margin, top + height - margin)
        return (self.place["x"] + pixels(x, self.dpi), self.place["y"] + pixels(y, self.dpi))

    def move_words(self, x, y):
        # xdotool's --sync waits for the pointer to move, for 15 s if it is there already.
        words = ["mousemove", str(x), str(y)] if (x, y) == self.pointer else \
            ["mousemove", "--sync", str(x), str(y)]
        self.pointer = (x, y)
        return words

    def click_words(self, name, button=1, repeat=1, rng=None):
        words = self.move_words(*self.point(name, rng)) + ["click"]
        if repeat > 1:
            words += ["--repeat", str(repeat), "--delay", "40"]
        return words + [str(button)]

    def send(self, description, words, keys=False):
        """One action: xdotool words, after giving the window the keyboard if keys follow."""
        for word in words:
            assert word not in NEVER or description.startswith(("Enter", "Space")), word
        self.note(description)
        self.counts[description.split(" ", 1)[0]] += 1
        if keys:
            words = ["windowfocus", "--sync", self.window] + words
        self.xdotool(*words)
        self.sent += 1

    # one random action

    def act(self):
        r = self.actions
        kind = r.choices(
            ["click", "click+key", "double", "drag", "wheel", "menu", "type", "keys", "access"],
            weights=[30, 12, 4, 3, 3, 2, 10, 22, 14])[0]
        touches_clock = False
        if kind == "click":
            name = r.choice(CLICKABLE)
            self.send(f"click {name}", self.click_words(name))
            touches_clock = name == "reloj"
        elif kind == "click+key":
            # The click gives the button the focus, so the key goes to that button.
            name = r.choice(BUTTONS)
            key = r.choice(["Return", "space"])
            self.send(f"{'Enter' if key == 'Return' else 'Space'} after click {name}",
                      self.click_words(name) + ["key", key], keys=True)
            touches_clock = name == "reloj"
        elif kind == "double":
            name = r.choice(CLICKABLE)
            self.send(f"double-click {name}", self.click_words(name, repeat=2))
            touches_clock = name == "reloj"
        elif kind == "drag":
            start, end = r.choice(CLICKABLE), r.choice(CLICKABLE)
            self.send(f"drag {start} -> {end}",
                      self.move_words(*self.point(start)) + ["mousedown", "1"]
                      + self.move_words(*self.point(end)) + ["mouseup", "1"])
            touches_clock = "reloj" in (start, end)
        elif kind == "wheel":
            name = r.choice(["lista", "segundos", "Otra Frase"])
            self.send(f"wheel {name}", self.click_words(name, button=r.choice([4, 5]),
                                                        repeat=r.randint(1, 3)))
        elif kind == "menu":
            # The seconds box's own menu (the list has none), shut again at once.
            name = r.choice(["segundos", "lista"])
            self.send(f"right-click {name}, Escape",
                      self.click_words(name, button=3) + ["key", "Escape"], keys=True)
        elif kind == "type":
            keys = [r.choice(TYPED_KEYS) for _ in range(r.randint(1, 6))]
            self.send(f"type in segundos: {' '.join(keys)}",
                      self.click_words("segundos") + ["key", "--delay", "10", *keys], keys=True)
        elif kind == "keys":
            keys = [r.choice(FREE_KEYS) for _ in range(r.randint(1, 4))]
            self.send(f"keys {' '.join(keys)}", ["key", "--delay", "10", *keys], keys=True)
        else:
            key = r.choice(ACCESS_KEYS)
            self.send(f"keys {key}", ["key", key], keys=True)
        if touches_clock and self.restart_due is None:
            self.restart_due = (time.monotonic() + RESTART_GRACE,
                                self.sent + r.randint(0, RESTART_GRACE_ACTIONS))

    def keep_clock_stopped(self, now=False):
        """A click on the clock's button may have started the clock again: Alt+P stops it;
        with the clock stopped, "Parar Reloj" is hidden and Alt+P does nothing."""
        if self.restart_due is None:
            return
        due_time, due_actions = self.restart_due
        if now or time.monotonic() >= due_time or self.sent >= due_actions:
            self.send("keys alt+p (the clock stopped again)", ["key", "alt+p"], keys=True)
            self.counts["clock-stop"] += 1
            self.restart_due = None

    # message boxes

    def answer_boxes(self):
        """Answers the count reports shown, if any, and hands the keyboard back."""
        answered = False
        deadline = time.monotonic() + run_case.WINDOW_TIMEOUT
        attempt = 0
        while True:
            windows = self.s.windows()
            others = [w for w, kind in windows.items() if kind == "other"]
            check(not others, f"windows {others} captioned {CAPTION!r} that are neither the "
                  "main window nor a message box")
            boxes = [w for w, kind in windows.items() if kind == "box"]
            if not boxes:
                break
            # One report at a time: the window is blocked while one is open, and an access
            # key clicks at once, so no second click can land behind the first report.
            check(len(boxes) <= 1 or answered,
                  f"{len(boxes)} message boxes at once; the last actions:\n  "
                  + "\n  ".join(list(self.recent)[-6:]))
            # Windows are listed bottom first: the last one is on top and takes the keys.
            box = boxes[-1 - attempt % len(boxes)]
            key = self.answers.choice(["Return", "space", "Escape"])
            self.note(f"box {box}: {key}")
            self.xdotool("windowfocus", "--sync", box, "key", key)
            try:
                self.s.wait_window_gone(box, timeout=3.0)
                self.counts["box"] += 1
            except Failure:
                attempt += 1
            self.expect_running("while its message boxes were answered")
            check(time.monotonic() < deadline,
                  f"message boxes {boxes} still shown after {run_case.WINDOW_TIMEOUT:g} s")
            answered = True
        if answered:
            self.xdotool("windowfocus", "--sync", self.window)
            self.check_main_window()
        return answered

    # checks

    def expect_running(self, during):
        if self.s.running():
            return
        status = self.s.proc.returncode
        if status < 0:
            what = f"crashed: signal {signal.Signals(-status).name}"
        else:
            what = f"ended with status {status}"
        raise Failure(f"the program {what} {during}")

    def check_main_window(self):
        windows = self.s.windows()
        check(self.window in windows, f"the main window {self.window} is no longer shown")
        place = self.s.geometry(self.window)
        for key in ("x", "y", "width"):
            check(place[key] == self.place[key],
                  f"the window's {key} is {place[key]}, it was {self.place[key]}: the program "
                  "moved the window or changed its width")
        return place

    def read(self):
        return View(self.s.accessible_tree())

    def probe(self):
        """The program takes a word typed into the seconds box and shows it: it has handled
        everything sent before. Then the clock must be stopped and the saying whole."""
        self.probes += 1
        word = f"zq{self.probes}"
        self.note(f"probe {self.probes}: '{word}' into segundos")
        deadline = time.monotonic() + PROBE_TIMEOUT
        time.sleep(0.3)  # access keys click a tenth of a second late
        typed = False
        while True:
            self.expect_running(f"during probe {self.probes}")
            if self.answer_boxes():
                typed = False
            view = self.read()
            if view.main is None:
                pass  # not yet on the bus
            elif view.clock_running:
                self.note("probe: the clock is running; Alt+P")
                self.counts["clock-found-running"] += 1
                self.xdotool("windowfocus", "--sync", self.window, "key", "alt+p")
                typed = False
                time.sleep(0.3)
            elif view.seconds == word and view.clock_stopped:
                break
            elif not typed:
                self.xdotool("windowfocus", "--sync", self.window,
                             *self.click_words("segundos", rng=self.answers),
                             "key", "ctrl+a", *word)
                typed = True
            if time.monotonic() > deadline:
                raise Failure(f"the program did not answer probe {self.probes} within "
                              f"{PROBE_TIMEOUT:g} s (it hangs?): the seconds box reads "
                              f"{view.seconds!r}, buttons shown {sorted(view.showing)}")
            time.sleep(0.1)

        for name in ("Otra Frase", "Contar", "Salir", "Acerca De", "Parar Reloj",
                     "Arrancar Reloj"):
            check(name in view.buttons, f"no button {name!r} on the accessibility bus")
        check(view.items and any(view.items == saying for saying in self.sayings),
              f"the list holds {view.items}, which is not the saying of one entry")
        # The height is the window system's to apply, a moment after the program set it.
        height = pixels(LIST_LINE * len(view.items) + WINDOW_OVER_LIST, self.dpi)
        settled = time.monotonic() + 2.0
        while (place := self.check_main_window())["height"] != height:
            check(time.monotonic() < settled,
                  f"the window is {place['height']} pixels high for {len(view.items)} lines, "
                  f"expected {height}")
            time.sleep(0.1)
        log(f"probe {self.probes}: answered; {self.sent} actions so far, "
            f"saying of {len(view.items)} lines")

    # the whole run

    def run(self):
        args = self.args
        way_out = random.Random(args.seed).choice(
            ["alt+s", "click Salir", "Enter in segundos", "close"])
        phrase_file = os.path.join(self.s.data_home, "vavize", "vavize.txt")
        before = file_state(phrase_file)
        log(f"seed {args.seed}, {args.seconds:g} s of storm")
        self.s.start(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.window = self.s.wait_window("main")
        self.place = self.s.geometry(self.window)
        self.dpi = TWIPS_PER_INCH * self.place["width"] / CLIENT_WIDTH

        # The clock first: stopped, and standing still.
        self.note("keys alt+p (stop the clock)")
        self.xdotool("windowfocus", "--sync", self.window, "key", "alt+p")
        view = self.s.wait_accessible("the clock stopped",
                                      lambda tree: (v := View(tree)).clock_stopped and v)
        first = view.seconds
        check(first is not None and first.isdigit(), f"the seconds box reads {first!r}")
        time.sleep(2.5)
        self.expect_running("after its clock was stopped")
        later = self.read().seconds
        check(later == first, f"the seconds box went from {first!r} to {later!r} after the "
              "clock was stopped")
        log(f"clock stopped at {first}; the storm begins")

        storm_started = time.monotonic()
        next_probe = storm_started + PROBE_EVERY
        while time.monotonic() - storm_started < args.seconds:
            self.act()
            self.keep_clock_stopped()
            self.expect_running("during the storm")
            self.answer_boxes()
            if time.monotonic() >= next_probe:
                self.keep_clock_stopped(now=True)
                self.probe()
                next_probe = time.monotonic() + PROBE_EVERY
            time.sleep(self.actions.uniform(0.0, 0.08))
        self.keep_clock_stopped(now=True)
        self.probe()
        self.expect_running("at the end of the storm")
        log(f"storm over: {self.sent} actions in {time.monotonic() - storm_started:.0f} s, "
            f"{self.probes} probes; " + ", ".join(f"{k} {v}" for k, v in sorted(self.counts.items())))

        # The end, through one of the program's own ways.
        way = way_out
        self.note(f"end: {way}")
        if way == "alt+s":
            self.xdotool("windowfocus", "--sync", self.window, "key", "alt+s")
        elif way == "click Salir":
            self.xdotool(*self.click_words("Salir", rng=self.answers))
        elif way == "Enter in segundos":
            self.xdotool("windowfocus", "--sync", self.window,
                         *self.click_words("segundos", rng=self.answers), "key", "Return")
        else:
            self.s.close(self.window)
        log(f"ended through {way}")
        status = self.s.wait_exit()
        if status < 0:
            raise Failure(f"the program crashed on {way}: signal {signal.Signals(-status).name}")
        check(status == 0, f"exit status {status} after {way}, expected 0")

        after = file_state(phrase_file)
        check(after[0] == before[0], "the phrase file's bytes changed")
        check(after[1] == before[1],
              f"the phrase file's modification time changed: {before[1]} -> {after[1]}")
        log("the phrase file is as it was")

    def report(self):
        lines = [f"seed {self.args.seed}; replay: {replay_command(self.args)}",
                 f"the last {len(self.recent)} actions:"]
        lines += ["  " + a for a in self.recent]
        return "\n".join(lines)


def pixels(twips, dpi):
    return int(twips * dpi / TWIPS_PER_INCH + 0.5)


def file_state(path):
    with open(path, "rb") as f:
        data = f.read()
    return data, os.stat(path).st_mtime_ns


def file_sayings(path):
    """The text lines of every entry: after the start line and the count line, each entry
    is an opening line "*", a line passed over, and its text lines up to the next "*"."""
    lines = run_case.file_lines(path)
    start = next(i for i, line in enumerate(lines) if line.startswith("$"))
    sayings, current = [], None
    i = start + 2
    while i < len(lines):
        if lines[i].startswith("*"):
            if current is not None:
                sayings.append(current)
            current = []
            i += 2  # the opening line and the line passed over
            continue
        if current is not None:
            current.append(lines[i])
        i += 1
    return sayings


def replay_command(args):
    return (f"VAVIZE_STORM_SEED={args.seed} VAVIZE_STORM_SECONDS={args.seconds:g} "
            f"{sys.executable} {os.path.abspath(__file__)} {args.program} "
            f"--sample {args.sample} --close-helper {args.close_helper}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--sample", required=True, help="the phrase file to run with")
    parser.add_argument("--close-helper", required=True, help="the x11-close program")
    parser.add_argument("--seconds", type=float, default=seconds_default(),
                        help="how long the storm lasts (VAVIZE_STORM_SECONDS, else 60)")
    parser.add_argument("--seed", type=int, default=seed_default(),
                        help=f"the random stream's seed (VAVIZE_STORM_SEED, else {DEFAULT_SEED})")
    args = parser.parse_args()

    missing = run_case.missing_tools(dict(run_case.TOOLS, **run_case.ACCESSIBILITY_TOOLS),
                                     bus=True)
    if missing:
        print("missing: " + "; ".join(missing), file=sys.stderr)
        return 2

    run_case.become_subreaper()
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, lambda s, f: sys.exit(128 + s))  # cleans up on the way out
    limit = int(args.seconds + 2 * PROBE_TIMEOUT + 90)

    def too_long(signum, frame):
        raise Failure(f"the storm did not finish within {limit} s")

    signal.signal(signal.SIGALRM, too_long)
    signal.alarm(limit)
    name = os.path.basename(args.program)
    storm = None
    try:
        with Session(args.program, args.sample, args.close_helper, True, True) as session:
            storm = Storm(session, args)
            storm.run()
    except Failure as failure:
        print(f"FAILED: storm {name}: {failure}", flush=True)
        if storm:
            print(storm.report(), flush=True)
        return 1
    print(f"passed: storm {name}, seed {args.seed}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
