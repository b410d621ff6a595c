#!/usr/bin/env python3
"""Checks the rooms of the source tree against the table in CMakeLists.txt.

The table is the vorpane_folder(NAME DIR "DEPS") lines: a source of DIR may include its own
room, the rooms its row names and everything those rooms may use. Only sources under a forms/
folder may include Qt Widgets headers or another room's forms. A room that lists a room none of
its sources needs fails too, so the rows (and the links made from them) stay what is used. A
relative include that climbs out of its folder ("../x.h") and an include of app/, standins/,
tests/ or bench/ fail as well: the first hides a crossing from this check, the others are
no rooms of the program.

Usage: layering.py [TREE]   (default: the tree this script is in). Exits 1 naming file, line
and rule of every crossing.
"""
import os
import re
import sys

ROW = re.compile(r'^\s*vorpane_folder\(\s*(\w+)\s+(\S+)\s+"([^"]*)"\s*\)', re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
WIDGETS = ('QtWidgets/', 'QtPrintSupport/')
# Folders of the tree that are no room: the program's entry, stand-ins, tests and benchmarks
# use the rooms, never the other way.
NOT_ROOMS = ('app/', 'standins/', 'tests/', 'bench/')


def read_table(tree):
    with open(os.path.join(tree, 'CMakeLists.txt'), encoding='utf-8') as f:
        rows = ROW.findall(f.read())
    names = {name for name, _, _ in rows}
    table = {}
    for name, folder, deps in rows:
        table[name] = (folder, [d for d in deps.split(';') if d in names])
    return table


def closure(table, name):
    seen, todo = set(), list(table[name][1])
    while todo:
        d = todo.pop()
        if d not in seen:
            seen.add(d)
            todo.extend(table[d][1])
    return seen


def room_of(table, path):
    """(room, in_forms) of a tree-relative path; the longest folder wins."""
    best = None
    for name, (folder, _) in table.items():
        if path.startswith(folder + '/') and (best is None or len(folder) > len(table[best][0])):
            best = name
    if best is None:
        return None, False
    rest = path[len(table[best][0]) + 1:]
    return best, rest.startswith('forms/')


def check(tree):
    table = read_table(tree)
    failures, used = [], {name: set() for name in table}
    for name, (folder, deps) in sorted(table.items()):
        allowed = closure(table, name)
        base = os.path.join(tree, folder)
        for dirpath, dirnames, files in os.walk(base):
            dirnames[:] = [d for d in dirnames if room_of(table, os.path.relpath(os.path.join(dirpath, d), tree) + '/x')[0] == name]
            for fname in sorted(files):
                if not fname.endswith(('.h', '.cpp')):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, fname), tree)
                forms = room_of(table, rel)[1]
                with open(os.path.join(tree, rel), encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        close = '>' if m.group(1) == '<' else '"'
                        where = f'{rel}:{number}: #include {m.group(1)}{m.group(2)}{close}'
                        if m.group(1) == '<':
                            if not forms and m.group(2).startswith(WIDGETS):
                                failures.append(f'{where}: Qt Widgets header outside a forms/ folder')
                            continue
                        if '..' in m.group(2).split('/'):
                            failures.append(f'{where}: a relative include climbs out of its folder; name the file from the tree\'s root')
                            continue
                        if m.group(2).startswith(NOT_ROOMS):
                            failures.append(f'{where}: a room may not use {m.group(2).split("/")[0]}/')
                            continue
                        target, target_forms = room_of(table, m.group(2))
                        if target is None or target == name and (forms or not target_forms):
                            continue
                        if target != name and target not in allowed:
                            failures.append(f'{where}: {folder} may not use {table[target][0]} '
                                            f'(its row {name} in CMakeLists.txt allows {", ".join(sorted(allowed)) or "nothing"})')
                        elif target_forms and not forms:
                            failures.append(f'{where}: a logic source may not include a forms/ header')
                        else:
                            used[name].add(target)
    for name, (folder, deps) in sorted(table.items()):
        for d in deps:
            others = set()
            for o in deps:
                if o != d:
                    others |= {o} | closure(table, o)
            if not ({d} | closure(table, d)) - others & used[name]:
                failures.append(f'CMakeLists.txt: row {name} lists {d}, which the sources of {folder} do not use or reach through another room')
    return failures


def main():
    tree = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = check(tree)
    for f in failures:
        print(f)
    if failures:
        print(f'layering: {len(failures)} crossing(s)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
