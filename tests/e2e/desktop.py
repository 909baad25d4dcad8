#!/usr/bin/env python3
"""End-to-end cases of vavize or vavize16 on the desktops people use.

    desktop.py CASE PROGRAM --close-helper X11CLOSE [--watch-helper X11WATCH]

  frame-WM-DPI     under the window manager WM (openbox, xfwm4, mutter, kwin) on an X server
                   at DPI dots per inch (Xvfb -dpi and Xft.dpi): for a saying of 1 line and
                   one of 3, the list's bottom border and 120 twips under it inside the
                   client area, the outer height, frame included, where the frame leaves
                   room for them, and the client area's place; the window mapped once at
                   that height; then the same after "&Otra Frase" brings the other saying
  no-display       no X server, a display that does not exist, a missing platform plugin,
                   a missing Wayland compositor: one line on standard error, status 1
  wayland          only a Wayland compositor (weston, headless): the window is shown at its
                   outer height and the countdown ends the program with 0
  wayland-kwin     only kwin's Wayland compositor (kwin_wayland --virtual): the window is
                   shown at its outer height, with Qt's title bar, not kwin's
  wayland-session  a Wayland session that also names an X server: the window opens on X,
                   at its place
  xwayland-mutter  mutter's Wayland session, the program on its XWayland: the heights, the
                   list and the first map as in frame-WM-DPI, for 1 and 3 lines

The phrase file holds a single entry, so the saying is known. Exit status as run_case.py.
"""
import argparse
import functools
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_case  # noqa: E402
from run_case import Failure, Session, check, die_with_us, log  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
SAYINGS = {1: os.path.join(FIXTURES, "one-line-saying.txt"),
           3: os.path.join(FIXTURES, "three-line-saying.txt")}
CLIENT_PLACE = (330, 765)  # twips from the screen's top-left corner
SETTLE_TIMEOUT = 5.0       # for the height to reach its value once the window is shown
WINDOW_MANAGERS = {"openbox": ["openbox"], "xfwm4": ["xfwm4", "--compositor=off"],
                   "mutter": ["mutter", "--x11", "--replace"],
                   "kwin": ["kwin_x11", "--replace"]}
PACKAGES = {"kwin": "kwin-x11"}  # Debian's, where not the window manager's name
NEED_BUS = ("xfwm4", "mutter", "kwin")  # the desktop's session bus
DPIS = (96, 144, 192)
LIST_TOP = 600      # twips from the client area's top
ROOM_UNDER = 120    # twips kept under the list
# Qt's own title bar on Wayland: 30 pixels, and a border of 3 under the window (and one on
# each side, which shows in the window's width).
QT_WAYLAND_FRAME = 33


def pixels(twips, dpi):
    return int(twips * dpi / 1440 + 0.5)


def outer_height(lines, dpi):
    return pixels(lines * 340 + 1100, dpi)


def least_outer_height(lines, dpi, frame):
    """The outer height that the window grows to under a frame too tall for its own."""
    list_bottom = pixels(LIST_TOP, dpi) + pixels(lines * 340, dpi)
    return max(outer_height(lines, dpi), list_bottom + pixels(ROOM_UNDER, dpi) + frame)


class DesktopSession(Session):
    """An X server at a resolution, and optionally a window manager on it, a Wayland
    compositor beside it, or the compositor alone (no X server)."""

    def __init__(self, program, close_helper, dpi=96, window_manager=None, x_server=True,
                 compositor=None):
        self.xvfb_options = ("-dpi", str(dpi))
        super().__init__(program, SAYINGS[1], close_helper,
                         bus=window_manager in NEED_BUS or compositor in ("kwin", "mutter"))
        self.dpi = dpi
        self.window_manager = window_manager
        # mutter's Wayland session brings its X server (XWayland) and frames its windows.
        self.framing = window_manager or compositor == "mutter"
        self.x_server = x_server
        self.compositor = compositor
        self.helpers = []

    def __enter__(self):
        if not self.x_server:
            self.env = self._base_env()
        super().__enter__()
        try:
            if self.x_server:
                resources = os.path.join(self.tmp, "resources")
                with open(resources, "w") as f:
                    f.write(f"Xft.dpi: {self.dpi}\n")
                self.tool(["xrdb", "-nocpp", "-merge", resources])
            if self.window_manager:
                self._start_window_manager()
            if self.compositor:
                self._start_compositor()
            del self.env["QT_QPA_PLATFORM"]  # the program's own choice of platform
        except BaseException as error:
            self.__exit__(type(error), error, None)
            raise
        return self

    def __exit__(self, kind, value, traceback):
        run_case.stop(self.proc, "the program")
        for process, name in reversed(self.helpers):
            run_case.stop(process, name)
        return super().__exit__(kind, value, traceback)

    def _start_display(self):
        if self.x_server:
            super()._start_display()

    def _helper(self, args, name, env=None):
        log_file = open(os.path.join(self.tmp, name + ".log"), "wb")
        with log_file:
            process = subprocess.Popen(args, env=env or self.env, stdin=subprocess.DEVNULL,
                                       stdout=log_file, stderr=subprocess.STDOUT,
                                       preexec_fn=die_with_us)
        self.helpers.append((process, name))
        return process

    def _wait(self, what, ready, process):
        deadline = time.monotonic() + run_case.WINDOW_TIMEOUT
        while not ready():
            check(process.poll() is None, f"{what} ended (status {process.returncode})")
            check(time.monotonic() < deadline,
                  f"{what} not ready within {run_case.WINDOW_TIMEOUT:g} s")
            time.sleep(0.1)

    def _start_window_manager(self):
        process = self._helper(WINDOW_MANAGERS[self.window_manager], self.window_manager)
        self._wait(self.window_manager, lambda: re.search(
            r"window id # 0x", self.tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                         check_status=False).stdout), process)
        log(f"{self.window_manager} runs")

    def _start_compositor(self):
        socket = "vavize-wayland"
        env = dict(self.env)
        env.pop("DISPLAY", None)  # headless, not a client of the X server
        if self.compositor == "kwin":
            # Debian's kwin_wayland carries a file capability (cap_sys_resource) that some
            # sandboxes refuse to run; a plain copy has none. kwin knows itself by its name.
            copy = os.path.join(self.tmp, "kwin", "kwin_wayland")
            os.makedirs(os.path.dirname(copy))
            shutil.copyfile(shutil.which("kwin_wayland"), copy)
            os.chmod(copy, 0o755)
            command = [copy, "--virtual", f"--socket={socket}", "--width=1280",
                       "--height=1024"]
        elif self.compositor == "mutter":
            command = ["mutter", "--headless", "--wayland", "--virtual-monitor", "1280x1024",
                       "--wayland-display", socket]
        else:
            command = ["weston", "--backend=headless-backend.so", f"--socket={socket}",
                       "--width=1280", "--height=1024", "--idle-time=0"]
        process = self._helper(command, self.compositor, env)
        path = os.path.join(self.runtime_dir, socket)
        self._wait(self.compositor, lambda: os.path.exists(path), process)
        if self.compositor == "mutter":
            self._use_xwayland(process)
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["XDG_SESSION_TYPE"] = "wayland"
        log(f"{self.compositor} runs")

    def _use_xwayland(self, process):
        """The X server that mutter starts, as it names it in its log, and its key."""
        log_path = os.path.join(self.tmp, "mutter.log")
        named = []

        def started():
            with open(log_path, errors="replace") as f:
                named[:] = re.findall(r"Using public X11 display (:\d+)", f.read())
            keys = [k for k in os.listdir(self.runtime_dir) if k.startswith(".mutter-Xwayland")]
            if named and keys:
                self.env["XAUTHORITY"] = os.path.join(self.runtime_dir, keys[0])
            return bool(named and keys)
        self._wait("XWayland", started, process)
        self.env["DISPLAY"] = named[0]
        self._wait("XWayland", lambda: self.tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                 check_status=False).returncode == 0, process)
        log(f"XWayland on {named[0]}")

    def watch_windows(self, helper):
        """x11-watch from now on; expect_mapped_once reads what it tells."""
        self.watch_log = os.path.join(self.tmp, "x11-watch.log")
        self._helper([helper], "x11-watch")
        self._wait("x11-watch", lambda: os.path.exists(self.watch_log) and
                   os.path.getsize(self.watch_log) > 0, self.helpers[-1][0])

    def expect_mapped_once(self, window, when):
        """Mapped at its final height, and not resized since."""
        with open(self.watch_log) as f:
            events = [line.split() for line in f]
        mine = [e for e in events if len(e) >= 2 and e[1] == window]
        # The X server gives the ids of a client that has gone to the next one.
        made = [i for i, e in enumerate(mine) if e[0] == "create"]
        mine = mine[made[-1]:] if made else mine
        check(any(e[0] == "map" for e in mine), f"{when}: no MapNotify of window {window} seen")
        at = next(i for i, e in enumerate(mine) if e[0] == "map")
        mapped_at = [int(e[2]) for e in mine[:at] if e[0] in ("create", "configure")][-1]
        after = [int(e[2]) for e in mine[at + 1:] if e[0] == "configure"]
        changes = [h for i, h in enumerate(after) if h != ([mapped_at] + after)[i]]
        supported = self.tool(["xprop", "-root", "_NET_SUPPORTED"], check_status=False).stdout
        if "_NET_REQUEST_FRAME_EXTENTS" not in supported:
            # kwin_x11 (5.27) neither lists nor answers the request: it tells the frame
            # only as it frames the window, after the map, and the window shrinks then.
            log(f"{when}: the window manager tells no frame before the map; mapped "
                f"{mapped_at} high, then {changes or 'not resized'}")
            return
        check(not changes, f"{when}: mapped {mapped_at} high, then its height went {after}")
        log(f"{when}: mapped once, {mapped_at} high, and not resized since")

    def list_bottom(self, window, seen):
        """The row under the list's bottom border, from a picture of a column through the
        list's middle: from the window's bottom up, past its background, the border."""
        # The window's own picture: a compositing window manager may not have put it on
        # the screen yet, or be showing it growing into place.
        column = self.tool(["import", "-window", window, "-crop",
                            f"1x{seen['height']}+{seen['width'] // 2}+0", "txt:-"]).stdout
        colours = [m.group(1) for m in
                   (re.match(r"\d+,\d+: \([^)]*\)\s+(#[0-9A-Fa-f]+)", line)
                    for line in column.splitlines()) if m]
        check(len(colours) == seen["height"], "no picture of the window")
        y = len(colours) - 1
        while y > 0 and colours[y] == colours[-1]:
            y -= 1
        if set(colours[y][1:].upper()) == {"F"}:  # white, at 8 or 16 bits a channel
            return None  # no border under the list's white
        return y + 1

    def put_saying(self, lines):
        shutil.copyfile(SAYINGS[lines], os.path.join(self.data_home, "vavize", "vavize.txt"))

    def expect_outer_height(self, window, lines, when):
        """The outer height, frame included, reaches its value and stays there; the client
        area stays at its place; the list and 120 twips under it are inside."""
        place = tuple(pixels(t, self.dpi) for t in CLIENT_PLACE)
        deadline = time.monotonic() + SETTLE_TIMEOUT
        matched = 0
        while True:
            seen = self.geometry(window)
            extents = re.findall(r"\d+", self.tool(
                ["xprop", "-id", window, "_NET_FRAME_EXTENTS"], check_status=False).stdout)
            top, bottom = (int(extents[2]), int(extents[3])) if len(extents) == 4 else (0, 0)
            outer = seen["height"] + top + bottom
            want = least_outer_height(lines, self.dpi, top + bottom)
            at = (seen["x"], seen["y"])
            framed = len(extents) == 4 or not self.framing
            # Where the window grows past its outer height, it follows the list's height
            # in Qt's pixels, which may be a screen pixel more at fractional scales.
            grown = want > outer_height(lines, self.dpi)
            good = framed and abs(outer - want) <= (2 if grown else 1) and all(
                abs(a - b) <= 1 for a, b in zip(at, place))
            matched = matched + 1 if good else 0
            if matched == 3:
                break
            check(time.monotonic() < deadline,
                  f"{when}, {lines} line(s) at {self.dpi} DPI: outer height {outer} (client "
                  f"{seen['height']}, frame extents {extents or 'none'}), client area at {at}; "
                  f"expected {want} within a pixel, at {place}")
            time.sleep(0.15)
        # The window's own picture; one taken before it was painted is taken again.
        least = pixels(ROOM_UNDER, self.dpi)
        while True:
            list_bottom = self.list_bottom(window, seen)
            if list_bottom is not None and seen["height"] - list_bottom >= least - 1:
                break
            if time.monotonic() > deadline + SETTLE_TIMEOUT:
                break
            time.sleep(0.3)
        check(list_bottom is not None, f"{when}, {lines} line(s) at {self.dpi} DPI: no border "
              "row under the list's white")
        room = seen["height"] - list_bottom
        # A grown window is a whole number of Qt's pixels high (1.5 screen pixels at 144).
        check(room >= least - 1 and (room <= least + math.ceil(self.dpi / 96) or not grown),
              f"{when}, {lines} line(s) at {self.dpi} DPI: {room} pixels under the list, "
              f"expected {least}{'' if grown else ' or more'}")
        log(f"{when}, {lines} line(s): outer height {outer} (client {seen['height']}, "
            f"frame {top}+{bottom}; {room} pixels under the list), client area at {at}")


def case_frame(args, window_manager, dpi):
    with DesktopSession(args.program, args.close_helper, dpi, window_manager) as s:
        s.watch_windows(args.watch_helper)
        for first, then in ((1, 3), (3, 1)):
            s.put_saying(first)
            s.start()
            window = s.wait_window("main")
            s.expect_outer_height(window, first, "the first window")
            s.expect_mapped_once(window, "the first window")
            s.put_saying(then)
            s.press(window, "alt+o")
            s.expect_outer_height(window, then, 'after "&Otra Frase"')
            s.press(window, "alt+s")
            check(s.wait_exit() == 0, f"exit status {s.proc.returncode}, expected 0")


def case_xwayland(args):
    """mutter's Wayland session, the program on its X server (XWayland), framed by mutter:
    no keys reach a window there from xdotool, so only the first window is looked at."""
    with DesktopSession(args.program, args.close_helper, x_server=False,
                        compositor="mutter") as s:
        s.watch_windows(args.watch_helper)
        for lines in (1, 3):
            s.put_saying(lines)
            s.start()
            window = s.wait_window("main")
            s.expect_outer_height(window, lines, "through XWayland")
            s.expect_mapped_once(window, "through XWayland")
            run_case.stop(s.proc, "the program")


def free_display():
    number = next(n for n in range(99, 999) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
    return f":{number}"


def case_no_display(args):
    name = os.path.basename(args.program)
    absent = free_display()
    runs = [  # (what, environment, what the line says after "no se pudo abrir la pantalla")
        ("DISPLAY unset", {}, ": la variable DISPLAY no está definida"),
        (f"DISPLAY={absent}", {"DISPLAY": absent}, f' "{absent}"'),
        ("a missing platform plugin", {"DISPLAY": absent, "QT_QPA_PLATFORM": "ninguna"},
         ': falta el complemento de plataforma "ninguna" de Qt'),
        ("no Wayland compositor", {"WAYLAND_DISPLAY": "ninguno"}, ' Wayland "ninguno"'),
    ]
    with tempfile.TemporaryDirectory(prefix="vavize-e2e-") as tmp:
        os.chmod(tmp, 0o700)
        base = {k: v for k, v in os.environ.items()
                if not k.startswith(("QT_", "DISPLAY", "WAYLAND", "XDG_SESSION"))}
        base.update({"XDG_RUNTIME_DIR": tmp, "XDG_DATA_HOME": tmp})
        for what, extra, says in runs:
            try:
                result = subprocess.run([args.program], env=dict(base, **extra),
                                        stdin=subprocess.DEVNULL, capture_output=True,
                                        text=True, timeout=run_case.EXIT_TIMEOUT)
            except subprocess.TimeoutExpired:
                raise Failure(f"{what}: the program did not end within "
                              f"{run_case.EXIT_TIMEOUT:g} s")
            expected = f"{name}: no se pudo abrir la pantalla{says}\n"
            check(result.returncode == 1 and result.stderr == expected,
                  f"{what}: status {result.returncode} and on standard error "
                  f"{result.stderr!r}; expected status 1 and {expected!r}")
            log(f"{what}: status 1, {result.stderr.strip()!r}")


def wayland_heights(session):
    """The outer heights that the window asked for, from the protocol's messages."""
    with open(os.path.join(session.tmp, "program.log"), errors="replace") as f:
        protocol = f.read()
    check('set_title("Vavize Rizi Vidivi")' in protocol, "the window got no caption")
    check(re.search(r"wl_surface@\d+\.attach\(wl_buffer@", protocol),
          "the window was never shown: no picture given to the compositor")
    heights = re.findall(r"set_window_geometry\(-?\d+, -?\d+, \d+, (\d+)\)", protocol)
    # Qt's own title bar, which is in the window's geometry, tops it.
    want = least_outer_height(1, 96, QT_WAYLAND_FRAME)
    check(heights and abs(int(heights[-1]) - want) <= 1,
          f"the window's outer heights were {heights}, expected {want} at the end")
    return protocol, heights


def case_wayland(args):
    with DesktopSession(args.program, args.close_helper, x_server=False,
                        compositor="weston") as s:
        s.start(WAYLAND_DEBUG="client")  # the protocol's messages, read back below
        status = s.wait_exit(timeout=30.0)
        lasted = s.ended - s.started
        check(status == 0, f"exit status {status}, expected 0")
        check(lasted >= 8.0, f"the countdown ended the program after {lasted:.1f} s")
        _, heights = wayland_heights(s)
        log(f"on Wayland: outer height {heights[-1]}, ended by the countdown after "
            f"{lasted:.1f} s")


def case_wayland_kwin(args):
    """kwin draws a title bar of its own for a window that leaves it the choice, outside
    the window's geometry and of a height that the program cannot learn."""
    with DesktopSession(args.program, args.close_helper, x_server=False,
                        compositor="kwin") as s:
        s.start(WAYLAND_DEBUG="client")
        log_path = os.path.join(s.tmp, "program.log")
        s._wait("the program's window", lambda: "attach(wl_buffer@" in open(
            log_path, errors="replace").read(), s.proc)
        time.sleep(1.0)  # the compositor's answers, if any, have come
        protocol, heights = wayland_heights(s)
        check(not re.search(r"zxdg_toplevel_decoration_v1@\d+\.configure\(2\)", protocol),
              "kwin draws the title bar (xdg-decoration mode 2), outside the outer height")
        s.expect_running("while shown")
        log(f"under kwin on Wayland: outer height {heights[-1]}, Qt's own title bar")


def case_wayland_session(args):
    with DesktopSession(args.program, args.close_helper, compositor="weston") as s:
        s.start()
        window = s.wait_window("main")  # on the X server
        s.expect_outer_height(window, 1, "on X beside a Wayland compositor")
        s.press(window, "alt+s")
        check(s.wait_exit() == 0, f"exit status {s.proc.returncode}, expected 0")


X_TOOLS = dict(run_case.TOOLS, xrdb="x11-xserver-utils")


def cases():
    """{name: (run, {tool: Debian package})}: one table for every window manager and
    resolution."""
    table = {
        "no-display": (case_no_display, {}),
        "wayland": (case_wayland, {"weston": "weston"}),
        "wayland-kwin": (case_wayland_kwin, {"kwin_wayland": "kwin-wayland",
                                             "dbus-daemon": "dbus-daemon"}),
        "wayland-session": (case_wayland_session, dict(X_TOOLS, weston="weston")),
        "xwayland-mutter": (case_xwayland, dict(run_case.TOOLS, mutter="mutter",
                                                Xwayland="xwayland",
                                                **{"dbus-daemon": "dbus-daemon"})),
    }
    for manager, command in WINDOW_MANAGERS.items():
        tools = dict(X_TOOLS, **{command[0]: PACKAGES.get(manager, manager)})
        if manager in NEED_BUS:
            tools["dbus-daemon"] = "dbus-daemon"
        for dpi in DPIS:
            table[f"frame-{manager}-{dpi}"] = (
                functools.partial(case_frame, window_manager=manager, dpi=dpi), tools)
    return table


def main():
    table = cases()
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("case", choices=sorted(table))
    parser.add_argument("program")
    parser.add_argument("--close-helper", required=True, help="the x11-close program")
    parser.add_argument("--watch-helper", help="the x11-watch program (frame cases)")
    args = parser.parse_args()

    run, tools = table[args.case]
    missing = run_case.missing_tools(tools)
    if missing:
        print("missing: " + "; ".join(missing), file=sys.stderr)
        return 2
    return run_case.guarded(f"{args.case} {os.path.basename(args.program)}",
                            lambda: run(args))


if __name__ == "__main__":
    sys.exit(main())
