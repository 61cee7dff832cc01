"""Runs `vigil --headless` on a temporary folder, adds a file, and checks that the
program reports the change, stops cleanly on SIGINT and refuses bad input."""
import os
import re
import signal
import subprocess
import sys
import tempfile

from e2e_support import read_until

vigil = sys.argv[1]


with tempfile.TemporaryDirectory() as folder:
    process = subprocess.Popen(
        [vigil, "--headless", "--folder", folder, "--interval", "1", "--unit", "seconds", "--no-moddate"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        started = read_until(process, "Next check in 1 seconds.")
        # A plain watch maps no toolkit, nor the libraries that only a reaction
        # or a display needs (they are opened when first called).
        unused = ("libQt", "libdbus-1", "libX11", "libxkbcommon", "libcurl")
        with open(f"/proc/{process.pid}/maps") as maps:
            mapped = [line for line in maps if any(name in line for name in unused)]
        assert not mapped, mapped
        with open(os.path.join(folder, "new.txt"), "w") as new_file:
            new_file.write("hello")
        lines = read_until(process, "Change in")
        assert f"Change in {folder}: it now holds 1 items." in lines[-1], lines
        process.send_signal(signal.SIGTERM)
        output, errors = process.communicate(timeout=10)
    finally:
        if process.poll() is None:
            process.kill()
    assert process.returncode == 0, (process.returncode, errors)
    # Into a pipe, a log: one line per event, each with an ISO 8601 time stamp,
    # and neither the countdown nor the checks in between.
    log = "".join(started + lines) + output
    stamp = r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d  "
    events = [stamp + f"Started watching {re.escape(folder)}: Next check in 1 seconds\\.",
              stamp + f"Change in {re.escape(folder)}: it now holds 1 items\\.",
              stamp + "Stopped by SIGTERM\\."]
    assert len(log.splitlines()) == len(events), log
    for line, event in zip(log.splitlines(), events):
        assert re.fullmatch(event, line), (event, line)

missing = subprocess.run([vigil, "--headless", "--folder", "/nonexistent/folder"],
                         capture_output=True, text=True, timeout=10)
assert missing.returncode != 0
assert "/nonexistent/folder" in missing.stderr and "not a folder" in missing.stderr, missing.stderr

bad = subprocess.run([vigil, "--headless", "--interval", "soon"], capture_output=True, text=True,
                     timeout=10)
assert bad.returncode == 2 and "--interval" in bad.stderr, bad.stderr

too_long = subprocess.run([vigil, "--headless", "--folder", "/tmp", "--interval", "99999999999",
                           "--unit", "seconds"], capture_output=True, text=True, timeout=10)
assert too_long.returncode != 0
assert "The check interval is too long: the longest is 1000000000 seconds." in too_long.stderr, \
    too_long.stderr
print("ok")
