"""A stand-in for desktop services in tests: owns the given names on a private
message bus, answers every method call made to them at once with an empty
answer and writes each call as one line to the record file: the member, then
its arguments.

    recording_bus_service.py session|system RECORD NAME...

Prints "ready" once it owns every name."""
import sys

import dbus
import dbus.lowlevel
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

kind, record_path, *names = sys.argv[1:]
DBusGMainLoop(set_as_default=True)
bus = dbus.SystemBus() if kind == "system" else dbus.SessionBus()
for name in names:
    bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)


def show(value):
    if isinstance(value, (list, dbus.Array)):
        return "[" + ",".join(show(item) for item in value) + "]"
    if isinstance(value, (dict, dbus.Dictionary)):
        return "{" + ",".join(show(k) + ":" + show(v) for k, v in value.items()) + "}"
    if isinstance(value, dbus.Boolean):
        return "true" if value else "false"
    return str(value)


def on_message(connection, message):
    if message.get_type() != dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL or \
            message.get_destination() not in names:
        return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
    arguments = " ".join(show(argument) for argument in message.get_args_list())
    with open(record_path, "a", encoding="utf-8") as record:
        record.write(f"{message.get_member()} {arguments}".rstrip() + "\n")
    reply = dbus.lowlevel.MethodReturnMessage(message)
    connection.send_message(reply)
    return dbus.lowlevel.HANDLER_RESULT_HANDLED


bus.add_message_filter(on_message)
print("ready", flush=True)
GLib.MainLoop().run()
