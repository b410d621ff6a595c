#!/usr/bin/env python3
"""The layering check on throw-away trees: a clean tree passes, and each kind of crossing
fails naming the file, the line and the rule."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), '..', '..', 'scripts', 'layering.py')

TABLE = '''vorpane_folder(base base "Qt6::Core")
vorpane_folder(meio meio "base;${SOME_LIB}")
vorpane_folder(topo topo "meio")
'''

CLEAN = {
    'base/A.h': '#pragma once\n#include <QtCore/QString>\n',
    'meio/B.cpp': '#include "meio/B.h"\n#include "base/A.h"\n',
    'meio/B.h': '#pragma once\n',
    'meio/forms/F.cpp': '#include <QtWidgets/QDialog>\n#include "meio/B.h"\n',
    'topo/C.cpp': '#include "base/A.h"\n#include "meio/B.h"\n#include "outside/X.h"\n',
    'topo/forms/G.cpp': '#include "meio/forms/F.h"\n',
}


def run(files, table=TABLE):
    with tempfile.TemporaryDirectory() as tree:
        with open(os.path.join(tree, 'CMakeLists.txt'), 'w') as f:
            f.write(table)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
            with open(os.path.join(tree, path), 'w') as f:
                f.write(text)
        r = subprocess.run([sys.executable, SCRIPT, tree], capture_output=True, text=True)
        return r.returncode, r.stdout


class Layering(unittest.TestCase):
    def test_clean_tree_passes_with_transitive_use(self):
        self.assertEqual(run(CLEAN), (0, ''))

    def test_each_crossing_fails_naming_file_line_and_rule(self):
        cases = [
            ('upward include', {'base/A.cpp': '// x\n#include "meio/B.h"\n'},
             'base/A.cpp:2: #include "meio/B.h": base may not use meio'),
            ('widgets in a logic room', {'meio/D.cpp': '#include <QtWidgets/QWidget>\n'},
             'meio/D.cpp:1: #include <QtWidgets/QWidget>: Qt Widgets header outside a forms/ folder'),
            ('logic includes forms', {'topo/D.cpp': '#include "meio/forms/F.h"\n'},
             'topo/D.cpp:1: #include "meio/forms/F.h": a logic source may not include a forms/ header'),
            ('own forms from logic', {'meio/D.cpp': '#include "meio/forms/F.h"\n'},
             'meio/D.cpp:1: #include "meio/forms/F.h": a logic source may not include a forms/ header'),
            ('climbing relative include', {'base/A.cpp': '#include "../topo/C.h"\n'},
             'base/A.cpp:1: #include "../topo/C.h": a relative include climbs out of its folder'),
            ('climbing inside a path', {'meio/D.cpp': '#include "meio/../topo/C.h"\n'},
             'meio/D.cpp:1: #include "meio/../topo/C.h": a relative include climbs out of its folder'),
            ('stand-in header', {'topo/D.cpp': '#include "standins/simecf/Ecf.h"\n'},
             'topo/D.cpp:1: #include "standins/simecf/Ecf.h": a room may not use standins/'),
            ('test header', {'meio/D.cpp': '#include "tests/harness/X.h"\n'},
             'meio/D.cpp:1: #include "tests/harness/X.h": a room may not use tests/'),
        ]
        for name, extra, expected in cases:
            with self.subTest(name):
                code, out = run({**CLEAN, **extra})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_a_row_listing_a_room_nothing_uses_fails(self):
        table = TABLE.replace('vorpane_folder(topo topo "meio")', 'vorpane_folder(topo topo "meio;base")')
        files = {**CLEAN, 'topo/C.cpp': '#include "meio/B.h"\n'}
        code, out = run(files, table)
        self.assertEqual(code, 1)
        self.assertIn('row topo lists base, which the sources of topo do not use or reach through another room', out)


if __name__ == '__main__':
    unittest.main()
