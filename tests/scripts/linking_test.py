#!/usr/bin/env python3
"""The rooms' link on a throw-away tree built with the project's own cmake/Vorpane.cmake: a
call that the rows allow links, and a call across the table fails to link even when the
caller declares the function by hand (no include for the layering check to see)."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))

# One room a case: the crossing rooms must fail, every other room must link.
TABLE = '''cmake_minimum_required(VERSION 3.25)
project(Salas CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
include(cmake/Vorpane.cmake)
vorpane_folder(base base "Qt6::Core")
vorpane_folder(meio meio "base")
vorpane_folder(topo topo "meio")
vorpane_folder(sobe sobe "Qt6::Core")
vorpane_folder(lado lado "base")
vorpane_folder(propria propria "base")
vorpane_folder(abaixo abaixo "meio")
'''

FILES = {
    'base/Base.cpp': 'int base_valor() { return 1; }\n',
    'meio/Meio.cpp': 'int base_valor();\nint meio_valor() { return base_valor() + 1; }\n',
    'meio/forms/Tela.cpp': 'int meio_valor();\nint meio_tela() { return meio_valor(); }\n',
    # A room reaches the rooms of its row's rooms, and its forms reach the forms below.
    'topo/Topo.cpp': 'int base_valor();\nint meio_valor();\nint topo_valor() { return base_valor() + meio_valor(); }\n',
    'topo/forms/TopoTela.cpp': 'int meio_tela();\nint topo_valor();\nint topo_tela() { return meio_tela() + topo_valor(); }\n',
    # The crossings, each through a hand-typed declaration.
    'sobe/Sobe.cpp': 'int meio_valor();\nint sobe_valor() { return meio_valor(); }\n',
    'lado/Lado.cpp': 'int meio_valor();\nint lado_valor() { return meio_valor(); }\n',
    'propria/Propria.cpp': 'int propria_tela();\nint propria_valor() { return propria_tela(); }\n',
    'propria/forms/PropriaTela.cpp': 'int propria_tela() { return 2; }\n',
    'abaixo/Abaixo.cpp': 'int meio_tela();\nint abaixo_valor() { return meio_tela(); }\n',
}

LINKS = ['base', 'meio', 'meio_forms', 'topo', 'topo_forms']
CROSSINGS = {
    'sobe': 'meio_valor',       # a lower room calls a higher one (core calling data/sql)
    'lado': 'meio_valor',       # a room calls a sibling its row does not name
    'propria': 'propria_tela',  # a logic room calls its own forms
    'abaixo': 'meio_tela',      # a logic room calls the forms of a room it may use
}


class Linking(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tree = tempfile.mkdtemp(prefix='vorpane-salas.')
        os.makedirs(os.path.join(cls.tree, 'cmake'))
        for f in ('Vorpane.cmake', 'pch.cpp'):
            shutil.copy(os.path.join(ROOT, 'cmake', f), os.path.join(cls.tree, 'cmake', f))
        with open(os.path.join(cls.tree, 'CMakeLists.txt'), 'w') as f:
            f.write(TABLE)
        for path, text in FILES.items():
            os.makedirs(os.path.dirname(os.path.join(cls.tree, path)), exist_ok=True)
            with open(os.path.join(cls.tree, path), 'w') as f:
                f.write(text)
        build = os.path.join(cls.tree, 'build')
        subprocess.run(['cmake', '-S', cls.tree, '-B', build, '-G', 'Ninja'], check=True,
                       capture_output=True)
        r = subprocess.run(['ninja', '-C', build, '-k', '0'], capture_output=True, text=True)
        cls.output = r.stdout + r.stderr
        cls.salas = os.path.join(build, 'salas')

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tree, ignore_errors=True)

    def built(self, room):
        return os.path.exists(os.path.join(self.salas, f'libvorpane_{room}.so'))

    def test_calls_the_rows_allow_link(self):
        for room in LINKS:
            with self.subTest(room):
                self.assertTrue(self.built(room), self.output)

    def test_a_call_across_the_table_fails_to_link(self):
        for room, function in CROSSINGS.items():
            with self.subTest(room):
                self.assertFalse(self.built(room), self.output)
                failed = re.search(rf'^FAILED: salas/libvorpane_{room}\.so.*?(?=^FAILED|^\[|^ninja:)',
                                   self.output, re.M | re.S)
                self.assertIsNotNone(failed, self.output)
                self.assertIn(f'undefined reference to `{function}()', failed.group(0))


if __name__ == '__main__':
    unittest.main()
