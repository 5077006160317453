#!/usr/bin/env python3
"""Renders the SVG sources under art/ into the game's resource folder.

Text variants are first written from their templates into the generation folder (only when
their content changed, so that they stay up to date). Every picture of the manifest is then
rendered with rsvg-convert at its manifest size, as PNG, or as JPEG through pngtopnm and cjpeg
when its name ends in .jpg. A picture is rendered again only when its stamp (a hash of this
pipeline's code, the encoder settings, the tools' versions, its source and its size) no longer
matches, or when its file is missing or of another size. Any failure stops the build.
"""
import argparse
import hashlib
import json
import multiprocessing
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artlib  # noqa: E402

# JPEG has no alpha: its pictures are rendered on this background, then encoded with these.
JPEG_BACKGROUND = "#000000"
CJPEG = ["-quality", "90", "-optimize"]
# the code a picture depends on: a change to any of these renders every picture again
SOURCES = ("render.py", "artlib.py")
# the renderers, whose versions go into the stamp
TOOLS = (["rsvg-convert", "--version"], ["cjpeg", "-version"])
STAMPS = "render-stamps.json"  # in the generation folder: resource path -> stamp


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


def pipeline_hash():
    """The code, the encoder settings and the tools' versions, which every stamp starts from."""
    h = hashlib.sha256()
    for f in SOURCES:
        with open(os.path.join(HERE, f), "rb") as fh:
            h.update(f.encode() + b"\0" + fh.read() + b"\0")
    versions = []
    for cmd in TOOLS:
        try:
            r = subprocess.run(cmd, capture_output=True, stdin=subprocess.DEVNULL, text=True)
            versions.append((r.stdout + r.stderr).strip())
        except OSError:
            versions.append("")  # not installed: the render itself reports it
    h.update(json.dumps([JPEG_BACKGROUND, CJPEG, versions]).encode())
    return h.hexdigest()


def stamp_of(digest, src, size, kind):
    h = hashlib.sha256(("%s %s %dx%d\0" % (digest, kind, size[0], size[1])).encode())
    with open(src, "rb") as f:
        h.update(f.read())
    return h.hexdigest()


def load_stamps(gen):
    try:
        with open(os.path.join(gen, STAMPS), encoding="utf-8") as f:
            stamps = json.load(f)
        return stamps if isinstance(stamps, dict) else {}
    except (OSError, ValueError):
        return {}


def save_stamps(gen, stamps):
    os.makedirs(gen, exist_ok=True)
    path = os.path.join(gen, STAMPS)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        json.dump(stamps, f, indent=0, sort_keys=True)
    os.replace(path + ".tmp", path)


def is_current(out, size, stamp, recorded):
    if recorded != stamp:
        return False
    try:
        info = artlib.image_info(out)
    except OSError:
        return False
    return info is not None and [info[1], info[2]] == size


def render_one(job):
    _, src, out, size, kind, _ = job
    os.makedirs(os.path.dirname(out), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(out), prefix=".render-")
    os.close(fd)
    w, h = str(size[0]), str(size[1])
    try:
        if kind == "jpg":
            # JPEG has no alpha: render on black, then encode for real.
            rsvg = subprocess.run(["rsvg-convert", "-w", w, "-h", h, "-b", JPEG_BACKGROUND, "-f", "png", src],
                                  capture_output=True)
            if rsvg.returncode != 0:
                return job, rsvg.stderr.decode(errors="replace") or "rsvg-convert failed"
            pnm = subprocess.run(["pngtopnm"], input=rsvg.stdout, capture_output=True)
            if pnm.returncode != 0:
                return job, pnm.stderr.decode(errors="replace") or "pngtopnm failed"
            enc = subprocess.run(["cjpeg", *CJPEG, "-outfile", tmp],
                                 input=pnm.stdout, capture_output=True)
            if enc.returncode != 0:
                return job, enc.stderr.decode(errors="replace") or "cjpeg failed"
        else:
            r = subprocess.run(["rsvg-convert", "-w", w, "-h", h, "-f", "png", "-o", tmp, src],
                               capture_output=True)
            if r.returncode != 0:
                return job, r.stderr.decode(errors="replace") or "rsvg-convert failed"
        info = artlib.image_info(tmp)
        if info is None or [info[1], info[2]] != size:
            return job, "rendered %s, expected %dx%d" % (info and info[1:3], size[0], size[1])
        os.replace(tmp, out)
        return job, None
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
    digest = pipeline_hash()
    recorded = load_stamps(args.gen)
    stamps = {}
    jobs = []
    for path, entry in sorted(manifest.items()):
        src = sources.get(artlib.svg_name(path, manifest))
        if src is None:
            artlib.fail("no source for %s (expected %s)" % (path, artlib.svg_name(path, manifest)))
        size = artlib.expected_render(entry)
        if list(entry["render"]) != size:
            artlib.fail("%s: manifest render size %s, expected %s" % (path, entry["render"], size))
        kind = "jpg" if path.endswith(".jpg") else "png"
        outputs = [(path, size)]
        try:
            big = artlib.close_up(path, entry)
        except ValueError as e:
            artlib.fail(str(e))
        if big:
            outputs.append(big)
        for rel, want in outputs:
            out = os.path.join(args.out, rel)
            stamp = stamp_of(digest, src, want, kind)
            if is_current(out, want, stamp, recorded.get(rel)):
                stamps[rel] = stamp
            else:
                jobs.append((rel, src, out, want, kind, stamp))

    if not jobs:
        if stamps != recorded:
            save_stamps(args.gen, stamps)  # pictures gone from the manifest
        return 0
    print("art: rendering %d of %d pictures" % (len(jobs), len(jobs) + len(stamps)))
    errors = []
    with multiprocessing.Pool(max(1, args.jobs)) as pool:
        for job, msg in pool.imap_unordered(render_one, jobs):
            if msg:
                errors.append((job[1], msg))
            else:
                stamps[job[0]] = job[5]
    save_stamps(args.gen, stamps)
    for src, msg in errors:
        print("art: FAILED %s\n%s" % (src, msg.strip()), file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
