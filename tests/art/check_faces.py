#!/usr/bin/env python3
"""Keeps faces out of the story text's way.

A picture that draws a face marks it (class="face" on the face or on the figure that carries
it) and declares on its root the panel it keeps for the page text, data-text-panel="x y w h" in
its own points. Each such picture is drawn again with its marked faces alone: no face may put
ink inside the panel. Which pages lie in which panel is checked with the engine's own text
layout (tests/sdl/test_story_panels.cpp).

    check_faces.py --art DIR
"""
import argparse
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_text_edges import number, read_pam, svg_files, local  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
SCALE = 2
ALPHA = 40


def is_face(el):
    return "face" in el.get("class", "").split()


def faces_only(root):
    """Drops everything but the marked faces and what they need (their groups, definitions)."""
    def keep(el):
        if is_face(el):
            return True
        kept = False
        for child in list(el):
            if local(child.tag) == "defs":
                continue
            if keep(child):
                kept = True
            else:
                el.remove(child)
        return kept
    keep(root)


def face_ink_in_panel(path):
    """None when the picture marks no face; else the panel and the face ink found inside it."""
    ET.register_namespace("", SVG[1:-1])
    ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")
    tree = ET.parse(path)
    root = tree.getroot()
    if not any(is_face(e) for e in root.iter()):
        return None
    panel = root.get("data-text-panel")
    if panel is None:
        return ("no data-text-panel", None)
    px, py, pw, ph = [float(v) for v in re.split(r"[ ,]+", panel.strip())]
    w, h = number(root.get("width")), number(root.get("height"))
    faces_only(root)
    png = subprocess.run(["rsvg-convert", "-w", str(round(w * SCALE)), "-h", str(round(h * SCALE)),
                          "-f", "png"], input=ET.tostring(root), capture_output=True,
                         check=True).stdout
    pam = subprocess.run(["pngtopam", "-alphapam"], input=png, capture_output=True,
                         check=True).stdout
    iw, ih, depth, px_data = read_pam(pam)
    alpha = px_data[depth - 1::depth]
    x0, x1 = max(0, int(px * SCALE)), min(iw, int((px + pw) * SCALE))
    y0, y1 = max(0, int(py * SCALE)), min(ih, int((py + ph) * SCALE))
    ink = [y for y in range(y0, y1) if x1 > x0 and max(alpha[y * iw + x0:y * iw + x1]) >= ALPHA]
    if ink:
        return (panel, (ink[-1] + 1) / SCALE)
    return (panel, None)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True)
    a = ap.parse_args()
    problems, checked = [], 0
    for f in svg_files(a.art):
        found = face_ink_in_panel(f)
        if found is None:
            continue
        checked += 1
        panel, low = found
        if low is None and panel == "no data-text-panel":
            problems.append("%s: draws a face but keeps no text panel (data-text-panel)" % f)
        elif low is not None:
            problems.append("%s: a face reaches into its text panel %s, down to y %.1f"
                            % (f, panel, low))
    for p in problems:
        print(p)
    print("%d pictures with faces checked, %d problems" % (checked, len(problems)))
    return 1 if problems or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
