#!/usr/bin/env python3
"""Finds drawings that a button of the game lies on.

Where a scene lays a button over a picture, the picture draws nothing there but its plain
ground (the fills that cover the whole picture): whatever else it drew would be hidden, and
read wrongly around the button's edge. Each picture is rendered twice, whole and with its
ground alone, and the two must agree under every listed button.

    check_clear_under_buttons.py --art DIR
"""
import argparse
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_text_edges import local, number, read_pam  # noqa: E402

SCALE = 2
TOLERANCE = 6  # of 255, per channel: the encoder's rounding

# Picture, and the buttons laid over it: left, top, right, bottom in the picture's points.
BUTTONS = {
    # The game-over title button, 70 x 70 centred at (160, 360).
    "img/bg/game_over.svg": [(125, 325, 195, 395)],
}


def render(root, w, h):
    png = subprocess.run(["rsvg-convert", "-w", str(round(w * SCALE)), "-h", str(round(h * SCALE)),
                          "-f", "png"], input=ET.tostring(root), capture_output=True, check=True).stdout
    pam = subprocess.run(["pngtopam", "-alphapam"], input=png, capture_output=True, check=True).stdout
    return read_pam(pam)


def ground_only(root, w, h):
    """The picture's definitions and the fills that cover all of it, nothing else."""
    for child in list(root):
        name = local(child.tag)
        whole = name == "rect" and not child.get("x") and not child.get("y") and \
            not child.get("transform") and number(child.get("width", "0")) >= w and \
            number(child.get("height", "0")) >= h
        if name not in ("defs", "radialGradient", "linearGradient") and not whole:
            root.remove(child)
    return root


def hidden_drawings(path, boxes):
    """The boxes under which the picture draws more than its ground."""
    ET.register_namespace("", "http://www.w3.org/2000/svg")
    whole = ET.parse(path).getroot()
    w, h = number(whole.get("width")), number(whole.get("height"))
    pw, _ph, depth, a = render(whole, w, h)
    _, _, _, b = render(ground_only(ET.parse(path).getroot(), w, h), w, h)
    bad = []
    for box in boxes:
        x0, y0, x1, y1 = (round(v * SCALE) for v in box)
        worst = 0
        for y in range(y0, y1):
            row = (y * pw) * depth
            for i in range(row + x0 * depth, row + x1 * depth):
                worst = max(worst, abs(a[i] - b[i]))
        if worst > TOLERANCE:
            bad.append((box, worst))
    return bad


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True)
    args = ap.parse_args()
    failures = []
    for rel, boxes in sorted(BUTTONS.items()):
        for box, worst in hidden_drawings(os.path.join(args.art, rel), boxes):
            failures.append("%s draws under the button at %s (differs from its ground by %d)"
                            % (rel, box, worst))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
