#!/usr/bin/env python3
"""Finds words of one language drawn in a picture that both languages show.

A picture whose name carries no language (no "_en" or "_ja" in it, not made from a template per
language) is shown to every player alike, so what it writes must read in both: numerals, marks
and single letters (a compass N, L and R on a paper, "g" after a weight), or words in both
languages side by side. A Latin word of two or more letters alone, or Japanese alone, is a fault.
The hall's maps and stairs write no word of either language: a floor is its number and "F"
(1F, 2F, 3F), the compass its letter N.

    check_words.py --art DIR
"""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

LATIN_WORD = re.compile(r"[A-Za-z]{2,}")
JAPANESE = re.compile(r"[\u3040-\u30ff\u3400-\u9fff\uff66-\uff9f]")
PER_LANGUAGE = re.compile(r"_(en|ja)(_|\.|$)")
# Names, not words: the maker's logo, and the game-over title, which players of both languages
# read as the screen's name (as they do "How To").
NAMES = {"animationComapnyPattern001-portrait.svg", "img/font/game_over.svg"}
HALL = re.compile(r"img/(hall/[^/]*|btn/floorBtn_[^/]*)\.svg$")
HALL_TEXT = re.compile(r"[0-9]+F|N")


def texts(path):
    """Every text the picture writes."""
    root = ET.parse(path).getroot()
    return ["".join(el.itertext()).strip() for el in root.iter()
            if el.tag.split("}", 1)[-1] == "text"]


def words(path):
    return " ".join(texts(path))


def one_language(text):
    """The language a text is written in alone, or None when it reads in both."""
    latin, japanese = bool(LATIN_WORD.search(text)), bool(JAPANESE.search(text))
    if latin and not japanese:
        return "English"
    if japanese and not latin:
        return "Japanese"
    return None


def check(art):
    problems = []
    for d, _, files in os.walk(art):
        for f in sorted(files):
            path = os.path.join(d, f)
            rel = os.path.relpath(path, art)
            if not f.endswith(".svg") or rel.startswith("templates" + os.sep):
                continue
            if PER_LANGUAGE.search(f) or rel in NAMES:
                continue
            if HALL.search(rel.replace(os.sep, "/")):
                problems += ["%s writes %r, but the hall names floors by number" % (rel, t)
                             for t in texts(path) if t and not HALL_TEXT.fullmatch(t)]
                continue
            lang = one_language(words(path))
            if lang:
                problems.append("%s: writes %s only (\"%s\"), but both languages show it"
                                % (rel, lang, words(path).strip()))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True)
    a = ap.parse_args()
    problems = check(a.art)
    for p in problems:
        print(p)
    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
