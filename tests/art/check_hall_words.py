#!/usr/bin/env python3
"""The hall's pictures are one for both languages: they write no word of either.

A floor is named by its number and "F" (1F, 2F, 3F), the compass by its letter N; every other
text in a picture of the hall, or of its stairs buttons, is a word only one language reads.

    check_hall_words.py --art DIR
"""
import argparse
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
ALLOWED = re.compile(r"[0-9]+F|N")


def words(path):
    root = ET.parse(path).getroot()
    return ["".join(t.itertext()).strip() for t in root.iter(SVG + "text")]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True)
    args = ap.parse_args()
    pictures = glob.glob(os.path.join(args.art, "img", "hall", "*.svg")) + \
        glob.glob(os.path.join(args.art, "img", "btn", "floorBtn_*.svg"))
    failures = ["%s writes %r" % (os.path.relpath(p, args.art), w)
                for p in sorted(pictures) for w in words(p) if w and not ALLOWED.fullmatch(w)]
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
