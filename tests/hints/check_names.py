#!/usr/bin/env python3
"""Holds the names in the hint pages against the game's string tables.

The pages name rooms, items and buttons the way the game shows them, and they
mark each such name so that it has one source:

    <span class="room" data-stage="10">Fireplace Room</span>   text of "stage_name_10"
    <span class="label" data-key="Cancel">Cancel</span>        text of the key "Cancel"
    <span class="item" data-item="8">small lantern</span>      words found in "item_8"

A room named without its mark, or by a name the map does not use, is a fault.
The key ring's texts must name the room that each key opens by its map name.

Usage: check_names.py [--fix] <source folder>
  --fix rewrites the room and label marks from the string tables.
"""

import html
import json
import os
import re
import sys

LANGS = ("en", "ja")
TABLES = {"en": "strings.i18n", "ja": "strings_ja.i18n"}
# Key k opens this room in the hall.
KEY_ROOMS = {1: 5, 2: 3, 3: 7, 4: 9, 5: 11, 6: 15}

ROOM_SPAN = re.compile(r'<span class="room" data-stage="(\d+)">(.*?)</span>', re.S)
LABEL_SPAN = re.compile(r'<span class="label" data-key="([^"]+)">(.*?)</span>', re.S)
ITEM_SPAN = re.compile(r'<span class="item" data-item="(\d+)">(.*?)</span>', re.S)
TAG = re.compile(r"<[^>]+>")
ROOM_PAGE = re.compile(r"room(\d\d)\.html$")
H1 = re.compile(r"<h1>(.*?)</h1>", re.S)
# The entries of the room lists; the bars' Previous and Next links carry no name.
LINK = re.compile(r'<li><a href="(?:\.\./rooms/)?room(\d\d)\.html">(.*?)</a>', re.S)
HEAD = re.compile(r"<head>.*?</head>", re.S)

# Names the pages once used for rooms of the map; none of them is a room name.
STALE = {
    "en": ["bookshelves", "warehouse", "cabinet room", "curtain room", "start room"],
    "ja": ["最初の部屋", "本棚の部屋", "台所", "戸棚の部屋", "カーテンの部屋", "ナイフの部屋"],
}
# English "... room" phrases that are not names of a room.
PLAIN_ROOM = {"the", "this", "that", "a", "each", "every", "any", "other", "next", "same",
              "dark", "bright", "dim", "lit", "locked", "whole", "one", "its", "which",
              "another", "own", "new", "a dim", "entire"}
# Button labels that the Japanese game shows in Japanese; their English text has
# no place in a Japanese page.
BUTTON_KEYS = ("Cancel", "hint_cancel", "delete", "story_back", "story_cancel", "review_OK",
               "review_Cancel", "hint_simple", "hint_detail")
EN_ROOM = re.compile(r"\b([a-z]+(?:-[a-z]+)?) room\b", re.I)


def load_tables(source):
    tables = {}
    for lang, name in TABLES.items():
        with open(os.path.join(source, "assets", name), encoding="utf-8") as f:
            tables[lang] = json.load(f)
    return tables


def room_name(tables, lang, stage):
    return tables[lang].get("stage_name_%d" % stage)


def plain(fragment):
    return html.unescape(TAG.sub("", fragment)).strip()


def page_files(source):
    root = os.path.join(source, "assets", "hintHTML")
    for lang in LANGS:
        for dirpath, _dirs, files in os.walk(os.path.join(root, lang)):
            for name in sorted(files):
                if name.endswith(".html"):
                    full = os.path.join(dirpath, name)
                    yield lang, full, os.path.relpath(full, root)


def check_page(tables, lang, rel, text):
    errors = []
    table = tables[lang]
    text = HEAD.sub("", text)

    for m in ROOM_SPAN.finditer(text):
        stage, shown = int(m.group(1)), plain(m.group(2))
        want = room_name(tables, lang, stage)
        if want is None:
            errors.append("%s: room %d has no \"stage_name_%d\"" % (rel, stage, stage))
        elif shown != want:
            errors.append("%s: room %d is called %r, the map says %r" % (rel, stage, shown, want))
    for m in LABEL_SPAN.finditer(text):
        key, shown = m.group(1), plain(m.group(2))
        if key not in table:
            errors.append("%s: label key %r is not in the string table" % (rel, key))
        elif shown != table[key]:
            errors.append("%s: label %r reads %r, the game says %r" % (rel, key, shown, table[key]))
    for m in ITEM_SPAN.finditer(text):
        n, shown = int(m.group(1)), plain(m.group(2))
        desc = table.get("item_%d" % n)
        if desc is None:
            errors.append("%s: item %d has no \"item_%d\"" % (rel, n, n))
        elif shown.lower() not in desc.lower():
            errors.append("%s: item %d is called %r, which its text %r does not say" % (rel, n, shown, desc))

    # What is left once the marked names are taken out must name no room.
    rest = ITEM_SPAN.sub(" ", LABEL_SPAN.sub(" ", ROOM_SPAN.sub(" ", text)))
    rest_plain = html.unescape(TAG.sub(" ", rest))
    folded = rest_plain.lower() if lang == "en" else rest_plain
    for stage in range(1, 18):
        name = room_name(tables, lang, stage)
        if name and (name.lower() if lang == "en" else name) in folded:
            errors.append("%s: %r named without its room mark" % (rel, name))
    for stale in STALE[lang]:
        if stale in folded:
            errors.append("%s: %r is not a room name of the map" % (rel, stale))
    if lang != "en":
        for key in BUTTON_KEYS:
            english, own = tables["en"].get(key), table.get(key)
            if english and own and english != own and english in rest_plain:
                errors.append("%s: the button %r is called %r in this language" % (rel, english, own))
    if lang == "en":
        for m in EN_ROOM.finditer(rest_plain):
            if m.group(1).lower() not in PLAIN_ROOM:
                errors.append("%s: %r looks like a room name that is not the map's" % (rel, m.group(0)))

    # Each room page is headed by its room's name, and every link to it carries it.
    page = ROOM_PAGE.search(rel)
    if page:
        h1 = H1.search(text)
        marks = [int(s) for s, _ in ROOM_SPAN.findall(h1.group(1))] if h1 else []
        if marks != [int(page.group(1))]:
            errors.append("%s: the heading does not carry the room's name" % rel)
    for m in LINK.finditer(text):
        marks = [int(s) for s, _ in ROOM_SPAN.findall(m.group(2))]
        if marks != [int(m.group(1))]:
            errors.append("%s: the link to room%s.html does not carry that room's name" % (rel, m.group(1)))
    return errors


def check_keys(tables):
    errors = []
    for lang in LANGS:
        for key, stage in KEY_ROOMS.items():
            text = tables[lang].get("key_%d" % key, "")
            name = room_name(tables, lang, stage)
            if name is None or name not in text:
                errors.append("%s key_%d: %r does not name %r, the room it opens" % (lang, key, text, name))
    return errors


def fix_text(tables, lang, text):
    text = ROOM_SPAN.sub(lambda m: '<span class="room" data-stage="%s">%s</span>' % (
        m.group(1), html.escape(room_name(tables, lang, int(m.group(1))) or m.group(2), quote=False)), text)
    return LABEL_SPAN.sub(lambda m: '<span class="label" data-key="%s">%s</span>' % (
        m.group(1), html.escape(tables[lang].get(m.group(1), m.group(2)), quote=False)), text)


def check(source, fix=False):
    tables = load_tables(source)
    errors = []
    for lang, full, rel in page_files(source):
        with open(full, encoding="utf-8") as f:
            text = f.read()
        if fix:
            fixed = fix_text(tables, lang, text)
            if fixed != text:
                with open(full, "w", encoding="utf-8") as f:
                    f.write(fixed)
                text = fixed
        errors.extend(check_page(tables, lang, rel, text))
    return errors + check_keys(tables)


def main(argv):
    args = argv[1:]
    fix = "--fix" in args
    args = [a for a in args if a != "--fix"]
    if len(args) != 1:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    errors = check(args[0], fix)
    for e in errors:
        print(e)
    if errors:
        print("%d name fault(s)" % len(errors))
        return 1
    print("names OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
