"""The settings of our own from the command line: --save stores --contents,
--quiet and --notify only when set and --show prints them; a headless watch with
--contents names an edit inside a file that count and date miss, and --notify
without a notification service says so on standard error while the watch goes on."""
import json
import os
import signal
import subprocess
import sys
import tempfile

from e2e_support import read_until

vigil = sys.argv[1]


def run(*arguments):
    return subprocess.run([vigil, *arguments], capture_output=True, text=True, timeout=20)


with tempfile.TemporaryDirectory() as top:
    folder = os.path.join(top, "watched")
    os.mkdir(folder)
    document = os.path.join(top, "own.vigil")
    assert run("--save", document, "--folder", folder, "--contents", "--quiet", "2.5",
               "--notify").returncode == 0
    settings = json.loads(run("--show", document).stdout)
    assert (settings["contents"], settings["quiet"], settings["notify"]) == (1, "2.5", 1), settings
    assert run("--save", document, "--no-contents", "--quiet", "0", "--no-notify").returncode == 0
    settings = json.loads(run("--show", document).stdout)
    assert len(settings) == 15 and "contents" not in settings and "quiet" not in settings, settings

    with open(os.path.join(folder, "notes.txt"), "w") as notes:
        notes.write("one")
    environment = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(top, "no-bus"))
    process = subprocess.Popen(
        [vigil, "--headless", "--folder", folder, "--interval", "1", "--unit", "seconds",
         "--contents", "--notify"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=environment)
    try:
        read_until(process, "Started watching")
        with open(os.path.join(folder, "notes.txt"), "a") as notes:
            notes.write(" and two")
        lines = read_until(process, "Modified: notes.txt")
        # The watch goes on after the notification failed.
        with open(os.path.join(folder, "more.txt"), "w") as more:
            more.write("three")
        lines += read_until(process, "Added: more.txt")
        process.send_signal(signal.SIGTERM)
        output, errors = process.communicate(timeout=10)
    finally:
        if process.poll() is None:
            process.kill()
    assert process.returncode == 0, (process.returncode, errors)
    assert f"Change in {folder}: its modification date changed; Modified: notes.txt." in "".join(lines) \
        or f"Change in {folder}: Modified: notes.txt." in "".join(lines), lines
    failures = [line for line in errors.splitlines() if "notification could not be shown" in line]
    assert len(failures) == 2, errors
    assert "There is no session message bus" in failures[0], failures
print("ok")
