#!/usr/bin/env python3
"""The layering check against small trees that break the rule in one way each."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering  # noqa: E402

DECLARED = '''platform/core:
platform/files: platform/core
lib/a: platform/files
lib/b: lib/a
app: lib/b
app/qt: app
'''


class LayeringCheck(unittest.TestCase):
    def check(self, files, declared=DECLARED):
        """Runs the check on a tree of the given files; answers (status, output)."""
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), 'w', encoding='utf-8') as out:
                    out.write(text)
            dependencies = os.path.join(root, 'dependencies.txt')
            with open(dependencies, 'w', encoding='utf-8') as out:
                out.write(declared)
            output = io.StringIO()
            with contextlib.redirect_stdout(output):
                status = check_layering.main(root, dependencies)
            return status, output.getvalue()

    TREE = {
        'platform/core/base.h': '',
        'platform/files/files.h': '#include "platform/core/base.h"\n',
        'lib/a/a.h': '#include "platform/files/files.h"\n',
        'lib/b/b.h': '#include "lib/a/a.h"\n#include "platform/core/base.h"\n',
        'app/doc.hpp': '#include "lib/b/b.h"\n',
        'app/qt/window.cpp': '#include <QWidget>\n#include "app/doc.hpp"\n',
        'tests/support/helper.hpp': '#include "app/doc.hpp"\n',
        'app/doc_test.cpp': '#include "tests/support/helper.hpp"\n#include "generated.inc"\n',
    }

    def test_a_tree_that_follows_the_rule_passes(self):
        status, output = self.check(self.TREE)
        self.assertEqual(status, 0, output)

    def test_each_break_is_named_with_its_file_and_line(self):
        cases = [
            ('platform/core/up.h', '\n#include "platform/files/files.h"\n',
             'platform/core/up.h:2:', 'below it'),
            ('lib/a/undeclared.h', '#include "lib/b/b.h"\n',
             'lib/a/undeclared.h:1:', 'does not build on lib/b'),
            ('lib/a/desktop.cpp', '#include "app/doc.hpp"\n',
             'lib/a/desktop.cpp:1:', 'lib/ includes only'),
            ('app/front.cpp', '#include "app/qt/window.cpp"\n',
             'app/front.cpp:1:', 'front ends'),
            ('app/toolkit.cpp', '#include <QString>\n',
             'app/toolkit.cpp:1:', 'only app/qt includes Qt'),
            ('lib/b/helper_user.cpp', '#include "tests/support/helper.hpp"\n',
             'lib/b/helper_user.cpp:1:', 'only tests and benchmarks'),
        ]
        for path, text, where, why in cases:
            with self.subTest(path=path):
                status, output = self.check({**self.TREE, path: text})
                self.assertEqual(status, 1, output)
                self.assertIn(where, output)
                self.assertIn(why, output)

    def test_a_circle_between_folders_fails(self):
        declared = DECLARED + 'lib/a: lib/b\n'
        status, output = self.check({**self.TREE, 'lib/a/back.h': '#include "lib/b/b.h"\n'},
                                    declared)
        self.assertEqual(status, 1, output)
        self.assertIn('circle', output)
        self.assertIn('lib/a/back.h:1', output)

    def test_a_folder_without_declarations_fails(self):
        status, output = self.check({**self.TREE, 'lib/c/c.h': '#include "lib/a/a.h"\n'})
        self.assertEqual(status, 1, output)
        self.assertIn('lib/c declares no dependencies', output)


if __name__ == '__main__':
    unittest.main()
