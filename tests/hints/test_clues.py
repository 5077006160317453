#!/usr/bin/env python3
"""Every puzzle's answer can be read in the game before the puzzle.

For each entry of clues.PUZZLES: the answer is still the one the room's code
(or the room's own test) spells; every clue source exists, is shown by the
game, and shows the answer -- a line or page in both languages, the words of a
picture, or, for a drawn clue, the picture's shapes read back.
"""

import json
import math
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clues  # noqa: E402
from check_names import load_tables  # noqa: E402

SOURCE_DIR = os.environ.get("OSTREL_SOURCE_DIR",
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SVG = "{http://www.w3.org/2000/svg}"


def read(rel):
    with open(os.path.join(SOURCE_DIR, rel), encoding="utf-8") as f:
        return f.read()


def in_order(text, parts):
    """The index just past the last part when all parts occur in this order, else None."""
    at = 0
    for p in parts:
        i = text.find(p, at)
        if i < 0:
            return None
        at = i + len(p)
    return at


def svg_root(rel):
    return ET.fromstring(read(rel))


def svg_words(root):
    return " | ".join("".join(t.itertext()).strip() for t in root.iter(SVG + "text"))


def numbers(s):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", s)]


def triangles(root):
    """The corners of every three-cornered polygon or closed path."""
    out = []
    for el in root.iter():
        if el.tag == SVG + "polygon":
            v = numbers(el.get("points", ""))
        elif el.tag == SVG + "path" and re.fullmatch(r"\s*M[-\d.\s,]+L[-\d.\s,]+L[-\d.\s,]+Z\s*", el.get("d", "")):
            v = numbers(el.get("d"))
        else:
            continue
        if len(v) == 6:
            out.append([(v[0], v[1]), (v[2], v[3]), (v[4], v[5])])
    return out


def reading_order(items, key):
    """Sorts (x, y, value) items into rows from the top, each row left to right."""
    items = sorted(items, key=lambda it: it[1])
    rows, out = [], []
    for it in items:
        if rows and abs(rows[-1][-1][1] - it[1]) < 8:
            rows[-1].append(it)
        else:
            rows.append([it])
    for r in rows:
        out.extend(v[2] for v in sorted(r, key=lambda it: it[0]))
    return key(out)


def read_arrow_heads(root):
    """Arrow heads with a base along an axis, as letters R L U D in reading order."""
    heads = []
    for tri in triangles(root):
        for i in range(3):
            a, b, tip = tri[i], tri[(i + 1) % 3], tri[(i + 2) % 3]
            if abs(a[0] - b[0]) < 0.01 or abs(a[1] - b[1]) < 0.01:
                mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
                dx, dy = tip[0] - mx, tip[1] - my
                d = ("R" if dx > 0 else "L") if abs(dx) > abs(dy) else ("D" if dy > 0 else "U")
                heads.append((mx, my, d))
                break
    return reading_order(heads, "".join)


def read_triangle_corners(root):
    """For each downward triangle, the corner its dot marks: 1 upper left, 2 upper right, 3 bottom."""
    dots = [(float(c.get("cx")), float(c.get("cy"))) for c in root.iter(SVG + "circle")
            if c.get("r") and float(c.get("r")) < 5]
    marks = []
    for tri in triangles(root):
        top = sorted(sorted(tri, key=lambda p: p[1])[:2])
        bottom = max(tri, key=lambda p: p[1])
        if not top[0][1] == top[1][1] < bottom[1]:
            continue
        cx, cy = sum(p[0] for p in tri) / 3, sum(p[1] for p in tri) / 3
        inside = [d for d in dots if abs(d[0] - cx) < 12 and abs(d[1] - cy) < 12]
        if len(inside) != 1:
            return "triangle at (%.0f, %.0f) holds %d dots" % (cx, cy, len(inside))
        corners = [top[0], top[1], bottom]
        near = min(range(3), key=lambda k: math.dist(corners[k], inside[0]))
        marks.append((cx, cy, near + 1))
    return reading_order(marks, list)


def read_clock(root):
    """(hour, minute) from the two hands, with a check that minute ticks ring the face."""
    lines = [l for l in root.iter(SVG + "line") if l.get("stroke") == "#2b1d14"]
    hands = [l for l in lines if l.get("stroke-linecap") == "round"]
    ticks = [l for l in lines if l.get("stroke-linecap") != "round"]
    if len(hands) != 2 or len(ticks) != 60:
        return "%d hands and %d ticks" % (len(hands), len(ticks))
    cx, cy = float(hands[0].get("x1")), float(hands[0].get("y1"))

    def polar(x, y):
        return math.hypot(x - cx, y - cy), math.degrees(math.atan2(x - cx, cy - y)) % 360

    tick_in = min(min(polar(float(t.get("x1")), float(t.get("y1")))[0],
                      polar(float(t.get("x2")), float(t.get("y2")))[0]) for t in ticks)
    minute, hour = sorted(hands, key=lambda l: float(l.get("stroke-width")))
    m_len, m_ang = polar(float(minute.get("x2")), float(minute.get("y2")))
    _h_len, h_ang = polar(float(hour.get("x2")), float(hour.get("y2")))
    if m_len < tick_in:
        return "the minute hand stops short of the ticks"
    return (int(h_ang // 30) or 12, round(m_ang / 6) % 60)


def panel_fill(name):
    """The face colour of a cell of the lights-out panel: panel_1 lit, panel_2 off."""
    root = svg_root("art/stage3/img/object/%s.svg" % name)
    return [r.get("fill") for r in root.iter(SVG + "rect") if r.get("rx")][0]


def read_lit_cells(root):
    """The cells of a drawn 4 x 4 panel (small squares in rows) that are coloured as the panel's lit
    cells, numbered row by row; every other cell must be coloured as an off cell."""
    lit, off = panel_fill("panel_1"), panel_fill("panel_2")
    squares = [(float(r.get("x")), float(r.get("y")), r.get("fill")) for r in root.iter(SVG + "rect")
               if r.get("width") == r.get("height") and r.get("width") and float(r.get("width")) < 12]
    if len(squares) != 16:
        return "%d small squares, not 16" % len(squares)
    xs, ys = sorted({x for x, _y, _f in squares}), sorted({y for _x, y, _f in squares})
    if len(xs) != 4 or len(ys) != 4:
        return "the squares stand in %d columns and %d rows" % (len(xs), len(ys))
    cells = []
    for x, y, fill in squares:
        if fill not in (lit, off):
            return "a cell coloured %s, neither lit nor off" % fill
        if fill == lit:
            cells.append(4 * ys.index(y) + xs.index(x) + 1)
    return sorted(cells)


def read_dots_and_digit(root):
    return (len(list(root.iter(SVG + "circle"))), svg_words(root))


READERS = {
    "arrow_heads": read_arrow_heads,
    "triangle_corners": read_triangle_corners,
    "clock_time": read_clock,
    "dots_and_digit": read_dots_and_digit,
    "lit_cells": read_lit_cells,
}


class PuzzleClues(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tables = load_tables(SOURCE_DIR)
        src = []
        for dirpath, _d, files in os.walk(os.path.join(SOURCE_DIR, "src", "game")):
            src.extend(read(os.path.relpath(os.path.join(dirpath, f), SOURCE_DIR))
                       for f in files if f.endswith((".cpp", ".h")))
        cls.game_source = "\n".join(src)
        cls.manifest = {e["path"] for e in json.loads(read("art/manifest.json"))["pictures"]}

    def shown_by_game(self, art):
        """A picture the game draws: its resource name is named in the game's code. Room
        backgrounds are named by view and number ("stage5/img/bg/bg_4_1.jpg"), so for them the
        manifest entry and a room that builds backgrounds stand in."""
        rel = art[len("art/"):-len(".svg")]
        if re.fullmatch(r"stage(\d+)/img/bg/bg_[\d_]+", rel):
            stage = rel.split("/")[0]
            listed = any(p.startswith(rel + ".") for p in self.manifest)
            return listed and ('"%s/' % stage in self.game_source or "stage%s" % stage[5:] in self.game_source)
        if re.fullmatch(r"img/item/item_\d+", rel):  # every item is drawn from its number
            return '"img/item/item_"' in self.game_source
        name = os.path.basename(art)[:-len(".svg")]
        stem = re.sub(r"_(en|ja)$", "", os.path.splitext(name)[0])  # a picture per language
        return any(n in self.game_source for n in (stem + ".png", stem + ".jpg", '"' + stem, stem + '"'))

    def key_used(self, key):
        # Keys are built as a stem plus a number ("word_stage16_1_" + n) as often as in full.
        stem = key
        while stem:
            if '"%s"' % stem in self.game_source or '"%s' % stem in self.game_source:
                return True
            cut = stem.rstrip("0123456789")
            stem = cut if cut != stem else ""
        return False

    def check_clue(self, clue):
        kind = clue[0]
        if kind == "text":
            _k, key, parts = clue
            self.assertTrue(self.key_used(key), "%s is never shown" % key)
            for lang, want in parts.items():
                text = self.tables[lang].get(key)
                self.assertIsNotNone(text, "%s: no %s" % (lang, key))
                self.assertIsNotNone(in_order(text, want), "%s %s = %r does not show %r" % (lang, key, text, want))
        elif kind == "svg":
            _k, art, want = clue
            self.assertTrue(self.shown_by_game(art), "%s is never shown" % art)
            words = svg_words(svg_root(art))
            self.assertIsNotNone(in_order(words, want), "%s reads %r, not %r" % (art, words, want))
        elif kind == "drawn":
            _k, art, reader, want = clue
            self.assertTrue(self.shown_by_game(art), "%s is never shown" % art)
            got = READERS[reader](svg_root(art))
            if reader == "dots_and_digit":
                self.assertEqual(got[0], want[0], "%s: %d dots" % (art, got[0]))
                self.assertEqual(got[1], want[1], art)
            else:
                self.assertEqual(got, want, "%s is read as %r" % (art, got))
        elif kind == "code-text":
            _k, path, want = clue
            self.assertTrue(want in read(path), "%r is not in %s" % (want, path))
        else:
            self.fail("unknown clue kind %r" % kind)

    def test_every_answer_is_shown_where_the_list_says(self):
        for p in clues.PUZZLES:
            with self.subTest(p["puzzle"]):
                path, literal = p["code"]
                self.assertTrue(literal in read(path),
                                "%s: the answer %r is no longer in %s" % (p["puzzle"], p["answer"], path))
                self.assertTrue(p["clues"] and p["where"])
                for clue in p["clues"]:
                    self.check_clue(clue)


class Readers(unittest.TestCase):
    """The picture readers see what a player sees, and no more."""

    @staticmethod
    def svg(body):
        return ET.fromstring('<svg xmlns="http://www.w3.org/2000/svg">%s</svg>' % body)

    def test_arrow_heads_read_in_rows(self):
        root = self.svg('<polygon points="30,10 21,5 21,15"/><polygon points="40,10 49,5 49,15"/>'
                        '<path d="M10 40 L5 31 L15 31 Z"/><path d="M60 31 L55 40 L65 40 Z"/>')
        self.assertEqual(read_arrow_heads(root), "RLDU")

    def test_a_dot_on_a_shared_corner_is_refused(self):
        ok = self.svg('<polygon points="0,0 30,0 15,26"/><circle cx="4" cy="3" r="3"/>'
                      '<polygon points="40,0 70,0 55,26"/><circle cx="55" cy="20" r="3"/>')
        self.assertEqual(read_triangle_corners(ok), [1, 3])
        both = self.svg('<polygon points="0,0 30,0 15,26"/><circle cx="12" cy="6" r="3"/><circle cx="18" cy="6" r="3"/>')
        self.assertIn("holds 2 dots", read_triangle_corners(both))

    def test_a_card_shows_lit_cells_only_in_the_panels_lit_colour(self):
        def card(fills):
            return self.svg("".join('<rect x="%d" y="%d" width="7" height="7" fill="%s"/>'
                                    % (8 * (k % 4), 8 * (k // 4), f) for k, f in enumerate(fills)))
        lit, off = panel_fill("panel_1"), panel_fill("panel_2")
        self.assertEqual(read_lit_cells(card([off, lit] + [off] * 13 + [lit])), [2, 16])
        # Cells inked dark on paper are not lit ones: a player would try to turn them off.
        self.assertIn("neither lit nor off", read_lit_cells(card(["#2b1d14"] * 2 + [off] * 14)))
        self.assertIn("not 16", read_lit_cells(card([off] * 15)))

    def test_clock_needs_minute_ticks_and_a_long_minute_hand(self):
        ticks = "".join('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#2b1d14"/>' % (
            50 + 40 * math.sin(math.radians(6 * m)), 50 - 40 * math.cos(math.radians(6 * m)),
            50 + 45 * math.sin(math.radians(6 * m)), 50 - 45 * math.cos(math.radians(6 * m))) for m in range(60))
        hand = '<line x1="50" y1="50" x2="%.1f" y2="%.1f" stroke="#2b1d14" stroke-width="%s" stroke-linecap="round"/>'
        hour = hand % (50 + 25 * math.sin(math.radians(304.5)), 50 - 25 * math.cos(math.radians(304.5)), "6")
        long_min = hand % (50 + 43 * math.sin(math.radians(54)), 50 - 43 * math.cos(math.radians(54)), "3")
        short_min = hand % (50 + 30 * math.sin(math.radians(54)), 50 - 30 * math.cos(math.radians(54)), "3")
        self.assertEqual(read_clock(self.svg(ticks + hour + long_min)), (10, 9))
        self.assertIn("short", read_clock(self.svg(ticks + hour + short_min)))
        self.assertIn("ticks", read_clock(self.svg(hour + long_min)))


if __name__ == "__main__":
    unittest.main()
