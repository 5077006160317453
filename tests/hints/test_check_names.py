#!/usr/bin/env python3
"""The shipped hint pages name rooms, items and buttons as the game does, and the
name checker catches each way a name can drift."""

import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_names  # noqa: E402

SOURCE_DIR = os.environ.get("OSTREL_SOURCE_DIR",
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

EN = {"Cancel": "Cancel", "stage_name_10": "Fireplace Room", "stage_name_5": "Storeroom",
      "item_8": "A small lantern. Its flame is small but steady."}
JA = {"Cancel": "キャンセル", "stage_name_10": "暖炉の部屋", "stage_name_5": "倉庫",
      "item_8": "小さなランタン。"}
for key, stage in check_names.KEY_ROOMS.items():
    EN.setdefault("stage_name_%d" % stage, "Hall %d" % stage)
    JA.setdefault("stage_name_%d" % stage, "広間%d" % stage)
    EN["key_%d" % key] = "The %s key." % EN["stage_name_%d" % stage]
    JA["key_%d" % key] = "%sの鍵。" % JA["stage_name_%d" % stage]

PAGE = ('<!DOCTYPE html>\n<html lang="%s">\n<head><title>%s</title></head>\n<body>\n'
        '<h1>%s</h1>\n<p>%s</p>\n</body>\n</html>\n')
EN_BODY = ('Light the <span class="item" data-item="8">small lantern</span> in the '
           '<span class="room" data-stage="10">Fireplace Room</span>; answer '
           '<span class="label" data-key="Cancel">Cancel</span>.')
JA_BODY = ('<span class="room" data-stage="5">倉庫</span>で<span class="item" data-item="8">ランタン</span>を使い、'
           '「<span class="label" data-key="Cancel">キャンセル</span>」を選びます。')


class NameChecker(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="names-")
        os.makedirs(os.path.join(self.root, "assets"))
        self.tables = {"en": dict(EN), "ja": dict(JA)}
        self.pages = {"en": EN_BODY, "ja": JA_BODY}
        self.titles = {"en": "Fireplace Room", "ja": "暖炉の部屋"}
        self.headings = {lang: '<span class="room" data-stage="10">%s</span>' % t for lang, t in self.titles.items()}

    def tearDown(self):
        shutil.rmtree(self.root)

    def run_check(self, fix=False):
        for lang, name in check_names.TABLES.items():
            with open(os.path.join(self.root, "assets", name), "w", encoding="utf-8") as f:
                json.dump(self.tables[lang], f, ensure_ascii=False)
            page = os.path.join(self.root, "assets", "hintHTML", lang, "rooms", "room10.html")
            os.makedirs(os.path.dirname(page), exist_ok=True)
            if not os.path.exists(page) or not fix:
                with open(page, "w", encoding="utf-8") as f:
                    f.write(PAGE % (lang, self.titles[lang], self.headings[lang], self.pages[lang]))
        return check_names.check(self.root, fix)

    def test_good_pages_pass(self):
        self.assertEqual(self.run_check(), [])

    def test_each_drift_is_reported(self):
        cases = [
            ("room renamed in the table", "en", lambda: self.tables["en"].update(stage_name_10="Hearth Room"),
             "room 10 is called 'Fireplace Room', the map says 'Hearth Room'"),
            ("room without its mark", "en", lambda: self.pages.update(en=EN_BODY + " Then the Storeroom."),
             "'Storeroom' named without its room mark"),
            ("old room name", "en", lambda: self.pages.update(en=EN_BODY + " Then the curtain room."),
             "'curtain room' is not a room name of the map"),
            ("invented room name", "en", lambda: self.pages.update(en=EN_BODY + " Then the gallery room."),
             "'gallery room' looks like a room name"),
            ("old Japanese room name", "ja", lambda: self.pages.update(ja=JA_BODY + "台所へ。"),
             "'台所' is not a room name of the map"),
            ("English button in Japanese", "ja", lambda: self.pages.update(ja=JA_BODY + "「Cancel」を押す。"),
             "the button 'Cancel' is called 'キャンセル'"),
            ("label out of date", "ja", lambda: self.tables["ja"].update(Cancel="やめる"),
             "label 'Cancel' reads 'キャンセル', the game says 'やめる'"),
            ("item the game does not call so", "en", lambda: self.pages.update(
                en=EN_BODY.replace(">small lantern<", ">lighter<")),
             "item 8 is called 'lighter'"),
            ("key text names another room", "en", lambda: self.tables["en"].update(key_1="The warehouse key."),
             "key_1: 'The warehouse key.' does not name 'Storeroom'"),
            ("heading without the room", "en", lambda: self.headings.update(en="The fireplace"),
             "the heading does not carry the room's name"),
        ]
        for name, _lang, mutate, expected in cases:
            with self.subTest(name):
                self.tearDown()  # each case starts from a fresh tree; the last goes with the test
                self.setUp()
                mutate()
                errors = self.run_check()
                self.assertTrue(any(expected in e for e in errors),
                                "expected %r in:\n%s" % (expected, "\n".join(errors)))

    def test_fix_refills_marks_from_the_tables(self):
        self.run_check()
        self.tables["en"]["stage_name_10"] = "Hearth Room"
        self.tables["ja"]["Cancel"] = "やめる"
        self.assertEqual(self.run_check(fix=True), [])
        with open(os.path.join(self.root, "assets", "hintHTML", "en", "rooms", "room10.html"), encoding="utf-8") as f:
            self.assertIn('data-stage="10">Hearth Room</span>', f.read())


class ShippedPages(unittest.TestCase):
    def test_shipped_pages_use_the_games_names(self):
        errors = check_names.check(SOURCE_DIR)
        self.assertEqual(errors, [], "\n" + "\n".join(errors))


if __name__ == "__main__":
    unittest.main()
