#!/usr/bin/env python3
"""Runs one end-to-end case of vavize or vavize16: the real program on a display of its own.

    run_case.py CASE PROGRAM --sample FILE --close-helper X11CLOSE [--shots DIR]

Each run starts its own Xvfb (on a display that Xvfb picks itself), its own data folder
as XDG_DATA_HOME, and for the accessibility cases its own session bus; it drives the
program with xdotool and the close helper, reads windows with xdotool, xprop and
xwininfo, and tears everything down again, whatever happened. Every wait is bounded.

There is no window manager on Xvfb. The program's main window and its message boxes all
bear the caption "Vavize Rizi Vidivi"; they are told apart by their window type (a message
box is a dialog).

Exit status: 0 the case passed, 1 it failed (the reason is printed), 2 bad use or a tool
is missing.
"""
import argparse
import ctypes
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CAPTION = "Vavize Rizi Vidivi"
PHRASE_FILE = r"d:\vavize\vavize.txt"
NOT_FOUND_TEXT = 'No se pudo encontrar el archivo "' + PHRASE_FILE + '"'
REPORTED_FAILURE_STATUS = 1

# Every wait has one of these bounds. They are generous: a loaded machine runs many of
# these cases at once.
WINDOW_TIMEOUT = 20.0    # for a window to appear or go away
EXIT_TIMEOUT = 15.0      # for the program to end once it has been told to
COMMAND_TIMEOUT = 15.0   # for one run of xdotool, xprop, the close helper ...
ACCESSIBLE_TIMEOUT = 30.0
CASE_TIMEOUT = 100       # for a whole case, cleaning up included; CTest allows more
# The countdown ends the program ten ticks of a second after the window is shown. An end
# that follows a key or close request within this time is that request's doing.
OWN_DOING = 6.0

TOOLS = {  # program: Debian package
    "Xvfb": "xvfb",
    "xdotool": "xdotool",
    "xprop": "x11-utils",
    "xwininfo": "x11-utils",
}
SCREENSHOT_TOOLS = {"import": "imagemagick", "identify": "imagemagick"}
ACCESSIBILITY_TOOLS = {"dbus-daemon": "dbus-daemon (with dbus-x11)",
                       "/usr/libexec/at-spi-bus-launcher": "at-spi2-core"}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


# --- the phrase file -----------------------------------------------------------------------

def file_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp1252", errors="replace")
    return [line.rstrip("\r") for line in text.split("\n")]


def expected_count_text(path):
    """The count report for a well-formed file: the number on the line after the start line,
    and the lines after it that begin with "*", the file's last line left out."""
    lines = file_lines(path)
    if lines and lines[-1] == "":  # the line end of the last line starts no line
        lines.pop()
    start = next(i for i, line in enumerate(lines) if line.startswith("$"))
    declared = int(re.match(r"\s*(-?\d+)", lines[start + 1]).group(1))
    counted = sum(1 for line in lines[start + 2:-1] if line.startswith("*"))
    return f'Cantidad de Vavize. Según "{PHRASE_FILE}" : {declared} Contadas: {counted}'


# --- processes -----------------------------------------------------------------------------

def become_subreaper():
    """Whatever our children start and leave behind (the accessibility bus's daemons) is
    handed to us rather than to init, so that we can end it."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    except (OSError, AttributeError):
        pass


def die_with_us():
    """In a child before it runs: it gets SIGKILL should we end without cleaning up."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(1, signal.SIGKILL, 0, 0, 0)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def own_children():
    me = os.getpid()
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rfind(")") + 2:].split()
        if len(fields) > 1 and int(fields[1]) == me:
            children.append(int(entry))
    return children


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def end_leftovers():
    """Ends, by their ids, the processes that are still our children, and reaps them."""
    deadline = time.monotonic() + 5.0
    while True:
        reap()
        children = own_children()
        if not children:
            return
        late = time.monotonic() > deadline - 2.5
        for pid in children:
            try:
                os.kill(pid, signal.SIGKILL if late else signal.SIGTERM)
            except ProcessLookupError:
                pass
        if time.monotonic() > deadline:
            log(f"left behind: processes {children}")
            return
        time.sleep(0.1)


def stop(process, name):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        log(f"{name} did not end on SIGTERM; killing it")
        process.kill()
        process.wait(5)


def read_line_from(fd, timeout, process, what):
    """One line from a pipe that a child writes once it is ready."""
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        left = deadline - time.monotonic()
        if left <= 0:
            raise Failure(f"{what} did not start within {timeout:g} s")
        ready, _, _ = select.select([fd], [], [], min(left, 0.5))
        if ready:
            chunk = os.read(fd, 256)
            if not chunk:
                raise Failure(f"{what} ended before it was ready (status {process.poll()})")
            data += chunk
        elif process.poll() is not None:
            raise Failure(f"{what} ended before it was ready (status {process.returncode})")
    return data.split(b"\n", 1)[0].decode().strip()


# --- one run -------------------------------------------------------------------------------

class Session:
    """A display, a data folder and the program under test."""

    xvfb_options = ()  # more of Xvfb's options, for sessions that need them

    def __init__(self, program, sample, close_helper, phrase_file=True, bus=False):
        self.program = program
        self.close_helper = close_helper
        self.tmp = tempfile.mkdtemp(prefix="vavize-e2e-")
        self.data_home = os.path.join(self.tmp, "data")
        os.makedirs(os.path.join(self.data_home, "vavize"))
        if phrase_file:
            shutil.copyfile(sample, os.path.join(self.data_home, "vavize", "vavize.txt"))
        self.runtime_dir = os.path.join(self.tmp, "runtime")
        os.mkdir(self.runtime_dir, 0o700)
        self.want_bus = bus
        self.xvfb = None
        self.bus = None
        self.proc = None
        self.started = None
        self.ended = None
        self.kinds_seen = set()

    # setting up and tearing down

    def __enter__(self):
        try:
            self._start_display()
            if self.want_bus:
                self._start_bus()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, kind, value, traceback):
        signal.alarm(0)  # the cleaning up is not cut short
        stop(self.proc, "the program")
        stop(self.bus, "the session bus")
        stop(self.xvfb, "Xvfb")
        end_leftovers()
        if kind is not None:
            self._show_logs()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def _base_env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "DBUS_", "AT_SPI", "XDG_", "WAYLAND", "DISPLAY",
                                    "XAUTHORITY", "SESSION_MANAGER"))}
        env.update({
            "XDG_DATA_HOME": self.data_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "XDG_CONFIG_HOME": os.path.join(self.tmp, "config"),
            "XDG_CACHE_HOME": os.path.join(self.tmp, "cache"),
            "QT_QPA_PLATFORM": "xcb",
            # No session bus unless the case starts one; without this, D-Bus clients would
            # start a bus of their own for the display and leave it running.
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.tmp, "no-bus"),
        })
        return env

    def _start_display(self):
        read_end, write_end = os.pipe()
        with open(os.path.join(self.tmp, "xvfb.log"), "wb") as xlog:
            self.xvfb = subprocess.Popen(
                # -noreset: by default Xvfb resets whenever its last client leaves, and a
                # client that connects during the reset is turned away.
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", "-noreset", *self.xvfb_options],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=xlog,
                stderr=subprocess.STDOUT, preexec_fn=die_with_us)
        os.close(write_end)
        try:
            number = read_line_from(read_end, WINDOW_TIMEOUT, self.xvfb, "Xvfb")
        finally:
            os.close(read_end)
        self.env = self._base_env()
        self.env["DISPLAY"] = ":" + number
        log(f"display :{number}")

    def _start_bus(self):
        read_end, write_end = os.pipe()
        with open(os.path.join(self.tmp, "bus.log"), "wb") as blog:
            self.bus = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                pass_fds=(write_end,), env=self.env, stdin=subprocess.DEVNULL,
                stdout=blog, stderr=subprocess.STDOUT, preexec_fn=die_with_us)
        os.close(write_end)
        try:
            address = read_line_from(read_end, WINDOW_TIMEOUT, self.bus, "the session bus")
        finally:
            os.close(read_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _show_logs(self):
        for name, title in (("program.log", "the program"), ("xvfb.log", "Xvfb"),
                            ("bus.log", "the session bus")):
            try:
                with open(os.path.join(self.tmp, name), errors="replace") as f:
                    output = f.read().strip()
            except OSError:
                continue
            if output:
                print(f"--- output of {title} ---\n{output[-4000:]}")

    # the program

    def start(self, **extra_env):
        env = dict(self.env, **extra_env)
        with open(os.path.join(self.tmp, "program.log"), "wb") as plog:
            self.proc = subprocess.Popen([self.program], env=env, stdin=subprocess.DEVNULL,
                                         stdout=plog, stderr=subprocess.STDOUT,
                                         preexec_fn=die_with_us)
        self.started = time.monotonic()
        self.ended = None
        log(f"started {os.path.basename(self.program)}, pid {self.proc.pid}")

    def running(self):
        if self.proc.poll() is None:
            return True
        if self.ended is None:
            self.ended = time.monotonic()
        return False

    def expect_running(self, what):
        check(self.running(),
              f"the program ended (status {self.proc.returncode}) {what}")

    def wait_exit(self, timeout=EXIT_TIMEOUT, watch_windows=False):
        deadline = time.monotonic() + timeout
        while self.running():
            if time.monotonic() > deadline:
                raise Failure(f"the program did not end within {timeout:g} s")
            if watch_windows:
                self.windows()
            time.sleep(0.05)
        log(f"the program ended with status {self.proc.returncode}, "
            f"{self.ended - self.started:.1f} s after it started")
        return self.proc.returncode

    # tools

    def tool(self, args, check_status=True):
        try:
            result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True, errors="replace",
                                    timeout=COMMAND_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(args)} did not finish within {COMMAND_TIMEOUT:g} s")
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(args)} failed with status {result.returncode}: "
                          f"{result.stderr.strip()}")
        return result

    # windows

    def windows(self):
        """The viewable top-level windows captioned with the program's title, as
        {window id: "main" | "box" | "other"}."""
        found = self.tool(["xdotool", "search", "--onlyvisible", "--name", f"^{CAPTION}$"],
                          check_status=False)
        result = {}
        for window in found.stdout.split():
            props = self.tool(["xprop", "-id", window, "-notype", "_NET_WM_NAME",
                               "_NET_WM_WINDOW_TYPE"], check_status=False)
            if props.returncode != 0:
                continue  # gone meanwhile
            if f'_NET_WM_NAME = "{CAPTION}"' not in props.stdout:
                continue
            types = re.findall(r"_NET_WM_WINDOW_TYPE_(\w+)", props.stdout)
            kind = "box" if "DIALOG" in types else "main" if "NORMAL" in types else "other"
            result[window] = kind
            self.kinds_seen.add(kind)
        return result

    def wait_window(self, kind, timeout=WINDOW_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            shown = [w for w, k in self.windows().items() if k == kind]
            if shown:
                return shown[0]
            self.expect_running(f"before its {kind} window appeared")
            if time.monotonic() > deadline:
                raise Failure(f"no {kind} window captioned {CAPTION!r} within {timeout:g} s")
            time.sleep(0.1)

    def wait_window_gone(self, window, timeout=WINDOW_TIMEOUT):
        deadline = time.monotonic() + timeout
        while window in self.windows():
            if time.monotonic() > deadline:
                raise Failure(f"window {window} still shown after {timeout:g} s")
            time.sleep(0.1)

    def geometry(self, window):
        info = self.tool(["xwininfo", "-id", window]).stdout
        value = {key: int(re.search(rf"{label}:\s+(-?\d+)", info).group(1))
                 for key, label in (("x", "Absolute upper-left X"),
                                    ("y", "Absolute upper-left Y"),
                                    ("width", "Width"), ("height", "Height"))}
        return value

    def press(self, window, keys):
        """Keys as a person types them, to the window given the focus first (there is no
        window manager to give it)."""
        self.tool(["xdotool", "windowfocus", "--sync", window])
        self.tool(["xdotool", "key", keys])
        log(f"pressed {keys}")

    def close(self, window):
        self.tool([self.close_helper, window])
        log(f"asked window {window} to close")

    # the accessibility bus

    def accessible_tree(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_tree.py")
        result = self.tool([sys.executable, script], check_status=False)
        if result.returncode != 0:
            raise Failure(f"reading the accessibility bus failed: {result.stderr.strip()}")
        return json.loads(result.stdout)

    def wait_accessible(self, what, found, timeout=ACCESSIBLE_TIMEOUT):
        """Polls the accessibility bus until found(tree) gives something."""
        deadline = time.monotonic() + timeout
        tree = []
        while True:
            tree = self.accessible_tree()
            value = found(tree)
            if value:
                return value
            self.expect_running(f"before {what} could be read")
            if time.monotonic() > deadline:
                raise Failure(f"{what} not found on the accessibility bus within "
                              f"{timeout:g} s; it holds:\n{json.dumps(tree, ensure_ascii=False)}")
            time.sleep(0.25)


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def top_levels(tree):
    for application in tree:
        yield from application.get("children", [])


# --- the cases -----------------------------------------------------------------------------

def ended_by_request(session, asked_at):
    status = session.wait_exit()
    check(status == 0, f"exit status {status}, expected 0")
    check(session.ended - asked_at < OWN_DOING,
          f"the program ended {session.ended - asked_at:.1f} s after it was asked to: "
          "the countdown, not the request, ended it")


def case_window_close(session, args):
    session.start()
    window = session.wait_window("main")
    asked = time.monotonic()
    session.close(window)
    ended_by_request(session, asked)


def case_salir_key(session, args):
    session.start()
    window = session.wait_window("main")
    asked = time.monotonic()
    session.press(window, "alt+s")
    ended_by_request(session, asked)


def case_countdown(session, args):
    session.start()
    session.wait_window("main")
    status = session.wait_exit(timeout=30.0 - (time.monotonic() - session.started))
    lasted = session.ended - session.started
    check(status == 0, f"exit status {status}, expected 0")
    check(lasted >= 8.0, f"the program ended by itself after {lasted:.1f} s, "
          "before its countdown of ten seconds could have run out")


def case_missing_file(session, args):
    session.start()
    box = session.wait_window("box")
    check("main" not in session.windows().values(),
          "the main window is shown beside the report of the missing file")
    session.expect_running("while its report was shown: the report must wait for OK")
    session.press(box, "Return")
    status = session.wait_exit(watch_windows=True)
    check("main" not in session.kinds_seen, "the main window was shown")
    check(status == REPORTED_FAILURE_STATUS,
          f"exit status {status}, expected {REPORTED_FAILURE_STATUS}")


def case_contar(session, args):
    session.start()
    window = session.wait_window("main")
    shown_at = time.monotonic()
    session.press(window, "alt+c")
    box = session.wait_window("box")
    check(window in session.windows(), "the main window went away with the count report")
    session.press(box, "Return")
    session.wait_window_gone(box)
    # The count stopped the clock: the program goes on well past its ten seconds.
    while time.monotonic() < shown_at + 12.0:
        session.expect_running("after the count report was closed")
        check(window in session.windows(), "the main window went away after the count report")
        time.sleep(0.2)
    asked = time.monotonic()
    session.press(window, "alt+s")
    ended_by_request(session, asked)


def case_screenshot(session, args):
    session.start()
    window = session.wait_window("main")
    time.sleep(1.0)  # painted by now
    place = session.geometry(window)
    shots = args.shots or os.path.join(session.tmp, "shots")
    os.makedirs(shots, exist_ok=True)
    path = os.path.join(shots, os.path.basename(session.program) + ".png")
    crop = f"{place['width']}x{place['height']}+{place['x']}+{place['y']}"
    session.tool(["import", "-window", "root", "-crop", crop, "+repage", path])
    width, height, colours = session.tool(
        ["identify", "-format", "%w %h %k", path]).stdout.split()
    check((int(width), int(height)) == (place["width"], place["height"]),
          f"the picture is {width}x{height}, the window {place['width']}x{place['height']}")
    check(int(colours) >= 16, f"the window shows only {colours} colours: not painted?")
    log(f"window {crop}, {colours} colours: {path}")
    session.press(window, "alt+s")
    check(session.wait_exit() == 0, f"exit status {session.proc.returncode}, expected 0")


def find_box(tree):
    """The message box captioned with the program's title, and the text that it shows."""
    for top in top_levels(tree):
        if top["name"] != CAPTION or top["role"] not in ("alert", "dialog"):
            continue
        texts = [n["name"] for n in walk(top) if n["role"] == "label" and n["name"]]
        if texts:
            return (top, texts)
    return None


def main_window(tree):
    """The program's window, when its list is on the bus, with its application's locale."""
    for application in tree:
        for top in application.get("children", []):
            if top["name"] == CAPTION and any(n["role"] == "list" for n in walk(top)):
                return top, application.get("locale", "")
    return None


def showing(nodes, name):
    found = [n for n in nodes if n["role"] == "push button" and n["name"] == name]
    check(len(found) == 1, f"{len(found)} buttons {name!r} on the accessibility bus")
    return "showing" in found[0]["states"]


def focused_names(nodes):
    return [f"{n['role']} {n['name']!r}" for n in nodes if "focused" in n["states"]]


def case_accessibility(session, args):
    session.start(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = session.wait_window("main")
    # While the clock runs, "Parar Reloj" covers "Arrancar Reloj": only the one is shown.
    main, locale = session.wait_accessible("the window", main_window)
    nodes = list(walk(main))
    check(showing(nodes, "Parar Reloj") and not showing(nodes, "Arrancar Reloj"),
          "while the clock runs, the covered 'Arrancar Reloj' is reported as showing")
    check(locale.split("_")[0] == "es", f"the application reports the locale {locale!r}")
    lists = [n for n in nodes if n["role"] == "list"]
    check([n["name"] for n in lists] == ["Frase"],
          f"the list is named {[n['name'] for n in lists]}, expected ['Frase']")
    # The count report stops the clock, which leaves all the time needed to read both.
    session.press(window, "alt+c")
    box = session.wait_window("box")

    def both(tree):
        main = [t for t in top_levels(tree)
                if t["name"] == CAPTION and any(n["role"] == "list" for n in walk(t))]
        report = find_box(tree)
        return (main[0], report) if main and report else None

    main, (_, box_texts) = session.wait_accessible("the window and the count report", both)
    nodes = list(walk(main))

    buttons = {n["name"] for n in nodes if n["role"] == "push button"}
    for text in ("Otra Frase", "Contar", "Salir", "Acerca De", "Parar Reloj",
                 "Arrancar Reloj"):
        check(text in buttons, f"no button {text!r} on the accessibility bus; "
              f"there are {sorted(buttons)}")

    labels = [n["name"] for n in nodes if n["role"] == "label"]
    check("Seguir:" in labels, f"no label 'Seguir:'; labels are {labels}")
    seconds = [n for n in nodes if n["role"] == "text"]
    check(len(seconds) == 1, f"expected one text box, found {len(seconds)}")
    check(re.fullmatch(r"10|[1-9]", seconds[0].get("text", "")),
          f"the seconds box reads {seconds[0].get('text')!r}")

    lists = [n for n in nodes if n["role"] == "list"]
    items = [n["name"] for n in walk(lists[0]) if n["role"] == "list item"]
    check(items, "the list of the saying has no items")
    lines = file_lines(args.sample)
    check(any(lines[i:i + len(items)] == items for i in range(len(lines))),
          f"the list's items {items} are not lines of one saying of the phrase file")

    expected = expected_count_text(args.sample)
    check(box_texts == [expected],
          f"the count report reads {box_texts}, expected {[expected]}")
    log(f"read: buttons {sorted(buttons)}, seconds {seconds[0]['text']!r}, "
        f"saying {items}, report {box_texts[0]!r}")

    check(showing(nodes, "Arrancar Reloj") and not showing(nodes, "Parar Reloj"),
          "with the clock stopped, 'Arrancar Reloj' is not the one reported as showing")

    # The focus through the list and on: no line of it stays focused.
    session.press(box, "Return")
    session.wait_window_gone(box)
    session.press(window, "Tab")  # from "Contar" to the list
    session.wait_accessible("a focused line of the list", lambda tree: [
        n for n in walk(main_window(tree)[0]) if n["role"] == "list item" and
        "focused" in n["states"]] if main_window(tree) else None)
    session.press(window, "Tab")  # on to the seconds box
    nodes = list(walk(session.wait_accessible("the focus in the seconds box", lambda tree: (
        main_window(tree) and any(n["role"] == "text" and "focused" in n["states"]
                                  for n in walk(main_window(tree)[0])) and
        main_window(tree)[0]))))
    check(len(focused_names(nodes)) == 1,
          f"more than the seconds box reports the focus: {focused_names(nodes)}")
    session.press(window, "alt+s")
    check(session.wait_exit() == 0, f"exit status {session.proc.returncode}, expected 0")


def case_accessibility_missing_file(session, args):
    session.start(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    box = session.wait_window("box")
    _, texts = session.wait_accessible("the report of the missing file",
                                       lambda tree: find_box(tree))
    check(texts == [NOT_FOUND_TEXT], f"the report reads {texts}, expected {[NOT_FOUND_TEXT]}")
    log(f"read: report {texts[0]!r}")
    session.press(box, "Return")
    status = session.wait_exit()
    check(status == REPORTED_FAILURE_STATUS,
          f"exit status {status}, expected {REPORTED_FAILURE_STATUS}")


CASES = {
    # name: (run, phrase file present, session bus, extra tools)
    "window-close": (case_window_close, True, False, {}),
    "salir-key": (case_salir_key, True, False, {}),
    "countdown": (case_countdown, True, False, {}),
    "missing-file": (case_missing_file, False, False, {}),
    "contar": (case_contar, True, False, {}),
    "screenshot": (case_screenshot, True, False, SCREENSHOT_TOOLS),
    "accessibility": (case_accessibility, True, True, ACCESSIBILITY_TOOLS),
    "accessibility-missing-file": (case_accessibility_missing_file, False, True,
                                   ACCESSIBILITY_TOOLS),
}


def missing_tools(tools, bus=False):
    """What a case needs and this machine lacks: its tools, and PyGObject's AT-SPI when it
    reads the window over the accessibility bus."""
    missing = [f"{tool} (Debian package {package})" for tool, package in tools.items()
               if not shutil.which(tool)]
    if bus:
        try:
            import gi  # noqa: F401
            gi.require_version("Atspi", "2.0")
        except (ImportError, ValueError):
            missing.append(f"{sys.executable} with PyGObject and AT-SPI "
                           "(Debian packages python3-gi, gir1.2-atspi-2.0)")
    return missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("program")
    parser.add_argument("--sample", required=True, help="the phrase file to run with")
    parser.add_argument("--close-helper", required=True, help="the x11-close program")
    parser.add_argument("--shots", help="folder for the screenshot case's picture")
    args = parser.parse_args()

    run, phrase_file, bus, extra_tools = CASES[args.case]
    missing = missing_tools(dict(TOOLS, **extra_tools), bus)
    if missing:
        print("missing: " + "; ".join(missing), file=sys.stderr)
        return 2

    def body():
        with Session(args.program, args.sample, args.close_helper, phrase_file, bus) as s:
            run(s, args)

    return guarded(f"{args.case} {os.path.basename(args.program)}", body)


def guarded(label, body):
    """Runs one case, body(), within CASE_TIMEOUT, cleaning up on the way out whatever ends
    it; says whether it passed. The exit status: 0 passed, 1 failed."""
    become_subreaper()
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, lambda s, f: sys.exit(128 + s))  # cleans up on the way out

    def too_long(signum, frame):
        raise Failure(f"the case did not finish within {CASE_TIMEOUT} s")

    signal.signal(signal.SIGALRM, too_long)
    signal.alarm(CASE_TIMEOUT)
    try:
        body()
    except Failure as failure:
        print(f"FAILED: {label}: {failure}", flush=True)
        return 1
    print(f"passed: {label}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
