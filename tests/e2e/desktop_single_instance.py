"""One desktop Vigil per session: a second `vigil DOC` hands its documents to the
Vigil already running (over a private session bus) and ends, so a document
already open is not opened, nor watched, twice; a headless run of a document
that the desktop watches warns that it is already being watched."""
import json
import os
import subprocess
import sys
import tempfile
import time

import dbus

vigil = os.path.abspath(sys.argv[1])

with tempfile.TemporaryDirectory() as top:
    bus_daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    processes = [bus_daemon]
    try:
        address = bus_daemon.stdout.readline().strip()
        runtime = os.path.join(top, "runtime")
        os.mkdir(runtime, 0o700)
        environment = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address, QT_QPA_PLATFORM="offscreen",
                           XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(top, "config"),
                           XDG_STATE_HOME=os.path.join(top, "state"))
        bus = dbus.bus.BusConnection(address)

        def run(*arguments):
            return subprocess.run([vigil, *arguments], capture_output=True, text=True, timeout=30,
                                  env=environment, cwd=top)

        def documents():
            vigil_object = bus.get_object("org.vigil.Vigil", "/org/vigil/Vigil")
            return [str(path) for path in vigil_object.Get(
                "org.vigil.Vigil", "Documents", dbus_interface="org.freedesktop.DBus.Properties")]

        def eventually(condition, what):
            deadline = time.monotonic() + 20
            while not condition():
                assert time.monotonic() < deadline, what
                time.sleep(0.1)

        watched = os.path.join(top, "watched")
        os.mkdir(watched)
        first_doc, second_doc = os.path.join(top, "first.vigil"), os.path.join(top, "second.vigil")
        assert run("--save", first_doc, "--folder", watched, "--start-when-opened").returncode == 0
        assert run("--save", second_doc, "--folder", watched).returncode == 0

        first = subprocess.Popen([vigil, first_doc], env=environment, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        processes.append(first)
        eventually(lambda: bus.name_has_owner("org.vigil.Vigil"), "the first Vigil never took its name")
        eventually(lambda: documents() == [first_doc], "the first document never opened")

        again = run(first_doc)
        assert again.returncode == 0, again
        time.sleep(0.5)
        assert documents() == [first_doc], documents()  # brought forward, not opened twice

        other = run("second.vigil")  # relative to the second Vigil's own folder
        assert other.returncode == 0, other
        eventually(lambda: documents() == [first_doc, second_doc], documents())
        assert first.poll() is None

        headless = subprocess.Popen([vigil, "--headless", first_doc], env=environment,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        processes.append(headless)
        time.sleep(1)
        headless.terminate()
        output, errors = headless.communicate(timeout=10)
        assert f"is already being watched by another Vigil (process {first.pid})" in errors, errors
        assert "Started watching" in output, output
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
print("ok")
