#!/usr/bin/env python3
"""Checks that every #include under src/ points down the layers.

The engine knows nothing of the game, the backends or the program; the game knows nothing of
the backends or the program; a backend knows nothing of the game or the program. A quoted
include is resolved as the compiler would (beside the file first, then from src/), so a
relative path cannot slip past. Library headers that belong to one layer (SDL, SQLite) are
kept to that layer too. Prints one line per fault and exits with 1 when there is any.
"""
import argparse
import os
import re
import sys

# layer -> the project layers it may include
ALLOWED = {
    "engine": {"engine"},
    "game": {"engine", "game"},
    "platform": {"engine", "platform"},
    "app": {"engine", "game", "platform", "app"},
}
# library headers (by the first part of their path) and the layers that may use them
LIBRARIES = {
    "SDL2": {"platform"},
    "sqlite3.h": {"game"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(src, path):
    rel = os.path.relpath(os.path.normpath(path), src)
    first = rel.split(os.sep)[0]
    return first if first in ALLOWED else None


def library_of(name):
    first = name.split("/")[0]
    if first.startswith("SDL"):
        return "SDL2"
    return first if first in LIBRARIES else None


def faults_in(src, path):
    here = layer_of(src, path)
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.readlines()
    for n, text in enumerate(lines, 1):
        m = INCLUDE.match(text)
        if not m:
            continue
        quoted, name = m.group(1) == '"', m.group(2)
        where = "%s:%d" % (os.path.relpath(path, os.path.dirname(src)), n)
        if quoted:
            beside = os.path.join(os.path.dirname(path), name)
            target = beside if os.path.exists(beside) else os.path.join(src, name)
            there = layer_of(src, target)
            if there is None:
                yield "%s: %s is outside the layers" % (where, name)
            elif there not in ALLOWED[here]:
                yield "%s: the %s layer includes %s from the %s layer" % (where, here, name, there)
        else:
            lib = library_of(name)
            if lib and here not in LIBRARIES[lib]:
                yield "%s: the %s layer includes %s" % (where, here, name)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  "..", "src"), help="the src/ folder to check")
    args = ap.parse_args()
    src = os.path.normpath(args.src)
    faults = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp")):
                continue
            path = os.path.join(root, name)
            if layer_of(src, path) is None:
                faults.append("%s: not in a layer" % os.path.relpath(path, os.path.dirname(src)))
                continue
            faults.extend(faults_in(src, path))
    for f in faults:
        print("layers: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
