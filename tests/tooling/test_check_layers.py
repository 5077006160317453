#!/usr/bin/env python3
"""The source tree keeps its layers, and the layer check catches each way of breaking them."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ.get("OSTREL_SOURCE_DIR",
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECK = os.path.join(SOURCE_DIR, "scripts", "check_layers.py")

# a small tree with one header per layer
TREE = {
    "engine/engine.h": "#pragma once\n#include <string>\n",
    "engine/tween.h": '#pragma once\n#include "engine/engine.h"\n',
    "game/game.h": '#pragma once\n#include "engine/engine.h"\n#include <sqlite3.h>\n',
    "game/frame/state.h": '#pragma once\n#include "game/game.h"\n',
    "game/rooms/room.h": '#pragma once\n#include "../game.h"\n#include "game/frame/state.h"\n',
    "game/scenes/hall.h": '#pragma once\n#include "game/frame/state.h"\n',
    "game/story/story.h": '#pragma once\n#include <game/frame/state.h>\n',
    # the game's assembly may name every part
    "game/scenes.cpp": '#include "game/rooms/room.h"\n#include "game/scenes/hall.h"\n'
                       '#include "game/story/story.h"\n',
    "platform/headless/headless.h": '#pragma once\n#include "engine/engine.h"\n',
    "platform/sdl/sdl_app.h": '#pragma once\n#include <SDL.h>\n#include "engine/engine.h"\n',
    "platform/sdl/fonts.cpp": '#include <fontconfig/fontconfig.h>\n#include <SDL2/SDL_ttf.h>\n',
    "app/main.cpp": '#include "game/game.h"\n#include "platform/sdl/sdl_app.h"\n',
}


def run(src):
    r = subprocess.run([sys.executable, CHECK, "--src", src], capture_output=True, text=True)
    return r.returncode, r.stdout


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.src = tempfile.mkdtemp(prefix="ostrel-layers-")
        self.addCleanup(shutil.rmtree, self.src)
        for rel, text in TREE.items():
            self.write(rel, text)

    def write(self, rel, text):
        path = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def assert_each_is_named(self, cases):
        """Each (file, text, fault) case: the file added to the tree fails the check, named."""
        for rel, text, want in cases:
            with self.subTest(rel=rel, text=text):
                self.write(rel, text)
                rc, out = run(self.src)
                self.assertEqual(rc, 1)
                self.assertIn(want, out)
                self.assertIn(rel, out)
                os.remove(os.path.join(self.src, rel))

    def test_the_source_tree_keeps_its_layers(self):
        rc, out = run(os.path.join(SOURCE_DIR, "src"))
        self.assertEqual((rc, out), (0, ""))

    def test_includes_that_point_down_pass(self):
        self.assertEqual(run(self.src), (0, ""))

    def test_each_include_against_the_layers_is_named(self):
        cases = [
            ("engine/scene.cpp", '#include "game/game.h"\n', "the engine layer includes game/game.h"),
            ("engine/scene.cpp", '#include "platform/sdl/sdl_app.h"\n', "from the platform layer"),
            ("engine/scene.cpp", '#include "../game/game.h"\n', "from the game layer"),
            ("engine/scene.cpp", "#include <sqlite3.h>\n", "the engine layer includes sqlite3.h"),
            ("game/frame/sound.cpp", '#include "platform/sdl/sdl_app.h"\n', "from the platform layer"),
            ("game/frame/sound.cpp", '  #  include "app/main.h"\n', "from the app layer"),
            ("game/frame/sound.cpp", "#include <SDL2/SDL_mixer.h>\n", "the game layer includes SDL2/SDL_mixer.h"),
            ("platform/headless/headless.cpp", '#include "game/game.h"\n', "from the game layer"),
            ("game/frame/sound.cpp", '#include "../../../tests/x.h"\n', "is outside the layers"),
            ("tools/x.cpp", "#include <string>\n", "tools/x.cpp: not in a layer"),
            ("engine/scene.cpp", "#include <game/game.h>\n", "the engine layer includes game/game.h"),
            ("game/frame/sound.cpp", "#include <fontconfig/fontconfig.h>\n",
             "the game layer includes fontconfig/fontconfig.h"),
        ]
        self.assert_each_is_named(cases)

    def test_each_include_across_the_folders_of_a_layer_is_named(self):
        cases = [
            # the frame names no room, scene or story
            ("game/frame/state.cpp", '#include "game/rooms/room.h"\n',
             "game/frame/ includes game/rooms/room.h"),
            ("game/frame/state.cpp", '#include "../scenes/hall.h"\n',
             "game/frame/ includes ../scenes/hall.h"),
            ("game/frame/state.cpp", "#include <game/story/story.h>\n",
             "game/frame/ includes game/story/story.h"),
            # a room names no navigation scene
            ("game/rooms/stage1/view1.cpp", '#include "game/scenes/hall.h"\n',
             "game/rooms/ includes game/scenes/hall.h"),
            ("game/rooms/stage1/view1.cpp", '#include "../../scenes/hall.h"\n',
             "game/rooms/ includes ../../scenes/hall.h"),
            # the headless backend knows nothing of SDL
            ("platform/headless/headless.cpp", '#include "platform/sdl/sdl_app.h"\n',
             "platform/headless/ includes platform/sdl/sdl_app.h"),
            ("platform/headless/headless.cpp", '#include "../sdl/sdl_app.h"\n',
             "platform/headless/ includes ../sdl/sdl_app.h"),
            ("platform/headless/headless.cpp", "#include <SDL.h>\n",
             "platform/headless/ includes SDL.h"),
            ("platform/headless/headless.cpp", "#include <SDL2/SDL_mixer.h>\n",
             "platform/headless/ includes SDL2/SDL_mixer.h"),
            ("platform/headless/fonts.cpp", "#include <fontconfig/fontconfig.h>\n",
             "platform/headless/ includes fontconfig/fontconfig.h"),
        ]
        self.assert_each_is_named(cases)


if __name__ == "__main__":
    unittest.main()
