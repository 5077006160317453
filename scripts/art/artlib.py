"""Shared pieces of the art pipeline: the manifest, the text variants and image headers.

Used by render.py (the build step) and by the art check in tests/art.
"""
import json
import os
import re
import struct
import sys
from xml.sax.saxutils import escape

LANGS = ("en", "ja")
FONTS = {
    "en": {"FONT": "DejaVu Serif", "FONT_SANS": "DejaVu Sans"},
    "ja": {"FONT": "Noto Serif CJK JP", "FONT_SANS": "Noto Sans CJK JP"},
}
KINDS = ("png", "jpg", "sheet")


def load_manifest(art_dir):
    with open(os.path.join(art_dir, "manifest.json"), encoding="utf-8") as f:
        data = json.load(f)
    entries = {}
    for e in data["pictures"]:
        if e["path"] in entries:
            raise ValueError("manifest: %s listed twice" % e["path"])
        if e["kind"] not in KINDS:
            raise ValueError("manifest: %s has unknown kind %r" % (e["path"], e["kind"]))
        entries[e["path"]] = e
    return entries


def expected_render(entry):
    """The pixel size a picture must have: twice its display size, sprite sheets included, so
    that every picture is as sharp as the 640 x 960 window shows it."""
    w, h = entry["display"]
    return [int(round(w * 2)), int(round(h * 2))]


def close_up(path, entry):
    """The larger copy of a picture that the game also shows enlarged ("zoom": how many times
    its display size at most), as (its path, its pixel size); None for other pictures. It is
    named for its pixels per point, "NAME@6x.png", and the window's renderer draws it whenever
    the picture is shown larger than its usual pixels."""
    zoom = entry.get("zoom")
    if not zoom:
        return None
    w, h = entry["display"]
    k = 2 * zoom
    if k != int(k) or k < 3:
        raise ValueError("manifest: %s has zoom %r; twice it must be a whole number above 2"
                         % (path, zoom))
    stem, ext = os.path.splitext(path)
    return "%s@%dx%s" % (stem, k, ext), [int(round(w * k)), int(round(h * k))]


def svg_name(resource_path, manifest=()):
    """The source of a picture: its path with ".svg" for the ending. A ".png" whose name a ".jpg"
    picture also has (a background and the overlay drawn over it) takes "NAME.png.svg"."""
    if resource_path.endswith(".png") and resource_path[:-4] + ".jpg" in manifest:
        return resource_path + ".svg"
    return re.sub(r"\.(png|jpg)$", ".svg", resource_path)


def load_strings(assets_dir):
    """The two string files, as the game reads them; an absent or broken file is empty."""
    tables = {}
    for lang, name in (("en", "strings.i18n"), ("ja", "strings_ja.i18n")):
        table = {}
        if assets_dir:
            try:
                with open(os.path.join(assets_dir, name), encoding="utf-8") as f:
                    data = json.load(f)
                if isinstance(data, dict):
                    table = data
            except (OSError, ValueError):
                table = {}
        tables[lang] = table
    return tables


def _text_for(value, lang, strings, notes):
    """A variant's text: a plain string, per-language strings, or a string key with fallbacks."""
    if isinstance(value, (str, list)):
        return value
    if "string" in value:
        key = value["string"]
        if lang and key in strings.get(lang, {}):
            return strings[lang][key]
        notes.append("%s (%s) not in the string file; using the art fallback" % (key, lang))
    return value[lang] if lang else value["en"]


_PLACEHOLDER = re.compile(r"\{\{([A-Z_0-9]+)((?::[a-z]+=[^:}]+)*)\}\}")


def fill_template(template, values):
    """Replaces {{NAME}} with escaped text; {{NAME:x=..:dy=..}} turns lines into tspans."""

    def sub(m):
        name, params = m.group(1), m.group(2)
        if name not in values:
            raise KeyError("template placeholder {{%s}} has no value" % name)
        value = values[name]
        if not params:
            if isinstance(value, list):
                value = " ".join(value)
            return escape(value)
        opts = dict(p.split("=", 1) for p in params.strip(":").split(":"))
        lines = value if isinstance(value, list) else value.split("\n")
        out = []
        for i, line in enumerate(lines):
            dy = "0" if i == 0 else opts.get("dy", "1.3em")
            out.append('<tspan x="%s" dy="%s">%s</tspan>' % (opts.get("x", "0"), dy, escape(line)))
        return "".join(out)

    return _PLACEHOLDER.sub(sub, template)


def expand_variants(art_dir, strings):
    """Yields (relative svg path, svg text, notes) for every picture made from a template."""
    with open(os.path.join(art_dir, "templates", "variants.json"), encoding="utf-8") as f:
        groups = json.load(f)["groups"]
    for group in groups:
        for tpl in group["templates"]:
            with open(os.path.join(art_dir, "templates", tpl["template"]), encoding="utf-8") as f:
                template = f.read()
            langs = LANGS if "{lang}" in tpl["out"] else (None,)
            for item in group["items"]:
                for lang in langs:
                    notes = []
                    values = dict(FONTS[lang or "en"])
                    values["LANG"] = lang or "en"
                    for k, v in item.get("text", {}).items():
                        values[k] = _text_for(v, lang, strings, notes)
                    fields = {k: v for k, v in item.items() if k != "text"}
                    out = tpl["out"].format(lang=lang or "", **fields)
                    yield out, fill_template(template, values), notes


def template_names(art_dir):
    with open(os.path.join(art_dir, "templates", "variants.json"), encoding="utf-8") as f:
        groups = json.load(f)["groups"]
    return {t["template"] for g in groups for t in g["templates"]}


def drawn_sources(art_dir):
    """Relative paths of the hand-drawn SVG sources (templates excluded)."""
    found = []
    for root, dirs, files in os.walk(art_dir):
        rel_root = os.path.relpath(root, art_dir)
        if rel_root == "templates" or rel_root.startswith("templates" + os.sep):
            continue
        for name in files:
            if name.endswith(".svg"):
                found.append(os.path.normpath(os.path.join(rel_root, name)).replace(os.sep, "/"))
    return sorted(found)


def image_info(path):
    """(kind, width, height, detail) read from a PNG IHDR or a JPEG SOF; None if neither."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
        w, h, depth, color = struct.unpack(">IIBB", data[16:26])
        return "png", w, h, {"depth": depth, "color_type": color}
    if data[:2] == b"\xff\xd8":
        i = 2
        while i + 4 <= len(data):
            if data[i] != 0xFF:
                return None
            marker = data[i + 1]
            if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
                i += 2
                continue
            (length,) = struct.unpack(">H", data[i + 2:i + 4])
            if marker in (0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF):
                h, w = struct.unpack(">HH", data[i + 5:i + 9])
                return "jpg", w, h, {"components": data[i + 9]}
            i += 2 + length
    return None


def svg_size(path):
    """The width and height attributes of an SVG's root element, as numbers."""
    import xml.etree.ElementTree as ET

    root = ET.parse(path).getroot()

    def num(v):
        return float(re.match(r"[0-9.]+", v or "").group(0)) if v and re.match(r"[0-9.]+", v) else None

    return num(root.get("width")), num(root.get("height"))


def fail(msg):
    print("art: " + msg, file=sys.stderr)
    sys.exit(1)
