"""A stand-in desktop notification service for end-to-end tests: owns
org.freedesktop.Notifications on the session bus named by
DBUS_SESSION_BUS_ADDRESS, writes each Notify call it gets as one line to the
record file (replaced number, summary, body, actions, desktop-entry hint, each
with \\n for line feeds, separated by tabs), answers a new number unless one is
replaced, and prints "ready" once it owns the name.

    notification_service.py RECORD [click]

"click" picks the "reveal" action of every notification right after showing it."""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

record_path = sys.argv[1]
click = len(sys.argv) > 2 and sys.argv[2] == "click"
NAME = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.last = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        number = replaces if replaces != 0 else self.last + 1
        self.last = max(self.last, number)
        fields = [str(replaces), summary, body, ",".join(actions), str(hints.get("desktop-entry", ""))]
        with open(record_path, "a", encoding="utf-8") as record:
            record.write("\t".join(f.replace("\n", "\\n") for f in fields) + "\n")
        if click:
            GLib.idle_add(lambda: self.ActionInvoked(number, "reveal") and False)
        return number

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("recorder", "vigil tests", "1", "1.2")

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, number, key):
        pass


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
service = Notifications(bus, "/org/freedesktop/Notifications")
name = dbus.service.BusName(NAME, bus, do_not_queue=True)
print("ready", flush=True)
GLib.MainLoop().run()
