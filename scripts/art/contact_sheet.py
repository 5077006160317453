#!/usr/bin/env python3
"""Lays rendered pictures side by side in one PNG, to look over a set at a glance.

    contact_sheet.py RESOURCES OUT.png [PATH-PREFIX ...]
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402

CELL, LABEL, COLS = 160, 14, 6


def main():
    res, out, prefixes = sys.argv[1], sys.argv[2], sys.argv[3:]
    files = []
    for root, _, names in os.walk(res):
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(root, n), res)
            if n.endswith((".png", ".jpg")) and (not prefixes or rel.startswith(tuple(prefixes))):
                files.append(rel)
    files.sort()
    rows = (len(files) + COLS - 1) // COLS
    w, h = COLS * CELL, rows * (CELL + LABEL)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             'width="%d" height="%d"><rect width="100%%" height="100%%" fill="#777"/>' % (w, h)]
    for i, rel in enumerate(files):
        x, y = (i % COLS) * CELL, (i // COLS) * (CELL + LABEL)
        info = artlib.image_info(os.path.join(res, rel))
        iw, ih = info[1], info[2]
        s = min((CELL - 6) / iw, (CELL - 6) / ih)
        parts.append('<image x="%.1f" y="%.1f" width="%.1f" height="%.1f" xlink:href="file://%s"/>'
                     % (x + (CELL - iw * s) / 2, y + (CELL - ih * s) / 2, iw * s, ih * s,
                        os.path.abspath(os.path.join(res, rel))))
        parts.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="9" fill="#fff">%s</text>'
                     % (x + 2, y + CELL + 10, os.path.basename(rel)))
    parts.append("</svg>")
    # librsvg loads only images that lie beside or below the SVG that names them.
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=res, delete=False) as f:
        f.write("".join(parts))
    subprocess.run(["rsvg-convert", "-o", out, f.name], check=True)
    os.remove(f.name)


if __name__ == "__main__":
    main()
