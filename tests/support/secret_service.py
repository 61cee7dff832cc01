"""A real Secret Service for tests: gnome-keyring-daemon (secrets only) on the
session bus that DBUS_SESSION_BUS_ADDRESS names, with its keyrings in a
folder of the test's own, unlocked with a password given on its standard
input as a login would.

    secret_service.py FOLDER

Prints "ready" once the daemon owns org.freedesktop.secrets; ends the daemon
when ended itself, and ends when the daemon does."""
import os
import signal
import subprocess
import sys
import time

import dbus

folder = sys.argv[1]
environment = dict(os.environ, HOME=folder, XDG_DATA_HOME=os.path.join(folder, "data"),
                   XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
daemon = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, env=environment)
daemon.stdin.write(b"keyring password")
daemon.stdin.close()
signal.signal(signal.SIGTERM, lambda *_: (daemon.terminate(), sys.exit(0)))

bus = dbus.SessionBus()
deadline = time.monotonic() + 20
while not bus.name_has_owner("org.freedesktop.secrets"):
    if daemon.poll() is not None or time.monotonic() > deadline:
        sys.exit("gnome-keyring-daemon did not come up")
    time.sleep(0.05)
print("ready", flush=True)
daemon.wait()
