#!/usr/bin/env python3
"""Checks the rendered art against art/manifest.json.

Every manifest picture must be rendered with the right format and exactly its size (twice its
display size, sprite sheets too: the window shows them all at twice the canvas), its SVG source
must be drawn at the display size, and every source (drawn or generated from a template) must
be listed in the manifest.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "art"))
import artlib  # noqa: E402


def check(art, gen, resources, assets):
    failures = []
    manifest = artlib.load_manifest(art)
    strings = artlib.load_strings(assets)
    generated = {rel for rel, _, _ in artlib.expand_variants(art, strings)}
    drawn = set(artlib.drawn_sources(art))
    wanted = {artlib.svg_name(p, manifest): p for p in manifest}

    for rel in sorted((drawn | generated) - set(wanted)):
        failures.append("source %s is not in the manifest" % rel)
    for rel in sorted(drawn & generated):
        failures.append("%s is both drawn and generated" % rel)
    for name in sorted(artlib.template_names(art)):
        if not os.path.exists(os.path.join(art, "templates", name)):
            failures.append("template %s is missing" % name)

    for path, entry in sorted(manifest.items()):
        rel = artlib.svg_name(path, manifest)
        if rel not in drawn and rel not in generated:
            failures.append("%s has no source (%s)" % (path, rel))
            continue
        want = artlib.expected_render(entry)
        if list(entry["render"]) != want:
            failures.append("%s: manifest render %s, display %s gives %s"
                            % (path, entry["render"], entry["display"], want))
        kind = "jpg" if path.endswith(".jpg") else "png"
        # A sheet is encoded by its name's ending like any picture.
        if entry["kind"] != "sheet" and (entry["kind"] == "jpg") != (kind == "jpg"):
            failures.append("%s: kind %s does not match its name" % (path, entry["kind"]))
        src = os.path.join(gen if rel in generated else art, rel)
        sw, sh = artlib.svg_size(src)
        dw, dh = entry["display"]
        if sw is None or abs(sw - dw) > 0.01 or abs(sh - dh) > 0.01:
            failures.append("%s: source drawn at %sx%s, display size is %sx%s" % (rel, sw, sh, dw, dh))
        out = os.path.join(resources, path)
        if not os.path.exists(out):
            failures.append("%s was not rendered" % path)
            continue
        info = artlib.image_info(out)
        if info is None or info[0] != kind:
            failures.append("%s is not a real %s file" % (path, kind.upper()))
            continue
        if [info[1], info[2]] != want:
            failures.append("%s is %dx%d, expected %dx%d" % (path, info[1], info[2], want[0], want[1]))
        big = artlib.close_up(path, entry)
        if big:
            big_out = os.path.join(resources, big[0])
            big_info = artlib.image_info(big_out) if os.path.exists(big_out) else None
            if big_info is None or [big_info[1], big_info[2]] != big[1]:
                failures.append("%s: its close-up %s is missing or not %dx%d"
                                % (path, big[0], big[1][0], big[1][1]))
        # The renderer writes 8-bit RGBA, or RGB where a picture has no transparent pixel.
        if kind == "png" and (info[3]["depth"] != 8 or info[3]["color_type"] not in (2, 6)):
            failures.append("%s is not an 8-bit RGB(A) PNG" % path)
    return len(manifest), failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True)
    ap.add_argument("--gen", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--assets")
    a = ap.parse_args()
    total, failures = check(a.art, a.gen, a.resources, a.assets)
    for f in failures:
        print("FAIL: " + f)
    # A picture passes when no failure names it; failures about unlisted sources count on their own.
    listed = artlib.load_manifest(a.art)
    names = set(listed) | {artlib.svg_name(p, listed) for p in listed}
    bad_pictures = {f.split(" ", 1)[0].rstrip(":") for f in failures} & names
    loose = [f for f in failures if f.split(" ", 1)[0].rstrip(":") not in names]
    print("%d passed, %d failed" % (total - len(bad_pictures), len(bad_pictures) + len(loose)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
