#!/usr/bin/env python3
"""Finds words cut off at the edge of a picture, and words too small to read.

Every SVG under --art and --gen (the sources and the pictures made from templates) that writes
text is drawn again with its text alone, on a canvas a quarter larger on every side; ink that
falls outside the picture's own box would be cut off in the real picture. textLength and
lengthAdjust are refused outright: the renderer ignores them, so a word fitted with them is not
fitted at all. A text with a letter or a digit in it must be drawn at the engine's readable
minimum or larger, in display points (sources are drawn at their display size); marks written
as characters (dots, arrows) are drawings, not words.

    check_text_edges.py --art DIR [--gen DIR]
"""
import argparse
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
# What text needs to be drawn where it is: its containers, definitions and the text itself.
KEEP = {"svg", "g", "defs", "text", "tspan", "textPath", "style", "a", "switch"}
MARGIN = 0.25  # of the picture's size, on each side
SCALE = 2      # drawn at twice the size, as the build does
ALPHA = 40     # ink darker than this (of 255) counts


def readable_minimum(src_dir):
    """The engine's smallest readable text size, so that the game and its pictures agree."""
    with open(os.path.join(src_dir, "src", "engine", "text_layout.h"), encoding="utf-8") as f:
        return float(re.search(r"kMinReadableSize\s*=\s*([0-9.]+)", f.read()).group(1))


def svg_files(root):
    for d, _, files in os.walk(root):
        for f in sorted(files):
            if f.endswith(".svg"):
                yield os.path.join(d, f)


def local(tag):
    return tag.split("}", 1)[-1]


def text_only(tree):
    """Removes every drawn element but text; drops clips and masks so the whole word shows."""
    def walk(el):
        for child in list(el):
            name = local(child.tag)
            if name == "defs":
                continue
            if name not in KEEP:
                el.remove(child)
                continue
            for attr in ("clip-path", "mask", "filter"):
                child.attrib.pop(attr, None)
            walk(child)
    walk(tree.getroot())


def number(v):
    return float(re.match(r"[-+0-9.eE]+", v).group(0))


def read_pam(data):
    """Width, height, depth and the raw samples of a PAM image."""
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    head = dict(line.split(" ", 1) for line in data[:end].decode().splitlines()[1:-1])
    return int(head["WIDTH"]), int(head["HEIGHT"]), int(head["DEPTH"]), data[end:]


def transform_scale(t):
    """How much a transform list enlarges lengths (the square root of its area factor)."""
    k = 1.0
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", t or ""):
        v = [float(x) for x in re.split(r"[ ,]+", args.strip()) if x]
        if name == "scale" and v:
            k *= (abs(v[0] * (v[1] if len(v) > 1 else v[0]))) ** 0.5
        elif name == "matrix" and len(v) >= 4:
            k *= abs(v[0] * v[3] - v[1] * v[2]) ** 0.5
    return k


def font_size(el):
    style = dict(kv.split(":", 1) for kv in el.get("style", "").split(";") if ":" in kv)
    v = style.get("font-size", el.get("font-size"))
    return number(v.strip()) if v and re.match(r"\s*[0-9.]", v) else None


def small_words(path, minimum):
    """The words of the picture drawn below `minimum` points, with their sizes."""
    root = ET.parse(path).getroot()
    w = number(root.get("width"))
    vb = root.get("viewBox")
    scale = w / float(re.split(r"[ ,]+", vb.strip())[2]) if vb else 1.0
    found = []

    def walk(el, size, k):
        k *= transform_scale(el.get("transform"))
        size = font_size(el) or size
        if local(el.tag) in ("text", "tspan", "textPath") and el.text and \
                any(c.isalnum() for c in el.text) and size * k < minimum - 1e-9:
            found.append((el.text.strip(), round(size * k, 2)))
        for child in el:
            walk(child, size, k)

    walk(root, 16.0, scale)  # 16: the renderer's size when none is given
    return found


def outside_ink(path):
    """Where the text of the picture runs past its box: a list of sides, empty when it fits."""
    ET.register_namespace("", SVG[1:-1])
    ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")
    tree = ET.parse(path)
    root = tree.getroot()
    if not any(local(e.tag) == "text" for e in root.iter()):
        return []
    w, h = number(root.get("width")), number(root.get("height"))
    vb = [float(v) for v in re.split(r"[ ,]+", root.get("viewBox", f"0 0 {w} {h}").strip())]
    text_only(tree)
    mx, my = vb[2] * MARGIN, vb[3] * MARGIN
    root.set("viewBox", f"{vb[0] - mx} {vb[1] - my} {vb[2] + 2 * mx} {vb[3] + 2 * my}")
    big_w, big_h = w * (1 + 2 * MARGIN), h * (1 + 2 * MARGIN)
    root.set("width", str(big_w))
    root.set("height", str(big_h))
    # Fed on stdin, not written beside the source, where the art check would see a stray file.
    png = subprocess.run(["rsvg-convert", "-w", str(round(big_w * SCALE)), "-h",
                          str(round(big_h * SCALE)), "-f", "png"],
                         input=ET.tostring(root), capture_output=True, check=True).stdout
    pam = subprocess.run(["pngtopam", "-alphapam"], input=png, capture_output=True, check=True).stdout
    pw, ph, depth, px = read_pam(pam)
    # The picture's own box inside the larger canvas, in pixels, with half a pixel to spare.
    x0, x1 = pw * MARGIN / (1 + 2 * MARGIN) - 0.5, pw * (1 + MARGIN) / (1 + 2 * MARGIN) + 0.5
    y0, y1 = ph * MARGIN / (1 + 2 * MARGIN) - 0.5, ph * (1 + MARGIN) / (1 + 2 * MARGIN) + 0.5
    alpha = px[depth - 1::depth]
    left, right = max(0, int(x0)), min(pw, int(x1 + 0.999))
    sides = set()
    for y in range(ph):
        row = alpha[y * pw:(y + 1) * pw]
        if max(row) < ALPHA:
            continue
        if y < y0:
            sides.add("top")
        elif y + 1 > y1:
            sides.add("bottom")
        if left > 0 and max(row[:left]) >= ALPHA:
            sides.add("left")
        if right < pw and max(row[right:]) >= ALPHA:
            sides.add("right")
    return sorted(sides)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True)
    ap.add_argument("--gen")
    a = ap.parse_args()
    minimum = readable_minimum(os.path.join(a.art, ".."))
    files = [f for f in svg_files(a.art) if "/templates/" not in f]
    if a.gen and os.path.isdir(a.gen):
        files += list(svg_files(a.gen))
    problems = []
    checked = 0
    for f in files:
        src = open(f, encoding="utf-8").read()
        if "textLength" in src or "lengthAdjust" in src:
            problems.append(f"{f}: textLength/lengthAdjust, which the renderer ignores")
        if "<text" not in src:
            continue
        checked += 1
        for word, size in small_words(f, minimum):
            problems.append(f"{f}: \"{word}\" at {size} points, below the readable {minimum}")
        sides = outside_ink(f)
        if sides:
            problems.append(f"{f}: text cut off at the {', '.join(sides)} edge")
    for tmpl in svg_files(os.path.join(a.art, "templates")):
        src = open(tmpl, encoding="utf-8").read()
        if "textLength" in src or "lengthAdjust" in src:
            problems.append(f"{tmpl}: textLength/lengthAdjust, which the renderer ignores")
    for p in problems:
        print(p)
    if checked == 0:
        print("no picture with text was found")
        return 1
    print(f"{checked} pictures with text checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
