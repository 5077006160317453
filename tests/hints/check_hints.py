#!/usr/bin/env python3
"""Checks the local hint pages that the hint viewer opens.

The viewer loads hintHTML/<lang>/Android/index.html or .../iOS/index.html from
the game's resource folder in a small web view, so every page must stand on its
own: relative links that resolve inside the tree, no scripts, no outside
addresses, and hint disclosures that a plain HTML parser can follow.

Usage: check_hints.py <hintHTML folder>   (exit status 1 when a fault is found)
"""

import os
import re
import sys
from html.parser import HTMLParser

LANGS = ("en", "ja")
ENTRY_PAGES = ("Android/index.html", "iOS/index.html")
# The copy of the index that room pages link back to; it lists the same rooms.
CONTENTS_PAGE = "rooms/contents.html"

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
        "meta", "param", "source", "track", "wbr"}
# Elements that run code or pull in content from elsewhere.
FORBIDDEN_TAGS = {"script", "iframe", "object", "embed", "applet", "frame", "frameset", "base"}
URL_ATTRS = {"href", "src", "action", "data", "poster", "formaction", "background", "cite"}
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.\-]*:")
CSS_URL = re.compile(r"url\(\s*(['\"]?)(.*?)\1\s*\)", re.I)
CSS_IMPORT = re.compile(r"@import\s+(?:url\()?\s*['\"]?([^'\")\s;]+)", re.I)


def is_absolute(url):
    """True for anything the web view would fetch from outside the tree."""
    u = url.strip()
    return bool(SCHEME.match(u)) or u.startswith("/") or u.startswith("\\")


class PageParser(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.errors = []
        self.urls = []          # (line, url, is_stylesheet)
        self.ids = set()
        self.lang = None
        self.charset = None
        self.viewport = False
        self.details = 0
        self.stack = []         # [tag, line, element children seen, summaries seen]

    def _err(self, msg):
        self.errors.append("line %d: %s" % (self.getpos()[0], msg))

    def handle_starttag(self, tag, attrs):
        self._start(tag, attrs)
        if tag not in VOID:
            self.stack.append([tag, self.getpos()[0], 0, 0])

    def handle_startendtag(self, tag, attrs):
        self._start(tag, attrs)
        if tag not in VOID:
            self._err("<%s/> is not a void element" % tag)

    def _start(self, tag, attrs):
        line = self.getpos()[0]
        if tag in FORBIDDEN_TAGS:
            self._err("<%s> is not allowed" % tag)
        parent = self.stack[-1] if self.stack else None
        if tag == "details":
            self.details += 1
        if tag == "summary":
            if parent is None or parent[0] != "details":
                self._err("<summary> outside <details>")
            else:
                if parent[2] != 0:
                    self._err("<summary> is not the first child of <details>")
                parent[3] += 1
        if parent is not None:
            parent[2] += 1
        a = dict((k.lower(), v if v is not None else "") for k, v in attrs)
        for name in a:
            if name.startswith("on"):
                self._err("event attribute %s= on <%s>" % (name, tag))
        for name in URL_ATTRS & set(a):
            self.urls.append((line, a[name], tag == "link" and "stylesheet" in a.get("rel", "").lower()))
        if "srcset" in a:
            for part in a["srcset"].split(","):
                if part.strip():
                    self.urls.append((line, part.split()[0], False))
        if "style" in a:
            for m in CSS_URL.finditer(a["style"]):
                self.urls.append((line, m.group(2), False))
        if "id" in a:
            self.ids.add(a["id"])
        if tag == "html":
            self.lang = a.get("lang")
        if tag == "meta":
            if "charset" in a:
                self.charset = a["charset"].lower()
            if a.get("name", "").lower() == "viewport":
                self.viewport = True
            if a.get("http-equiv", "").lower() == "refresh":
                m = re.search(r"url\s*=\s*['\"]?([^'\";]+)", a.get("content", ""), re.I)
                if m:
                    self.urls.append((line, m.group(1), False))

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack:
            self._err("</%s> without an open element" % tag)
            return
        top = self.stack[-1]
        if top[0] != tag:
            self._err("</%s> closes <%s> opened on line %d" % (tag, top[0], top[1]))
            # Recover when the tag is open further down, so one slip is reported once.
            if any(t[0] == tag for t in self.stack):
                while self.stack and self.stack[-1][0] != tag:
                    self._close(self.stack.pop())
            else:
                return
        self._close(self.stack.pop())

    def _close(self, el):
        tag, line, _children, summaries = el
        if tag == "details" and summaries != 1:
            self.errors.append("line %d: <details> holds %d <summary> elements, not 1" % (line, summaries))

    def finish(self):
        self.close()
        for tag, line, _c, _s in self.stack:
            self.errors.append("line %d: <%s> is never closed" % (line, tag))
            if tag == "details":
                self._close([tag, line, 0, 1])


def read_text(path, errors, rel):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8")
    except UnicodeDecodeError:
        errors.append("%s: not UTF-8" % rel)
    except OSError as e:
        errors.append("%s: cannot be read (%s)" % (rel, e))
    return None


def resolve(root, page_dir, url):
    """Maps a relative url to (file path or None, fragment)."""
    path, _, frag = url.partition("#")
    path = path.partition("?")[0]
    if not path:
        return None, frag
    target = os.path.normpath(os.path.join(page_dir, path))
    return target, frag


def reachable(start, links):
    seen, todo = {start}, [start]
    while todo:
        for _l, t, _f, _u in links.get(todo.pop(), []):
            if t not in seen:
                seen.add(t)
                todo.append(t)
    return seen


def check_tree(root):
    errors = []
    if not os.path.isdir(root):
        return ["%s: no such folder" % root]
    root = os.path.abspath(root)

    pages = {}      # abs path -> PageParser
    links = {}      # abs path -> list of (line, target abs path, fragment)
    css_files = []
    for dirpath, _dirs, files in os.walk(root):
        for name in sorted(files):
            full = os.path.join(dirpath, name)
            if name.endswith(".html"):
                pages[full] = None
            elif name.endswith(".css"):
                css_files.append(full)

    for full in sorted(pages):
        rel = os.path.relpath(full, root)
        text = read_text(full, errors, rel)
        p = PageParser()
        if text is not None:
            try:
                p.feed(text)
                p.finish()
            except Exception as e:  # html.parser raises only on gross breakage
                p.errors.append("does not parse: %s" % e)
        pages[full] = p
        errors.extend("%s: %s" % (rel, e) for e in p.errors)
        lang = rel.split(os.sep)[0]
        if text is not None:
            if p.lang != lang:
                errors.append("%s: <html lang> is %r, expected %r" % (rel, p.lang, lang))
            if p.charset != "utf-8":
                errors.append("%s: no <meta charset=\"utf-8\">" % rel)
            if not p.viewport:
                errors.append("%s: no viewport meta tag" % rel)
        page_links = []
        for line, url, _sheet in p.urls:
            if is_absolute(url):
                errors.append("%s: line %d: absolute address %r" % (rel, line, url))
                continue
            target, frag = resolve(root, os.path.dirname(full), url)
            page_links.append((line, target or full, frag, url))
        links[full] = page_links

    for full in css_files:
        rel = os.path.relpath(full, root)
        text = read_text(full, errors, rel)
        if text is None:
            continue
        for url in [m.group(2) for m in CSS_URL.finditer(text)] + [m.group(1) for m in CSS_IMPORT.finditer(text)]:
            if is_absolute(url):
                errors.append("%s: absolute address %r" % (rel, url))
                continue
            target, _ = resolve(root, os.path.dirname(full), url)
            if target and not os.path.isfile(target):
                errors.append("%s: %r does not resolve to a file" % (rel, url))

    for full, page_links in sorted(links.items()):
        rel = os.path.relpath(full, root)
        for line, target, frag, url in page_links:
            if os.path.commonpath([root, target]) != root:
                errors.append("%s: line %d: %r leads out of the hint folder" % (rel, line, url))
            elif not os.path.isfile(target):
                errors.append("%s: line %d: %r does not resolve to a file" % (rel, line, url))
            elif frag and target in pages and pages[target] is not None and frag not in pages[target].ids:
                errors.append("%s: line %d: %r names no id in its page" % (rel, line, url))

    per_lang = {}
    for lang in LANGS:
        base = os.path.join(root, lang)
        if not os.path.isdir(base):
            errors.append("%s: language folder missing" % lang)
            continue
        lang_pages = {f for f in pages if f.startswith(base + os.sep)}
        entries = [os.path.join(base, e) for e in ENTRY_PAGES]
        contents = os.path.join(base, CONTENTS_PAGE)
        for e in entries:
            if e not in pages:
                errors.append("%s: missing" % os.path.relpath(e, root))
        room_pages = lang_pages - set(entries) - {contents}
        indexes = [e for e in entries if e in pages] + ([contents] if contents in pages else [])
        for e in indexes:
            linked = {t for _l, t, _f, _u in links.get(e, [])}
            for page in sorted(room_pages - linked):
                errors.append("%s: not linked from %s" % (os.path.relpath(page, root), os.path.relpath(e, root)))
        for e in entries:
            if e in pages and contents in pages and contents not in reachable(e, links):
                errors.append("%s: not reachable from %s" % (os.path.relpath(contents, root), os.path.relpath(e, root)))
        per_lang[lang] = {os.path.relpath(f, base): pages[f] for f in lang_pages}

    if all(l in per_lang for l in LANGS):
        first, *rest = LANGS
        for other in rest:
            a, b = set(per_lang[first]), set(per_lang[other])
            for missing in sorted(a - b):
                errors.append("%s/%s: missing (present in %s)" % (other, missing, first))
            for missing in sorted(b - a):
                errors.append("%s/%s: missing (present in %s)" % (first, missing, other))
            # A translation that drops or adds a hint shows up as a different count.
            for page in sorted(a & b):
                na, nb = per_lang[first][page].details, per_lang[other][page].details
                if na != nb:
                    errors.append("%s: %d hints in %s, %d in %s" % (page, na, first, nb, other))

    return errors


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    errors = check_tree(argv[1])
    for e in errors:
        print(e)
    if errors:
        print("%d fault(s) in the hint pages" % len(errors))
        return 1
    print("hint pages OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
