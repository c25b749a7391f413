"""The creature models: each kind's joints and frames, the catalogue, its
fur, and the checks on its description."""

import os
import shutil
import sys
import tempfile
import unittest
from types import SimpleNamespace

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
if TOOLS_DIR not in sys.path:
    sys.path.insert(0, TOOLS_DIR)

import b3d            # noqa: E402
import buildlib       # noqa: E402
import gen_creatures  # noqa: E402
import gen_models     # noqa: E402
from buildlib import BuildError  # noqa: E402

DATA_DIR = os.path.join(os.path.dirname(TOOLS_DIR), "data")
CATALOGUE_FILE = os.path.join(TOOLS_DIR, "catalogue", "creatures.txt")


class CreatureModels(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.assets = {a.path: a for a in
                      gen_creatures.generate(SimpleNamespace(data_dir=DATA_DIR))}

    def test_the_catalogue_lists_every_model_and_fur_made(self):
        listed = {e.path for e in buildlib.read_catalogue(CATALOGUE_FILE)}
        self.assertTrue(set(self.assets) <= listed)
        for kind in gen_creatures.CREATURES:
            self.assertIn(f"models/{kind}.b3d", self.assets)
            self.assertIn(f"textures/{kind}.png", self.assets)

    def test_each_kind_has_its_joints_and_keys_past_the_last_frame_played(self):
        for kind, ranges in gen_creatures.CREATURES.items():
            with self.subTest(kind=kind):
                root = b3d.parse(self.assets[f"models/{kind}.b3d"].data)
                names = [j.name for j in list(root.walk())[1:]]
                for name in gen_creatures.CREATURE_JOINTS:
                    self.assertIn(name, names)
                last = max(frame for joint in list(root.walk())[1:] for frame, *_ in joint.keys)
                self.assertGreaterEqual(last, gen_models.highest_frame(ranges) + 2)

    def test_a_frame_the_game_plays_without_a_pose_stops_the_build(self):
        with tempfile.TemporaryDirectory() as data:
            folder = os.path.join(data, gen_creatures.CREATURES_DIR, "iargatrice")
            shutil.copytree(os.path.join(DATA_DIR, gen_creatures.CREATURES_DIR, "iargatrice"),
                            folder)
            anim = os.path.join(folder, "anim.txt")
            with open(anim, encoding="utf-8") as handle:
                lines = [l for l in handle if not l.startswith("215 ")]
            with open(anim, "w", encoding="utf-8") as handle:
                handle.writelines(lines)
            with self.assertRaisesRegex(BuildError, "215-221"):
                gen_creatures.generate(SimpleNamespace(data_dir=data))


if __name__ == "__main__":
    unittest.main()
