#!/usr/bin/env python3
"""Prints, as JSON, what a screen reader finds on the accessibility bus: every application
on the desktop with its tree of accessible objects (role, name, states, and the text of
those that have text).

Needs PyGObject and the AT-SPI type library (Debian: python3-gi, gir1.2-atspi-2.0), and
DBUS_SESSION_BUS_ADDRESS naming a session bus that serves org.a11y.Bus (at-spi2-core).
An application that goes away while it is read is left out."""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MAX_DEPTH = 12
MAX_CHILDREN = 200


def states_of(accessible):
    state_set = accessible.get_state_set()
    return sorted(Atspi.StateType(i).value_nick
                  for i in range(Atspi.StateType.LAST_DEFINED)
                  if state_set.contains(Atspi.StateType(i)))


def node(accessible, depth):
    result = {
        "role": accessible.get_role_name(),
        "name": accessible.get_name() or "",
        "states": states_of(accessible),
    }
    interfaces = list(accessible.get_interfaces())
    if "Text" in interfaces:
        result["text"] = Atspi.Text.get_text(accessible, 0,
                                             Atspi.Text.get_character_count(accessible))
    children = []
    if depth < MAX_DEPTH:
        for i in range(min(accessible.get_child_count(), MAX_CHILDREN)):
            child = accessible.get_child_at_index(i)
            if child is not None:
                children.append(node(child, depth + 1))
    result["children"] = children
    return result


def main():
    Atspi.set_timeout(2000, 10000)
    desktop = Atspi.get_desktop(0)
    applications = []
    for i in range(desktop.get_child_count()):
        try:
            application = desktop.get_child_at_index(i)
            if application is not None:
                applications.append(node(application, 0))
        except GLib.Error as error:  # it ended while we read it
            print(f"atspi_tree: left out application {i}: {error.message}", file=sys.stderr)
    json.dump(applications, sys.stdout, ensure_ascii=False)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
