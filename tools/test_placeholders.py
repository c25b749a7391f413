"""The build refuses a stand-in for anything a player sees or hears: a
catalogued asset no generator makes stops it with its catalogue line, but
for the files listed as never shown and, while their switch is on, the
sounds."""

import io
import os
import sys
import tempfile
import unittest
import wave
from unittest import mock

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
if TOOLS_DIR not in sys.path:
    sys.path.insert(0, TOOLS_DIR)

from PIL import Image  # noqa: E402

import build_data  # noqa: E402
import buildlib  # noqa: E402
from buildlib import BuildError  # noqa: E402
import gen_placeholders  # noqa: E402


class Fake:
    """A generator that makes one texture."""

    @staticmethod
    def generate(context):
        return [buildlib.archive_file("textures/made.png", b"real")]


def produce(files):
    """Builds with the fake generator against a catalogue folder of
    {file name: text}."""
    with tempfile.TemporaryDirectory() as temp:
        catalogue = os.path.join(temp, "catalogue")
        os.mkdir(catalogue)
        for name, text in files.items():
            with open(os.path.join(catalogue, name), "w", encoding="utf-8") as handle:
                handle.write(text)
        assets, _ = build_data.produce(temp, catalogue, generators=(Fake,))
        return {a.path: a for a in assets}


class Refusal(unittest.TestCase):

    def test_an_asset_without_a_generator_stops_the_build_with_its_catalogue_line(self):
        for path in ("models/gun.b3d", "textures/sky.png", "textures/flash.bmp", "a/b.jpg",
                     "maps/room.bsp", "fonts/big.xml"):
            with self.subTest(path=path):
                with self.assertRaises(BuildError) as caught:
                    produce({"a.txt": "archive textures/made.png\n",
                             "b.txt": f"# a comment\narchive {path}\n"})
                message = str(caught.exception)
                self.assertIn(f"b.txt:2: archive {path}", message)
                self.assertNotIn("made.png", message)

    def test_every_missing_asset_is_named_at_once(self):
        with self.assertRaises(BuildError) as caught:
            produce({"a.txt": "archive models/a.b3d\narchive textures/b.png\n"})
        self.assertIn("a.txt:1: archive models/a.b3d", str(caught.exception))
        self.assertIn("a.txt:2: archive textures/b.png", str(caught.exception))

    def test_a_sound_without_a_generator_is_refused(self):
        catalogue = {"a.txt": "archive textures/made.png\ndisk sounds/shot.wav\n"}
        with self.assertRaisesRegex(BuildError, "a.txt:2: disk sounds/shot.wav"):
            produce(catalogue)

    def test_a_file_listed_as_never_shown_gets_an_empty_file_of_its_format(self):
        never = {"textures/unseen.jpg": "test", "models/unseen.b3d": "test",
                 "sounds/unheard.wav": "test"}
        with mock.patch.object(gen_placeholders, "NEVER_SHOWN", never):
            made = produce({"a.txt": "".join(f"archive {p}\n" for p in never)})
            self.assertEqual(Image.open(io.BytesIO(made["textures/unseen.jpg"].data)).format,
                             "JPEG")
            self.assertTrue(made["models/unseen.b3d"].data.startswith(b"BB3D"))
            with wave.open(io.BytesIO(made["sounds/unheard.wav"].data)) as handle:
                frames = handle.readframes(handle.getnframes())
            self.assertEqual(set(frames), {0}, "silence, not a tone")
        with mock.patch.object(gen_placeholders, "NEVER_SHOWN", {"maps/x.bsp": "test"}):
            with self.assertRaisesRegex(BuildError, "cannot be a stand-in"):
                gen_placeholders.placeholder("archive", "maps/x.bsp")

    def test_the_exceptions_stay_few_and_each_has_its_reason(self):
        self.assertLessEqual(len(gen_placeholders.NEVER_SHOWN), 5)
        for path, reason in gen_placeholders.NEVER_SHOWN.items():
            with self.subTest(path=path):
                self.assertTrue(reason.strip())

    def test_the_demo_data_needs_no_stand_in(self):
        catalogue = buildlib.read_catalogue(build_data.DEFAULT_CATALOGUE)
        assets = []
        context = build_data.Context(os.path.join(os.path.dirname(TOOLS_DIR), "data"))
        for generator in build_data.GENERATORS:
            assets.extend(generator.generate(context))
        stand_ins = gen_placeholders.fill(catalogue, assets)
        self.assertEqual([a.path for a in stand_ins], sorted(gen_placeholders.NEVER_SHOWN))

    def test_a_path_listed_in_two_catalogue_files_is_refused(self):
        with tempfile.TemporaryDirectory() as temp:
            for name in ("a.txt", "b.txt"):
                with open(os.path.join(temp, name), "w", encoding="utf-8") as handle:
                    handle.write("disk sounds/shot.wav\n")
            with self.assertRaisesRegex(BuildError, "already listed"):
                buildlib.read_catalogue(temp)


if __name__ == "__main__":
    unittest.main()
