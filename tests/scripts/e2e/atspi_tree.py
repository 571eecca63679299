#!/usr/bin/python3
# Prints what a screen reader finds of one application through AT-SPI: one
# line per object, "ROLE<TAB>NAME<TAB>TEXT<TAB>STATES<TAB>KEY", where TEXT
# is the object's text (a text's value), STATES the states a person hears
# (checked, focused, read-only) and KEY the key binding of its first action.
# With --details two more columns follow: the object's description, and its
# relations to other objects ("label-for NAME", "labelled-by NAME", joined
# by ";").
#
#   atspi_tree.py APPLICATION [SECONDS] [--details]
#
# Waits up to SECONDS (default 10) for the application to appear on the
# accessibility bus of the session bus in DBUS_SESSION_BUS_ADDRESS; exits
# with 1 when it does not.
import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
PROPERTIES = "org.freedesktop.DBus.Properties"
# AT-SPI state numbers (atspi-constants.h).
STATES = {4: "checked", 12: "focused", 43: "read-only"}
# AT-SPI relation numbers (atspi-constants.h).
RELATIONS = {1: "label-for", 2: "labelled-by"}


def connect():
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
        dbus_interface="org.a11y.Bus")
    return dbus.bus.BusConnection(address)


def find_application(bus, name):
    root = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    for bus_name, path in root.GetChildren(dbus_interface=ACCESSIBLE):
        app = bus.get_object(bus_name, path)
        if app.Get(ACCESSIBLE, "Name", dbus_interface=PROPERTIES) == name:
            return bus_name, path
    return None


def relations(bus, obj):
    out = []
    for kind, targets in obj.GetRelationSet(dbus_interface=ACCESSIBLE):
        if int(kind) not in RELATIONS:
            continue
        for target_name, target_path in targets:
            target = bus.get_object(target_name, target_path)
            name = target.Get(ACCESSIBLE, "Name", dbus_interface=PROPERTIES)
            out.append("%s %s" % (RELATIONS[int(kind)], name))
    return ";".join(sorted(out))


def describe(bus, bus_name, path, out, details):
    obj = bus.get_object(bus_name, path)
    role = obj.GetRoleName(dbus_interface=ACCESSIBLE)
    name = obj.Get(ACCESSIBLE, "Name", dbus_interface=PROPERTIES)
    interfaces = obj.GetInterfaces(dbus_interface=ACCESSIBLE)
    text = ""
    if "org.a11y.atspi.Text" in interfaces:
        text = obj.GetText(0, -1, dbus_interface="org.a11y.atspi.Text")
    words = obj.GetState(dbus_interface=ACCESSIBLE)
    states = [label for bit, label in sorted(STATES.items())
              if words[bit // 32] & (1 << (bit % 32))]
    key = ""
    if "org.a11y.atspi.Action" in interfaces:
        try:
            if obj.Get("org.a11y.atspi.Action", "NActions", dbus_interface=PROPERTIES) > 0:
                key = obj.GetKeyBinding(0, dbus_interface="org.a11y.atspi.Action")
        except dbus.DBusException:
            key = ""
    columns = [role, name, text, ",".join(states), key]
    if details:
        columns.append(obj.Get(ACCESSIBLE, "Description", dbus_interface=PROPERTIES))
        columns.append(relations(bus, obj))
    out.append("\t".join(columns))
    for child_name, child_path in obj.GetChildren(dbus_interface=ACCESSIBLE):
        describe(bus, child_name, child_path, out, details)


def main():
    args = [a for a in sys.argv[1:] if a != "--details"]
    details = len(args) != len(sys.argv) - 1
    name = args[0]
    limit = float(args[1]) if len(args) > 1 else 10
    end = time.monotonic() + limit
    while True:
        try:
            bus = connect()
            app = find_application(bus, name)
            if app:
                out = []
                describe(bus, app[0], app[1], out, details)
                print("\n".join(out))
                return 0
        except dbus.DBusException:
            pass  # the bus or an object came and went: look again
        if time.monotonic() > end:
            print("no application %r on the accessibility bus" % name, file=sys.stderr)
            return 1
        time.sleep(0.1)


sys.exit(main())
