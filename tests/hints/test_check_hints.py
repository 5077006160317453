#!/usr/bin/env python3
"""The shipped hint pages pass the checker, and the checker catches each kind of fault."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_hints  # noqa: E402

SOURCE_DIR = os.environ.get("OSTREL_SOURCE_DIR",
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
HINT_ROOT = os.path.join(SOURCE_DIR, "assets", "hintHTML")

HEAD = ('<!DOCTYPE html>\n<html lang="%s">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        '<title>t</title>\n<link rel="stylesheet" href="../style.css">\n</head>\n<body>\n')
TAIL = "</body>\n</html>\n"
INDEX_BODY = '<ol><li><a href="../rooms/room01.html">Room 1</a></li><li><a href="../rooms/contents.html">All</a></li></ol>\n'
CONTENTS_BODY = '<ol><li><a href="room01.html">Room 1</a></li></ol>\n'
ROOM_BODY = ('<nav><a href="contents.html">Contents</a> <a href="#p1">Top</a></nav>\n'
             '<h2 id="p1">1. Ropes</h2>\n'
             '<details><summary>Nudge</summary>\n<p>Look.</p>\n</details>\n'
             '<details><summary>Solution</summary>\n<p>3, 1, 2, 4.</p>\n</details>\n')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def make_tree(root):
    for lang in ("en", "ja"):
        base = os.path.join(root, lang)
        write(os.path.join(base, "style.css"), "body { color: #fff; }\n")
        for d in ("Android", "iOS"):
            write(os.path.join(base, d, "index.html"), HEAD % lang + INDEX_BODY + TAIL)
        write(os.path.join(base, "rooms", "contents.html"), HEAD % lang + CONTENTS_BODY + TAIL)
        write(os.path.join(base, "rooms", "room01.html"), HEAD % lang + ROOM_BODY + TAIL)


def append_bytes(path, data):
    with open(path, "ab") as f:
        f.write(data)


def edit(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert old in text, (path, old)
    write(path, text.replace(old, new, 1))


EN_ROOM = "en/rooms/room01.html"
EN_ANDROID = "en/Android/index.html"

# (name, mutation of the good tree, text expected in one of the reported faults)
FAULTS = [
    ("script element", lambda r: edit(os.path.join(r, EN_ROOM), "<h2", "<script>alert(1)</script><h2"),
     "<script> is not allowed"),
    ("event attribute", lambda r: edit(os.path.join(r, EN_ROOM), "<summary>Nudge", '<summary onclick="x()">Nudge'),
     "event attribute onclick="),
    ("https link", lambda r: edit(os.path.join(r, EN_ROOM), 'href="contents.html"', 'href="https://example.com/"'),
     "absolute address 'https://example.com/'"),
    ("root-relative link", lambda r: edit(os.path.join(r, EN_ROOM), 'href="contents.html"', 'href="/rooms/contents.html"'),
     "absolute address"),
    ("other scheme", lambda r: edit(os.path.join(r, EN_ROOM), 'href="contents.html"', 'href="javascript:void(0)"'),
     "absolute address"),
    ("protocol-relative stylesheet", lambda r: edit(os.path.join(r, EN_ROOM), 'href="../style.css"', 'href="//fonts.example/x.css"'),
     "absolute address"),
    ("external font in css", lambda r: write(os.path.join(r, "en", "style.css"),
                                             "@import url('https://fonts.example/f.css');\n"),
     "style.css: absolute address"),
    ("missing css file", lambda r: os.remove(os.path.join(r, "ja", "style.css")),
     "'../style.css' does not resolve to a file"),
    ("broken link", lambda r: edit(os.path.join(r, EN_ANDROID), "room01.html", "room1.html"),
     "'../rooms/room1.html' does not resolve to a file"),
    ("link out of the tree", lambda r: edit(os.path.join(r, EN_ROOM), 'href="contents.html"', 'href="../../../etc/passwd"'),
     "leads out of the hint folder"),
    ("missing fragment", lambda r: edit(os.path.join(r, EN_ROOM), 'href="#p1"', 'href="#p2"'),
     "'#p2' names no id"),
    ("room not on the index", lambda r: write(os.path.join(r, "en", "rooms", "room02.html"),
                                              HEAD % "en" + ROOM_BODY + TAIL),
     "en/rooms/room02.html: not linked from en/Android/index.html"),
    ("missing iOS index", lambda r: os.remove(os.path.join(r, "ja", "iOS", "index.html")),
     "ja/iOS/index.html: missing"),
    ("summary outside details", lambda r: edit(os.path.join(r, EN_ROOM), "<h2", "<summary>loose</summary><h2"),
     "<summary> outside <details>"),
    ("details without summary", lambda r: edit(os.path.join(r, EN_ROOM), "<summary>Nudge</summary>", ""),
     "holds 0 <summary> elements"),
    ("two summaries", lambda r: edit(os.path.join(r, EN_ROOM), "<summary>Nudge</summary>",
                                     "<summary>Nudge</summary><summary>Again</summary>"),
     "holds 2 <summary> elements"),
    ("unclosed details", lambda r: edit(os.path.join(r, EN_ROOM), "<p>3, 1, 2, 4.</p>\n</details>", "<p>3, 1, 2, 4.</p>\n"),
     "</body> closes <details>"),
    ("stray end tag", lambda r: edit(os.path.join(r, EN_ROOM), "<h2", "</section><h2"),
     "</section> closes <body>"),
    ("wrong lang", lambda r: edit(os.path.join(r, "ja", "rooms", "room01.html"), 'lang="ja"', 'lang="en"'),
     "<html lang> is 'en', expected 'ja'"),
    ("no viewport", lambda r: edit(os.path.join(r, EN_ROOM), '<meta name="viewport"', '<meta name="x"'),
     "no viewport meta tag"),
    ("not utf-8", lambda r: append_bytes(os.path.join(r, "ja", "rooms", "room01.html"), b"\x83\x8c"),
     "not UTF-8"),
    ("page missing in one language", lambda r: [write(os.path.join(r, "en", "rooms", "room02.html"),
                                                      HEAD % "en" + ROOM_BODY + TAIL),
                                                edit(os.path.join(r, EN_ANDROID), "</ol>", '<li><a href="../rooms/room02.html">2</a></li></ol>')],
     "ja/rooms/room02.html: missing (present in en)"),
    ("hint dropped in translation", lambda r: edit(os.path.join(r, "ja", "rooms", "room01.html"),
                                                   "<details><summary>Solution</summary>\n<p>3, 1, 2, 4.</p>\n</details>\n", ""),
     "rooms/room01.html: 2 hints in en, 1 in ja"),
    ("meta refresh away", lambda r: edit(os.path.join(r, EN_ANDROID), "<title>",
                                         '<meta http-equiv="refresh" content="0; url=http://example.com/"><title>'),
     "absolute address 'http://example.com/'"),
]


class ShippedPages(unittest.TestCase):
    def test_shipped_hint_pages_pass(self):
        errors = check_hints.check_tree(HINT_ROOT)
        self.assertEqual(errors, [], "\n" + "\n".join(errors))

    def test_entry_pages_agree(self):
        # The game opens one or the other by platform; both must offer the same rooms.
        for lang in check_hints.LANGS:
            with open(os.path.join(HINT_ROOT, lang, "Android", "index.html"), "rb") as a, \
                 open(os.path.join(HINT_ROOT, lang, "iOS", "index.html"), "rb") as b:
                self.assertEqual(a.read(), b.read(), lang)


class CheckerCatchesFaults(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="hints-")
        make_tree(self.root)

    def tearDown(self):
        shutil.rmtree(self.root)

    def test_good_tree_passes(self):
        self.assertEqual(check_hints.check_tree(self.root), [])

    def test_each_fault_is_reported(self):
        for name, mutate, expected in FAULTS:
            with self.subTest(name):
                shutil.rmtree(self.root)
                make_tree(self.root)
                mutate(self.root)
                errors = check_hints.check_tree(self.root)
                self.assertTrue(any(expected in e for e in errors),
                                "expected %r in:\n%s" % (expected, "\n".join(errors)))


if __name__ == "__main__":
    unittest.main()
