#!/usr/bin/env python3
"""Prints, as JSON, what a screen reader finds on the accessibility bus: every application
on the desktop with its tree of accessible objects (role, name, states, and the text of
those that have text), and for each application the locale that it reports (the
Application interface's GetLocale, where the language of its texts is told).

Needs PyGObject and the AT-SPI type library (Debian: python3-gi, gir1.2-atspi-2.0), and
DBUS_SESSION_BUS_ADDRESS naming a session bus that serves org.a11y.Bus (at-spi2-core).
An application that goes away while it is read is left out."""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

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


def accessibility_bus():
    """The accessibility bus, whose address the session bus's org.a11y.Bus gives."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE,
                              5000, None)
    return Gio.DBusConnection.new_for_address_sync(
        reply.unpack()[0], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def locale_of(bus, application):
    try:
        reply = bus.call_sync(application.app.bus_name, application.path,
                              "org.a11y.atspi.Application", "GetLocale",
                              GLib.Variant("(u)", (5,)),  # LC_MESSAGES
                              None, Gio.DBusCallFlags.NONE, 5000, None)
    except GLib.Error:
        return ""
    value = reply.unpack()[0]
    return value if isinstance(value, str) else str(value)


def main():
    Atspi.set_timeout(2000, 10000)
    desktop = Atspi.get_desktop(0)
    applications = []
    bus = accessibility_bus()
    for i in range(desktop.get_child_count()):
        try:
            application = desktop.get_child_at_index(i)
            if application is not None:
                applications.append(dict(node(application, 0),
                                         locale=locale_of(bus, application)))
        except GLib.Error as error:  # it ended while we read it
            print(f"atspi_tree: left out application {i}: {error.message}", file=sys.stderr)
    json.dump(applications, sys.stdout, ensure_ascii=False)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
