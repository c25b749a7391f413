"""The include check on small trees of its own: what it lets through, what
it refuses and how it says so."""
import importlib.machinery
import types
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
loader = importlib.machinery.SourceFileLoader("check_includes", os.path.join(HERE, "check-includes"))
check_includes = types.ModuleType("check_includes")
check_includes.__file__ = loader.path
loader.exec_module(check_includes)


class CheckIncludes(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return root

    def faults(self, files, allowed=None):
        saved = check_includes.ALLOWED
        check_includes.ALLOWED = allowed or {}
        try:
            return check_includes.check(self.tree(files))
        finally:
            check_includes.ALLOWED = saved

    def test_each_layer_includes_its_own_and_those_below(self):
        self.assertEqual(self.faults({
            "core/csound.cpp": '#include "core/game.h"\n',
            "player/player.cpp": '#include "core/libs.h"\n#include "scene/scene.h"\n'
                                 '#include "hud/hudmanager.h"\n',
            "scene/s_map.cpp": '#include "objects/object.h"\n#include "ai/aimanager.h"\n',
            "menus/bankmenu.cpp": '#include "menus/menukit.h"\n#include "player/inventory.h"\n',
            "core/game.cpp": '#include "menus/menutable.h"\n#include "cinematics/cutscenes.h"\n',
            "core/zarvel.cpp": '#include "menus/mainmenu.h"\n',
            "main.cpp": '#include "core/zarvel.h"\n',
        }), [])

    def test_an_upward_include_into_core_is_refused_with_its_place(self):
        self.assertEqual(self.faults({
            "core/csound.cpp": '#include "core/game.h"\n\n#include "player/player.h"\n',
            "core/game.h": '#include "menus/menu.h"\n',
        }), [
            'src/core/csound.cpp:3: includes "player/player.h": core may not include the '
            "world (see src/README.md)",
            'src/core/game.h:1: includes "menus/menu.h": core may not include content (see '
            "src/README.md)",
        ])

    def test_the_world_and_content_keep_to_their_layers(self):
        faults = self.faults({
            "hud/dialog.cpp": '#include "menus/menu.h"\n',
            "scripts/script_hub.cpp": '#include "cinematics/s_intro0.h"\n',
        })
        self.assertEqual(len(faults), 2)
        self.assertIn("hud/dialog.cpp:1", faults[0])
        self.assertIn("content may not include content", faults[1])

    def test_an_allowed_include_passes_and_a_stale_one_is_reported(self):
        allowed = {"core/savesystem.cpp": ("why", ["player/player.h", "hud/hudmanager.h"])}
        self.assertEqual(self.faults({
            "core/savesystem.cpp": '#include "player/player.h"\n',
        }, allowed), [
            'src/core/savesystem.cpp: no longer includes "hud/hudmanager.h": strike it from '
            "the allowed list of scripts/check-includes",
        ])

    def test_the_real_tree_passes(self):
        self.assertEqual(check_includes.check(os.path.join(HERE, "..", "src")), [])


if __name__ == "__main__":
    unittest.main()
