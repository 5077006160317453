#!/usr/bin/env python3
"""Renders the SVG sources under art/ into the game's resource folder.

Text variants are first written from their templates into the generation folder (only when
their content changed, so that they stay up to date). Every picture of the manifest is then
rendered with rsvg-convert at its manifest size, as PNG, or as JPEG through pngtopnm and cjpeg
when its name ends in .jpg. Only stale outputs are rendered; any failure stops the build.
"""
import argparse
import multiprocessing
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib  # noqa: E402


def write_if_changed(path, text):
    data = text.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def is_stale(src, out, size):
    try:
        if os.path.getmtime(out) < os.path.getmtime(src):
            return True
        info = artlib.image_info(out)
    except OSError:
        return True
    return info is None or [info[1], info[2]] != size


def render_one(job):
    src, out, size, kind = job
    os.makedirs(os.path.dirname(out), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(out), prefix=".render-")
    os.close(fd)
    w, h = str(size[0]), str(size[1])
    try:
        if kind == "jpg":
            # JPEG has no alpha: render on black, then encode for real.
            rsvg = subprocess.run(["rsvg-convert", "-w", w, "-h", h, "-b", "#000000", "-f", "png", src],
                                  capture_output=True)
            if rsvg.returncode != 0:
                return src, rsvg.stderr.decode(errors="replace") or "rsvg-convert failed"
            pnm = subprocess.run(["pngtopnm"], input=rsvg.stdout, capture_output=True)
            if pnm.returncode != 0:
                return src, pnm.stderr.decode(errors="replace") or "pngtopnm failed"
            enc = subprocess.run(["cjpeg", "-quality", "90", "-optimize", "-outfile", tmp],
                                 input=pnm.stdout, capture_output=True)
            if enc.returncode != 0:
                return src, enc.stderr.decode(errors="replace") or "cjpeg failed"
        else:
            r = subprocess.run(["rsvg-convert", "-w", w, "-h", h, "-f", "png", "-o", tmp, src],
                               capture_output=True)
            if r.returncode != 0:
                return src, r.stderr.decode(errors="replace") or "rsvg-convert failed"
        info = artlib.image_info(tmp)
        if info is None or [info[1], info[2]] != size:
            return src, "rendered %s, expected %dx%d" % (info and info[1:3], size[0], size[1])
        os.replace(tmp, out)
        return None
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True, help="the art/ folder of the sources")
    ap.add_argument("--assets", help="the assets/ folder holding the string files")
    ap.add_argument("--gen", required=True, help="where the text variants' SVGs are written")
    ap.add_argument("--out", required=True, help="the resource folder to render into")
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    args = ap.parse_args()

    try:
        manifest = artlib.load_manifest(args.art)
    except (OSError, ValueError) as e:
        artlib.fail("cannot read the manifest: %s" % e)

    strings = artlib.load_strings(args.assets)
    generated = {}
    fallbacks = []
    for rel, text, notes in artlib.expand_variants(args.art, strings):
        path = os.path.join(args.gen, rel)
        if write_if_changed(path, text):
            fallbacks += notes
        generated[rel] = path
    if fallbacks:
        print("art: %d texts not in the string files, drawn from their art fallbacks (first: %s)"
              % (len(fallbacks), fallbacks[0]))

    drawn = {rel: os.path.join(args.art, rel) for rel in artlib.drawn_sources(args.art)}
    both = set(drawn) & set(generated)
    if both:
        artlib.fail("drawn and generated at once: " + ", ".join(sorted(both)))
    sources = dict(drawn, **generated)

    wanted = {artlib.svg_name(p, manifest) for p in manifest}
    unlisted = sorted(set(sources) - wanted)
    if unlisted:
        artlib.fail("sources missing from art/manifest.json: " + ", ".join(unlisted))
    jobs = []
    for path, entry in sorted(manifest.items()):
        src = sources.get(artlib.svg_name(path, manifest))
        if src is None:
            artlib.fail("no source for %s (expected %s)" % (path, artlib.svg_name(path, manifest)))
        size = artlib.expected_render(entry)
        if list(entry["render"]) != size:
            artlib.fail("%s: manifest render size %s, expected %s" % (path, entry["render"], size))
        out = os.path.join(args.out, path)
        if is_stale(src, out, size):
            jobs.append((src, out, size, "jpg" if path.endswith(".jpg") else "png"))

    if not jobs:
        return 0
    print("art: rendering %d of %d pictures" % (len(jobs), len(manifest)))
    with multiprocessing.Pool(max(1, args.jobs)) as pool:
        errors = [e for e in pool.imap_unordered(render_one, jobs) if e]
    for src, msg in errors:
        print("art: FAILED %s\n%s" % (src, msg.strip()), file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
