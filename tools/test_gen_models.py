"""The character models: what the game looks up and plays on them, the file
structure the engine's loader needs, and the checks on the description."""

import math
import os
import shutil
import sys
import tempfile
import unittest
from types import SimpleNamespace

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
if TOOLS_DIR not in sys.path:
    sys.path.insert(0, TOOLS_DIR)

import b3d          # noqa: E402
import buildlib     # noqa: E402
import gen_models   # noqa: E402
from buildlib import BuildError  # noqa: E402

DATA_DIR = os.path.join(os.path.dirname(TOOLS_DIR), "data")
CATALOGUE_FILE = os.path.join(TOOLS_DIR, "catalogue", "models.txt")


def generated():
    return {a.path: a for a in gen_models.generate(SimpleNamespace(data_dir=DATA_DIR))}


class CharacterModels(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.assets = generated()
        cls.rigs = {f"models/{name}.b3d": rig
                    for name, rig in gen_models.read_description(DATA_DIR).models}

    def test_catalogue_lists_exactly_the_models_made_and_a_texture_for_each_human(self):
        entries = buildlib.read_catalogue(CATALOGUE_FILE)
        listed = {e.path for e in entries}
        self.assertEqual({p for p in listed if p.endswith(".b3d")}, set(self.assets))
        for path, rig in self.rigs.items():
            if rig == "human":   # a human's skin is textures/<model>.png
                stem = os.path.splitext(os.path.basename(path))[0]
                self.assertIn(f"textures/{stem}.png", listed)
        self.assertTrue(all(e.place == buildlib.ARCHIVE for e in entries))

    def test_every_model_has_the_joints_the_game_looks_up_and_keys_past_its_last_frame(self):
        for path, asset in self.assets.items():
            with self.subTest(path=path):
                joints_needed, ranges = gen_models.RIG_NEEDS[self.rigs[path]]
                root = b3d.parse(asset.data)
                joints = list(root.walk())[1:]
                names = [j.name for j in joints]
                self.assertEqual(len(names), len(set(names)))
                for name in joints_needed:
                    self.assertIn(name, names)
                # File frames are the game's plus one, and the engine's node
                # stops one key short of a mesh's last: the last key must lie
                # two file frames past the highest frame the game plays.
                last = gen_models.highest_frame(ranges) + 2
                for joint in joints:
                    frames = [k[0] for k in joint.keys]
                    self.assertGreaterEqual(frames[0], 1)
                    self.assertEqual(frames, sorted(set(frames)))
                    self.assertEqual(frames[-1], last, joint.name)
                self.assertEqual(root.anim[0], last)

    def test_every_vertex_belongs_to_one_bone_and_triangles_stay_in_the_mesh(self):
        for path, asset in self.assets.items():
            with self.subTest(path=path):
                root = b3d.parse(asset.data)
                bound = sorted(v for j in root.walk() for v in j.bone)
                self.assertEqual(bound, list(range(root.vertex_count)))
                self.assertTrue(root.triangles)
                self.assertTrue(all(0 <= i < root.vertex_count
                                    for t in root.triangles for i in t))

    def test_no_written_turn_is_a_bare_half_turn_the_engine_would_read_as_a_mirror(self):
        root = b3d.parse(next(iter(self.assets.values())).data)
        for joint in root.walk():
            for rotation in [joint.rotation] + [k[2] for k in joint.keys]:
                m = b3d.matrix_from_file_quaternion(rotation)
                off = max(abs(m[i][j]) for i in range(3) for j in range(3) if i != j)
                self.assertFalse(off < 1e-5 and min(m[i][i] for i in range(3)) < 0,
                                 joint.name)

    def test_two_builds_give_the_same_bytes(self):
        again = generated()
        self.assertEqual({p: a.data for p, a in again.items()},
                         {p: a.data for p, a in self.assets.items()})


class Rotations(unittest.TestCase):

    def test_a_quarter_turn_is_written_as_the_engine_was_measured_to_read_it(self):
        # A key of (cos 45, 0, 0, sin 45) turns a bone's +y onto +x: the
        # engine's rotation (0, 0, -90).
        written = b3d.file_quaternion(b3d.euler(0, 0, -90))
        half = math.sqrt(0.5)
        for got, want in zip(written, (half, 0, 0, half)):
            self.assertAlmostEqual(got, want)
        self.assertEqual(tuple(round(c, 6) for c in
                               b3d.apply(b3d.matrix_from_file_quaternion(written), (0, 1, 0))),
                         (1.0, 0.0, 0.0))

    def test_engine_rotations_apply_x_then_y_then_z(self):
        m = b3d.euler(90, 90, 0)   # +z: x turns it onto -y, y leaves -y alone
        self.assertEqual(tuple(round(c, 6) + 0 for c in b3d.apply(m, (0, 0, 1))), (0, -1, 0))
        m = b3d.euler(0, 90, 90)   # +x: y turns it onto -z, z leaves -z alone
        self.assertEqual(tuple(round(c, 6) + 0 for c in b3d.apply(m, (1, 0, 0))), (0, 0, -1))


class Description(unittest.TestCase):
    """A broken description stops the build and says where."""

    def setUp(self):
        self.dirs = []
        self.fresh()

    def fresh(self):
        """A copy of the real description to break."""
        self.dir = tempfile.mkdtemp(prefix="zarvel-models-")
        self.dirs.append(self.dir)
        shutil.copytree(os.path.join(DATA_DIR, "models"), os.path.join(self.dir, "models"))

    def tearDown(self):
        for folder in self.dirs:
            shutil.rmtree(folder)

    def edit(self, name, old, new):
        path = os.path.join(self.dir, "models", name)
        with open(path, encoding="utf-8") as handle:
            text = handle.read()
        self.assertIn(old, text)
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text.replace(old, new, 1))

    def generate(self):
        return gen_models.generate(SimpleNamespace(data_dir=self.dir))

    def test_faults_are_reported_with_their_file_and_what_is_wrong(self):
        cases = [
            ("rig.txt", 'bone "Cou"      "Corps"', 'bone "Cou"      "Torse"',
             "rig.txt:", "'Torse' is not an earlier bone"),
            ("rig.txt", "4f6d8f", "blue", "rig.txt:", "is not rrggbb"),
            ("poses.txt", 'turn "Tete" -2 0 0', 'turn "Head" -2 0 0',
             "poses.txt:", "unknown bone 'Head'"),
            ("poses.txt", "pose walk_l mirror walk_r", "pose walk_l mirror walk_x",
             "poses.txt:", "unknown pose 'walk_x'"),
            ("anim_hero.txt", "78 78 fall", "78 78 fal", "anim_hero.txt:", "unknown pose 'fal'"),
            # 73 already starts the jump's flight on jump_crouch.
            ("anim_hero.txt", "70 73 stand jump_crouch", "70 73 stand fall",
             "anim_hero.txt:", "frame 73 is already"),
            ("characters.txt", "model sgb hero", "model sgb robot", "characters.txt:",
             "rig 'robot' is not declared"),
            ("characters.txt", "model major human", "model Major human", "characters.txt:",
             "must be lower-case"),
            # An outfit's recolouring names a colour no part of the rig has.
            ("characters.txt", "colour 4f6d8f 25282e", "colour 4f6d8e 25282e",
             "characters.txt:", "no part of the rig has the colour 4f6d8e"),
            ("characters.txt", 'box "Tete"     0 1.36 0.05', 'box "Head"     0 1.36 0.05',
             "characters.txt:", "unknown bone 'Head'"),
            ("characters.txt", "model heros_new hero\n", "colour 4f6d8f 25282e\n",
             "characters.txt:", "colour before the first model"),
        ]
        for name, old, new, where, what in cases:
            with self.subTest(what=what):
                self.fresh()
                self.edit(name, old, new)
                with self.assertRaises(BuildError) as caught:
                    self.generate()
                self.assertIn(where, str(caught.exception))
                self.assertIn(what, str(caught.exception))

    def test_a_frame_the_game_plays_without_a_pose_stops_the_build(self):
        self.edit("anim_hero.txt", "836 854 crawl_lg_r crawl_lg_mid crawl_lg_l crawl_lg_mid "
                  "crawl_lg_r", "836 850 crawl_lg_r crawl_lg_mid crawl_lg_l crawl_lg_mid "
                  "crawl_lg_r")
        with self.assertRaises(BuildError) as caught:
            self.generate()
        self.assertIn("836-854", str(caught.exception))
        self.assertIn("no pose for frames 851-854", str(caught.exception))

    def test_a_walk_that_does_not_join_up_and_a_still_between_keys_stop_the_build(self):
        self.edit("anim_hero.txt", "10 28 walk_r walk_pass_l walk_l walk_pass_r walk_r",
                  "10 28 walk_r walk_pass_l walk_l walk_pass_r walk_l")
        self.edit("anim_hero.txt", "78 78 fall", "77 79 jump_air land_touch")
        with self.assertRaises(BuildError) as caught:
            self.generate()
        self.assertIn("10-28 (walking with nothing in hand", str(caught.exception))
        self.assertIn("78 (falling): a still must be a key frame", str(caught.exception))

    def test_a_model_missing_a_joint_the_game_looks_up_stops_the_build(self):
        for name in ("rig.txt", "poses.txt", "characters.txt"):
            path = os.path.join(self.dir, "models", name)
            with open(path, encoding="utf-8") as handle:
                text = handle.read()
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text.replace('"Tete"', '"Head"'))
        with self.assertRaises(BuildError) as caught:
            self.generate()
        self.assertIn("lacks the joints 'Tete'", str(caught.exception))

if __name__ == "__main__":
    unittest.main()
