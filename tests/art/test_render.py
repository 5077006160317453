#!/usr/bin/env python3
"""The art step renders a picture again exactly when its stamp changes: a change of the encoder
settings, of a source's content (whatever its file time) or a missing output; otherwise nothing."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ.get("OSTREL_SOURCE_DIR",
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPTS = os.path.join(SOURCE_DIR, "scripts", "art")
SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">'
       '<rect width="10" height="%d" fill="#%s"/></svg>\n')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class RenderStamps(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="ostrel-art-")
        self.addCleanup(shutil.rmtree, self.root)
        self.scripts = os.path.join(self.root, "scripts")
        shutil.copytree(SCRIPTS, self.scripts, ignore=shutil.ignore_patterns("__pycache__"))
        self.art = os.path.join(self.root, "art")
        pictures = [{"path": "img/a.png", "display": [10, 10], "render": [20, 20], "kind": "png"},
                    {"path": "img/b.jpg", "display": [10, 10], "render": [20, 20], "kind": "jpg"}]
        write(os.path.join(self.art, "manifest.json"), json.dumps({"pictures": pictures}))
        write(os.path.join(self.art, "templates", "variants.json"), '{"groups": []}')
        write(os.path.join(self.art, "img", "a.svg"), SVG % (10, "c83"))
        write(os.path.join(self.art, "img", "b.svg"), SVG % (6, "38c"))
        self.out = os.path.join(self.root, "out")

    def render(self):
        r = subprocess.run([sys.executable, os.path.join(self.scripts, "render.py"), "--art", self.art,
                            "--gen", os.path.join(self.root, "gen"), "--out", self.out, "--jobs", "2"],
                           capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.strip()

    def output(self, rel):
        return read(os.path.join(self.out, rel))

    def test_only_what_its_stamp_names_is_rendered_again(self):
        self.assertEqual(self.render(), "art: rendering 2 of 2 pictures")
        self.assertEqual(self.render(), "")
        first_jpg = self.output("img/b.jpg")

        # New encoder settings render every picture again, and the JPEG comes out otherwise.
        render_py = os.path.join(self.scripts, "render.py")
        code = read(render_py).decode()
        self.assertIn('CJPEG = ["-quality", "90"', code)
        write(render_py, code.replace('CJPEG = ["-quality", "90"', 'CJPEG = ["-quality", "40"'))
        self.assertEqual(self.render(), "art: rendering 2 of 2 pictures")
        self.assertNotEqual(self.output("img/b.jpg"), first_jpg)
        self.assertEqual(self.render(), "")

        # A source that changes under an older file time is still seen.
        src = os.path.join(self.art, "img", "a.svg")
        before = os.stat(src)
        first_png = self.output("img/a.png")
        write(src, SVG % (4, "c83"))
        os.utime(src, ns=(before.st_atime_ns, before.st_mtime_ns - 10**9))
        self.assertEqual(self.render(), "art: rendering 1 of 2 pictures")
        self.assertNotEqual(self.output("img/a.png"), first_png)

        # A missing output is rendered again; nothing else is.
        os.remove(os.path.join(self.out, "img", "b.jpg"))
        self.assertEqual(self.render(), "art: rendering 1 of 2 pictures")
        self.assertEqual(self.render(), "")


if __name__ == "__main__":
    unittest.main()
