#!/usr/bin/env python3
"""Checks every #include "..." of the source tree against the layering rule.

    check_layering.py SOURCE_DIR FOLDER_DEPENDENCIES

FOLDER_DEPENDENCIES is written by CMake: one line per folder that declares what
it builds on ("folder: dependency dependency..."), from vigil_component(DEPENDS)
and vigil_depends(). An include is allowed when it stays in its folder, or when
it reaches a folder that the including folder builds on (directly or through
the folders it declares) and the fixed order of the tree allows it:

  platform/core includes nothing of ours; other platform/ folders include only
  platform/ folders below them (core; memory and text; files; xdg; resources
  and events; desktop/archive; desktop; desktop/mail); lib/
  folders include platform/ (not the desktop services) and other lib/ folders;
  app/ includes lib/ and platform/; only app/ includes app/; only app/qt
  includes Qt; only tests and benchmarks include tests/ or bench/.

Tests (files named *_test.*, *_fuzz.*, and everything under tests/ and bench/)
may also include tests/support/; tests/ and bench/ may include anything but
each other's private files. Includes that name no file of the tree (generated
files, system headers) are not ours and are skipped. The folders, as the
includes of the product's own files link them, must not form a circle. Every problem is printed as
"file:line: ..." and the exit status is 1 when there is any.
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.c', '.cpp', '.h', '.hpp')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
QT_HEADER = re.compile(r'^Q[A-Za-z]+(/|$)|^Qt[A-Za-z]*/')

# The order of the platform's folders: a folder includes only lower ranks.
PLATFORM_RANKS = {
    'platform/core': 0,
    'platform/memory': 1, 'platform/text': 1,
    'platform/files': 2,
    'platform/xdg': 3,
    'platform/resources': 4, 'platform/events': 4,
    'platform/desktop/archive': 5,
    'platform/desktop': 6,
    'platform/desktop/mail': 7,
}
DESKTOP = 'platform/desktop'


def under(folder, top):
    return folder == top or folder.startswith(top + '/')


def is_test_file(path):
    name = os.path.basename(path)
    return (under(os.path.dirname(path), 'tests') or under(os.path.dirname(path), 'bench')
            or re.search(r'_(test|fuzz|bench)\.(c|cpp|h|hpp)$', name) is not None)


def read_dependencies(path):
    declared = {}
    with open(path, encoding='utf-8') as lines:
        for line in lines:
            if ':' not in line:
                continue
            folder, _, rest = line.partition(':')
            declared.setdefault(folder.strip(), set()).update(rest.split())
    return declared


def closure(declared, folder):
    """The folders a folder builds on, directly or through those it declares."""
    seen, stack = set(), list(declared.get(folder, ()))
    while stack:
        current = stack.pop()
        if current not in seen:
            seen.add(current)
            stack.extend(declared.get(current, ()))
    return seen


def structural_problem(source, target):
    """Why the fixed order of the tree forbids source to include target, or None."""
    if under(target, 'tests') or under(target, 'bench'):
        return 'only tests and benchmarks include tests/ and bench/'
    if under(source, 'platform'):
        if not under(target, 'platform'):
            return 'platform/ includes only platform/'
        rank_source, rank_target = PLATFORM_RANKS.get(source), PLATFORM_RANKS.get(target)
        if rank_source is None or rank_target is None:
            return 'a platform/ folder outside the known order (add it to PLATFORM_RANKS)'
        if rank_target >= rank_source:
            return 'a platform/ folder includes only platform/ folders below it'
        return None
    if under(source, 'lib'):
        if under(target, DESKTOP):
            return 'the library is built on the platform below the desktop services only'
        if not (under(target, 'platform') or under(target, 'lib')):
            return 'lib/ includes only platform/ and lib/'
        return None
    if under(source, 'app'):
        if under(target, 'app/qt') or under(target, 'app/headless'):
            if source == 'app':
                return 'app/ does not include its front ends'
        return None
    return None


def find_circle(edges):
    """A list of folders forming a circle in the graph, or None."""
    state, path = {}, []

    def visit(node):
        state[node] = 'open'
        path.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 'open':
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 'done'
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(source_dir, dependencies_file):
    declared = read_dependencies(dependencies_file)
    problems = []
    for folder, dependencies in sorted(declared.items()):
        for dependency in sorted(dependencies):
            if not os.path.isdir(os.path.join(source_dir, dependency)):
                problems.append(f'{folder}: declares "{dependency}", which is no folder')
            elif (why := structural_problem(folder, dependency)):
                problems.append(f'{folder}: declares "{dependency}": {why}')
    circle = find_circle(declared)
    if circle:
        problems.append('declared dependencies form a circle: ' + ' -> '.join(circle))

    edges, first_seen = {}, {}
    for root, folders, files in os.walk(source_dir):
        relative_root = os.path.relpath(root, source_dir)
        folders[:] = [f for f in folders if not f.startswith('.') and not f.startswith('build')
                      and f not in ('fuzz_corpus', 'out') and
                      not (relative_root == '.' and f in ('po', 'tools'))]
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.normpath(os.path.join(relative_root, name))
            folder = os.path.dirname(path)
            test = is_test_file(path)
            with open(os.path.join(source_dir, path), encoding='utf-8', errors='replace') as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, included = match.groups()
                    where = f'{path}:{number}: includes {kind}{included}{">" if kind == "<" else kind}'
                    if kind == '<':
                        if QT_HEADER.match(included) and not (under(folder, 'app/qt') or under(folder, 'bench')):
                            problems.append(f'{where}: only app/qt includes Qt')
                        continue
                    if os.path.isfile(os.path.join(source_dir, included)):
                        target_path = os.path.normpath(included)
                    elif os.path.isfile(os.path.join(source_dir, folder, included)):
                        target_path = os.path.normpath(os.path.join(folder, included))
                    else:
                        continue  # generated or not ours
                    target = os.path.dirname(target_path)
                    if target == folder:
                        continue
                    if not test:  # a test may include what it tests, and helpers that do
                        edges.setdefault(folder, set()).add(target)
                        first_seen.setdefault((folder, target), f'{path}:{number}')
                    in_tests = under(folder, 'tests') or under(folder, 'bench')
                    if under(target, 'tests') or under(target, 'bench'):
                        if not test:
                            why = 'only tests and benchmarks include tests/ and bench/'
                        elif not in_tests and not under(target, 'tests/support'):
                            why = 'tests beside the code include only tests/support/'
                        else:
                            why = None
                    elif in_tests:
                        why = None  # tests and benchmarks may use any part of the product
                    else:
                        why = structural_problem(folder, target)
                        if why is None and folder not in declared:
                            why = (f'{folder} declares no dependencies '
                                   '(vigil_component(DEPENDS ...) or vigil_depends(...))')
                        elif why is None and target not in closure(declared, folder):
                            why = f'{folder} does not build on {target} (add it to its DEPENDS)'
                    if why:
                        problems.append(f'{where}: {why}')

    circle = find_circle(edges)
    if circle:
        steps = [f'{a} -> {b} ({first_seen[(a, b)]})' for a, b in zip(circle, circle[1:])]
        problems.append('folders include each other in a circle: ' + ', '.join(steps))

    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} layering problem(s); the rule is in README.md, "Layout".')
        return 1
    print('every include follows the layering rule')
    return 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
