#!/usr/bin/env python3
"""Checks that every #include under src/ points down the layers.

The engine knows nothing of the game, the backends or the program; the game knows nothing of
the backends or the program; a backend knows nothing of the game or the program. Inside a
layer some folders are kept apart too: the frame names no room, scene or story (rooms reach it
through its registry), a room names no navigation scene, and the headless backend knows
nothing of SDL. An include is resolved as the compiler would (a quoted one beside the file
first, then from src/), so a relative path or angle brackets cannot slip past. Library headers
that belong to one place (SDL, fontconfig, SQLite) are kept to it. Prints one line per fault
and exits with 1 when there is any.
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
# folder -> the folders of its own layer it may not include
KEPT_APART = {
    "game/frame": ("game/rooms", "game/scenes", "game/story"),
    "game/rooms": ("game/scenes",),
    "platform/headless": ("platform/sdl",),
}
# library headers (by the first part of their path) and the folders that may use them
LIBRARIES = {
    "SDL2": ("platform/sdl",),
    "fontconfig": ("platform/sdl",),
    "sqlite3.h": ("game",),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def place_of(src, path):
    """The path below src/ with / between its parts."""
    return os.path.relpath(os.path.normpath(path), src).replace(os.sep, "/")


def layer_of(src, path):
    first = place_of(src, path).split("/")[0]
    return first if first in ALLOWED else None


def within(place, folder):
    return place == folder or place.startswith(folder + "/")


def apart(here, there):
    """The folder of `here` that may not include `there`, if there is one."""
    for folder, others in KEPT_APART.items():
        if within(here, folder) and any(within(there, o) for o in others):
            return folder
    return None


def library_of(name):
    first = name.split("/")[0]
    if first.startswith("SDL"):
        return "SDL2"
    return first if first in LIBRARIES else None


def target_of(src, path, quoted, name):
    """The project file an include names, or None for a library header."""
    beside = os.path.join(os.path.dirname(path), name)
    if quoted and os.path.exists(beside):
        return beside
    from_src = os.path.join(src, name)
    if quoted or os.path.exists(from_src):
        return from_src
    return None


def faults_in(src, path):
    here = layer_of(src, path)
    place = place_of(src, path)
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.readlines()
    for n, text in enumerate(lines, 1):
        m = INCLUDE.match(text)
        if not m:
            continue
        quoted, name = m.group(1) == '"', m.group(2)
        where = "%s:%d" % (os.path.relpath(path, os.path.dirname(src)), n)
        target = target_of(src, path, quoted, name)
        if target is not None:
            there = layer_of(src, target)
            folder = apart(place, place_of(src, target))
            if there is None:
                yield "%s: %s is outside the layers" % (where, name)
            elif there not in ALLOWED[here]:
                yield "%s: the %s layer includes %s from the %s layer" % (where, here, name, there)
            elif folder:
                yield "%s: %s/ includes %s" % (where, folder, name)
        else:
            lib = library_of(name)
            if lib and not any(within(place, f) for f in LIBRARIES[lib]):
                if any(within(f, here) for f in LIBRARIES[lib]):
                    yield "%s: %s/ includes %s" % (where, os.path.dirname(place), name)
                else:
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
