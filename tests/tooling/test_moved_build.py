#!/usr/bin/env python3
"""A build folder moved whole still finds its resources beside the program; --resources still
names others. Usage: test_moved_build.py OSTREL ASSETS_DIR RESOURCES_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

OSTREL, ASSETS, RESOURCES = sys.argv[1:4]
# Launch, then the back key's alert: texts from the string file, every sound loaded.
SCRIPT = "wait 4500\nback\nwait 100\n"


def trace(program, *flags):
    p = subprocess.run([program, "--headless", *flags, "--script", "-"], input=SCRIPT,
                       capture_output=True, text=True, timeout=60)
    if p.returncode != 0:
        raise AssertionError("%s exited %d: %s" % (program, p.returncode, p.stderr))
    return p.stdout.splitlines()


class MovedBuild(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.in_place = trace(OSTREL)

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="ostrel-moved-")
        self.addCleanup(shutil.rmtree, self.root)
        self.program = os.path.join(self.root, "ostrel")
        shutil.copy2(OSTREL, self.program)

    def test_the_build_in_place_finds_texts_and_sounds(self):
        self.assertIn("alert Quit the game? | OK | Cancel", self.in_place)
        self.assertFalse([l for l in self.in_place if "missing" in l.lower()])

    def test_a_moved_build_plays_as_in_place(self):
        shutil.copytree(ASSETS, os.path.join(self.root, "assets"))
        shutil.copytree(RESOURCES, os.path.join(self.root, "resources"))
        self.assertEqual(trace(self.program), self.in_place)

    def test_a_program_moved_alone_reaches_nothing_of_its_old_place(self):
        alone = trace(self.program)
        self.assertIn("alert !!MISSING!! | !!MISSING!! | !!MISSING!!", alone)
        self.assertIn("console sound missing: sound/BGM/title.mp3", alone)

    def test_the_resources_flag_names_the_folders(self):
        self.assertEqual(trace(self.program, "--resources", ASSETS + ":" + RESOURCES), self.in_place)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
