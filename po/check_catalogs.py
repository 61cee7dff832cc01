"""Checks that every catalog translates every text the program shows.

Extracts the texts handed to the localizing calls from the sources (as
xgettext does, after turning C++ \\uXXXX escapes into the characters they
stand for, which this xgettext reads wrongly), then compares each catalog with
them: a text missing, untranslated or fuzzy in a catalog fails the check.

    check_catalogs.py SOURCE_ROOT CATALOG.po...
"""
import pathlib
import re
import subprocess
import sys
import tempfile

# Where the program's texts live, and the calls that take them.
SOURCE_FOLDERS = ["app", "platform/desktop"]
KEYWORDS = ["LocalizedText", "LocalizedString", "BuddyLabel", "AddCommand:2"]


def message_at(lines, index):
    """The msgid line of the template's entry that holds the given line."""
    while index > 0 and not lines[index].startswith("msgid "):
        index -= 1
    return lines[index]


def main():
    root = pathlib.Path(sys.argv[1])
    catalogs = sys.argv[2:]
    with tempfile.TemporaryDirectory() as work:
        copies = []
        for folder in SOURCE_FOLDERS:
            for source in sorted((root / folder).rglob("*.cpp")):
                if source.name.endswith("_test.cpp"):
                    continue
                text = source.read_text(encoding="utf-8")
                text = re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), text)
                copy = pathlib.Path(work) / source.relative_to(root)
                copy.parent.mkdir(parents=True, exist_ok=True)
                copy.write_text(text, encoding="utf-8")
                copies.append(str(copy))
        template = pathlib.Path(work) / "vigil.pot"
        command = ["xgettext", "--from-code=UTF-8", "--language=C++", "--keyword="]
        command += ["--keyword=" + keyword for keyword in KEYWORDS]
        command += ["--no-wrap", "-o", str(template)] + copies
        subprocess.run(command, check=True, env={"LC_ALL": "C.UTF-8"}, stderr=subprocess.DEVNULL)
        failed = False
        for catalog in catalogs:
            result = subprocess.run(["msgcmp", catalog, str(template)], capture_output=True, text=True)
            if result.returncode != 0:
                lines = template.read_text(encoding="utf-8").splitlines()
                missing = re.findall(r"vigil\.pot:(\d+): this message is used but not defined", result.stderr)
                texts = [message_at(lines, int(number) - 1) for number in missing] or [result.stderr]
                print(f"{catalog} lacks translations of:\n  " + "\n  ".join(texts))
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
