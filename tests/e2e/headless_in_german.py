"""The program without a display speaks German when the user's language is
German: chosen with LANGUAGE (in any locale but C) and with the locale itself
(LC_ALL=de_DE.UTF-8). --help, an error on the command line and the lines of a
running watch's log all come from the German catalog."""
import os
import signal
import subprocess
import sys
import tempfile

from e2e_support import read_until

vigil = sys.argv[1]


def environment(**language):
    """The current environment with only the given language settings."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("LANGUAGE", "LANG") and not key.startswith("LC_")}
    env.update(language)
    return env


def run(env, *arguments):
    return subprocess.run([vigil, *arguments], capture_output=True, text=True, timeout=20, env=env)


by_language = environment(LANGUAGE="de", LC_ALL="C.UTF-8")
by_locale = environment(LC_ALL="de_DE.UTF-8")
available = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
assert "de_de.utf8" in available, "the locale de_DE.UTF-8 is missing (tools/install-deps makes it)"

for env in (by_language, by_locale):
    usage = run(env, "--help")
    assert usage.returncode == 0, usage
    for german in ("Aufruf: vigil [DATEI.vigil...]", "Ohne Bildschirm:", "Einstellungen:",
                   "--folder PFAD        der zu überwachende Ordner"):
        assert german in usage.stdout, (german, usage.stdout)
    assert "Settings:" not in usage.stdout, usage.stdout

    nothing = run(env, "--headless")
    assert nothing.returncode == 2, nothing
    assert nothing.stderr.startswith("vigil: nichts zu überwachen: geben Sie --folder PFAD"), nothing.stderr

    wrong = run(env, "--headless", "--interval", "soon")
    assert "--interval verlangt eine positive Zahl, nicht „soon“" in wrong.stderr, wrong.stderr

# In English without a language setting, as the other tests read it.
english = run(environment(LC_ALL="C.UTF-8"), "--help")
assert "usage: vigil [FILE.vigil...]" in english.stdout and "Settings:" in english.stdout, english.stdout

# A watch's log (standard output into a pipe) in German, from start to stop.
with tempfile.TemporaryDirectory() as folder:
    watch = subprocess.Popen([vigil, "--headless", "--folder", folder, "--interval", "1",
                              "--unit", "seconds", "--count"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=by_locale)
    try:
        read_until(watch, "Überwachung von " + folder + " begonnen:")
        open(os.path.join(folder, "new"), "w").close()
        read_until(watch, "Änderung in " + folder + ": er enthält jetzt 1 Objekte")
        watch.send_signal(signal.SIGTERM)
        read_until(watch, "Beendet durch SIGTERM.")
        assert watch.wait(timeout=20) == 0
    finally:
        watch.kill()
        watch.wait()
