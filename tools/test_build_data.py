"""Checks the demo-data builder and the game folder it builds.

    /usr/bin/python3 -m unittest discover -s tools -p 'test_*.py'
"""

import io
import os
import posixpath
import shutil
import struct
import sys
import tempfile
import unittest
import wave
import xml.etree.ElementTree as ElementTree
import zipfile

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS_DIR)

import build_data     # noqa: E402
import buildlib       # noqa: E402
import gen_scripts    # noqa: E402
import gen_sounds     # noqa: E402
from buildlib import BuildError  # noqa: E402

from PIL import Image  # noqa: E402

DATA_DIR = os.path.join(os.path.dirname(TOOLS_DIR), "data")
CATALOGUE = os.path.join(TOOLS_DIR, "catalogue")

# Sounds that are two-channel on purpose; everything else must be mono.
STEREO_FIXTURES = {"test_stereo.wav"}
XML_CODE_POINTS = set(range(32, 127)) | set(range(160, 256))


def scan_old_font(image):
    """The engine's scan of an old single-image font: (0,0) names the
    top-left marker (made opaque), (1,0) the bottom-right marker, (2,0) the
    background; (1,0) is then painted with the background. Each top-left
    pixel opens a rectangle, each bottom-right pixel closes the oldest open
    one (exclusive corner); markers and background become transparent.
    Returns the rectangles in closing order and the image as the engine
    leaves it; raises if a close has nothing to close."""
    rgba = image.convert("RGBA")
    width, height = rgba.size
    pixels = list(rgba.getdata())
    top_left = pixels[0][:3] + (255,)
    bottom_right = pixels[1]
    background = pixels[2]
    pixels[1] = background
    pixels[0] = top_left
    clear = (0, 0, 0, 0)
    opened, closed = [], []
    for y in range(height):
        for x in range(width):
            colour = pixels[y * width + x]
            if colour == top_left:
                opened.append((x, y))
                pixels[y * width + x] = clear
            elif colour == bottom_right:
                if len(closed) >= len(opened):
                    raise AssertionError(f"bottom-right marker at {(x, y)} closes nothing")
                x1, y1 = opened[len(closed)]
                closed.append((x1, y1, x, y))
                pixels[y * width + x] = clear
            elif colour == background:
                pixels[y * width + x] = clear
    if len(opened) != len(closed):
        raise AssertionError(f"{len(opened)} glyphs opened but {len(closed)} closed")
    result = Image.new("RGBA", rgba.size)
    result.putdata(pixels)
    return closed, result


def old_font_rects(image):
    return scan_old_font(image)[0]


def local_headers(data):
    """The entries as the engine finds them: walking local file headers
    from offset 0 until something else begins."""
    entries = []
    offset = 0
    while data[offset:offset + 4] == b"PK\x03\x04":
        (_, flags, method, _, _, _, packed, _, name_length, extra_length) = struct.unpack_from(
            "<HHHHHIIIHH", data, offset + 4)
        name = data[offset + 30:offset + 30 + name_length].decode("ascii")
        entries.append((name, flags, method))
        offset += 30 + name_length + extra_length + packed
    return entries


class BuiltGameFolder(unittest.TestCase):
    """One real build of the repository's data, inspected from every side."""

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.out = os.path.join(cls.temp.name, "game")
        cls.result = build_data.build(DATA_DIR, cls.out)
        with open(os.path.join(cls.out, "data.bin"), "rb") as handle:
            cls.archive_bytes = handle.read()
        cls.archive = zipfile.ZipFile(io.BytesIO(cls.archive_bytes))
        cls.catalogue = buildlib.read_catalogue(CATALOGUE)

    @classmethod
    def tearDownClass(cls):
        cls.archive.close()
        cls.temp.cleanup()

    def read_entry(self, path):
        return self.archive.read(path)

    def test_every_catalogued_path_is_present(self):
        names = set(self.archive.namelist())
        for entry in self.catalogue:
            with self.subTest(entry=f"{entry.place} {entry.path}"):
                if entry.place == buildlib.ARCHIVE:
                    self.assertIn(entry.path, names)
                else:
                    self.assertTrue(os.path.isfile(os.path.join(self.out, entry.path)))

    def test_catalogue_lists_the_assets_the_game_needs_now(self):
        listed = {(e.place, e.path) for e in self.catalogue}
        for needed in [("archive", "fonts/fontlucida.png"), ("archive", "fonts/verdana.xml"),
                       ("archive", "fonts/verdana_0.png"), ("archive", "textures/qvsplash.png"),
                       ("archive", "textures/isplash.png"), ("disk", "sounds/main_theme.wav"),
                       ("disk", "sounds/test_tone.wav"), ("disk", "sounds/test_stereo.wav")]:
            with self.subTest(needed=needed):
                self.assertIn(needed, listed)

    def test_archive_entries_are_plain_deflate_or_stored(self):
        walked = local_headers(self.archive_bytes)
        self.assertEqual([name for name, _, _ in walked], self.archive.namelist())
        for name, flags, method in walked:
            with self.subTest(entry=name):
                self.assertIn(method, (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED))
                self.assertFalse(flags & 0x08, "data-descriptor bit set")
        self.assertIsNone(self.archive.testzip())

    def test_archive_base_names_are_unique_ignoring_case(self):
        bases = [posixpath.basename(n).lower() for n in self.archive.namelist()]
        self.assertEqual(len(bases), len(set(bases)))

    def test_sounds_are_16_bit_22050_hz_and_mono_unless_a_stereo_fixture(self):
        sounds = os.path.join(self.out, "sounds")
        names = sorted(os.listdir(sounds))
        self.assertIn("main_theme.wav", names)
        for name in names:
            with self.subTest(sound=name), wave.open(os.path.join(sounds, name)) as sound:
                self.assertEqual(sound.getsampwidth(), 2)
                self.assertEqual(sound.getframerate(), 22050)
                self.assertEqual(sound.getcomptype(), "NONE")
                self.assertEqual(sound.getnchannels(), 2 if name in STEREO_FIXTURES else 1)
                self.assertGreater(sound.getnframes(), 0)

    def test_sound_lengths(self):
        for name, low, high in [("test_tone.wav", 0.2, 0.2), ("test_stereo.wav", 0.2, 0.2),
                                ("main_theme.wav", 2.0, 20.0)]:
            with self.subTest(sound=name), wave.open(os.path.join(self.out, "sounds", name)) as s:
                seconds = s.getnframes() / s.getframerate()
                self.assertGreaterEqual(seconds, low - 1e-3)
                self.assertLessEqual(seconds, high + 1e-3)

    def test_scripts_folders_exist_without_placeholders(self):
        for folder in ("scripts/maps", "scripts/dialogs/en"):
            with self.subTest(folder=folder):
                self.assertTrue(os.path.isdir(os.path.join(self.out, folder)))
        for root, _, files in os.walk(os.path.join(self.out, "scripts")):
            self.assertNotIn(".keep", files, root)

    def xml_font(self):
        raw = self.read_entry("fonts/verdana.xml")
        return raw, ElementTree.fromstring(raw)

    def test_xml_font_is_bitmap_with_an_alpha_texture_beside_it(self):
        _, root = self.xml_font()
        self.assertEqual(root.tag, "font")
        self.assertEqual(root.get("type"), "bitmap")
        textures = root.findall("Texture")
        self.assertEqual(len(textures), 1)
        self.assertEqual(textures[0].get("index"), "0")
        self.assertEqual(textures[0].get("hasAlpha"), "true")
        texture_path = posixpath.join("fonts", textures[0].get("filename"))
        self.assertIn(texture_path, self.archive.namelist())
        self.assertEqual(Image.open(io.BytesIO(self.read_entry(texture_path))).mode, "RGBA")

    def test_xml_font_covers_latin_1_and_every_rect_lies_in_its_texture(self):
        _, root = self.xml_font()
        texture_name = posixpath.join("fonts", root.find("Texture").get("filename"))
        width, height = Image.open(io.BytesIO(self.read_entry(texture_name))).size
        chars = [c.get("c") for c in root.findall("c")]
        self.assertTrue(all(len(c) == 1 for c in chars))
        self.assertEqual(len(chars), len(set(chars)))
        self.assertEqual({ord(c) for c in chars}, XML_CODE_POINTS)
        self.assertIn(" ", chars)
        heights = set()
        for glyph in root.findall("c"):
            with self.subTest(char=glyph.get("c")):
                numbers = glyph.get("r").replace(",", " ").split()
                self.assertEqual(len(numbers), 4)
                self.assertTrue(all(n.isdigit() for n in numbers))
                x1, y1, x2, y2 = map(int, numbers)
                self.assertLess(x1, x2)
                self.assertLess(y1, y2)
                self.assertLessEqual(x2, width)
                self.assertLessEqual(y2, height)
                heights.add(y2 - y1)
                self.assertEqual(glyph.get("i", "0"), "0")
        self.assertEqual(len(heights), 1, "every glyph should have the full line height")

    def test_xml_font_kerning_keeps_the_advance_positive(self):
        _, root = self.xml_font()
        for glyph in root.findall("c"):
            with self.subTest(char=glyph.get("c")):
                x1, _, x2, _ = map(int, glyph.get("r").replace(",", " ").split())
                advance = int(glyph.get("u", "0")) + (x2 - x1) + int(glyph.get("o", "0"))
                self.assertGreater(advance, 0)
                self.assertLessEqual(int(glyph.get("u", "0")), 0)
                self.assertLessEqual(int(glyph.get("o", "0")), 0)

    def test_xml_font_is_single_byte_latin_1(self):
        raw, _ = self.xml_font()
        self.assertIn(b'encoding="ISO-8859-1"', raw.splitlines()[0])
        self.assertIn(b'c="\xe9"', raw)           # one byte, as the engine reads it
        self.assertNotIn("é".encode("utf-8"), raw)
        self.assertNotIn(b"&#", raw)               # the engine does not decode these

    def old_font(self):
        return Image.open(io.BytesIO(self.read_entry("fonts/fontlucida.png")))

    def test_old_font_scan_finds_224_glyphs_for_32_to_255(self):
        image = self.old_font()
        self.assertEqual(image.mode, "RGBA")
        rects = old_font_rects(image)
        self.assertEqual(len(rects), 224)
        self.assertEqual(rects[0][:2], (0, 0))
        for index, (x1, y1, x2, y2) in enumerate(rects):
            with self.subTest(code_point=32 + index):
                self.assertLess(x1, x2)
                self.assertLess(y1, y2)
                self.assertLessEqual(x2, image.width)
                self.assertLessEqual(y2, image.height)
        self.assertEqual(len({y2 - y1 for _, y1, _, y2 in rects}), 1)

    def test_old_font_leaves_no_ink_outside_its_glyphs(self):
        rects, scanned = scan_old_font(self.old_font())
        alpha = scanned.getchannel("A")
        for x1, y1, x2, y2 in rects:
            alpha.paste(0, (x1, y1, x2, y2))
        self.assertIsNone(alpha.getbbox())

    def test_old_font_markers_differ_from_glyph_pixels(self):
        image = self.old_font()
        pixels = image.load()
        markers = {pixels[0, 0], pixels[1, 0]}
        background = pixels[2, 0]
        self.assertEqual(len(markers | {background}), 3)
        for x1, y1, x2, y2 in old_font_rects(image):
            inside = {pixels[x, y] for x in range(x1, x2) for y in range(y1, y2)
                      if (x, y) not in ((x1, y1), (1, 0))}
            self.assertFalse(inside & markers, f"marker inside glyph at {(x1, y1)}")

    def test_old_font_glyphs_have_ink_where_expected(self):
        rects, scanned = scan_old_font(self.old_font())
        alpha = scanned.getchannel("A")

        def ink(code_point):
            return alpha.crop(rects[code_point - 32]).getbbox() is not None

        for code_point, expected in [(32, False), (ord("A"), True), (ord("g"), True),
                                     (ord("~"), True), (127, False), (140, False),
                                     (159, False), (160, False), (0xE9, True), (0xFF, True)]:
            with self.subTest(code_point=code_point):
                self.assertEqual(ink(code_point), expected)

    def test_splash_logos_are_rgba_with_transparency(self):
        for path in ("textures/qvsplash.png", "textures/isplash.png"):
            with self.subTest(logo=path):
                image = Image.open(io.BytesIO(self.read_entry(path)))
                self.assertEqual(image.mode, "RGBA")
                self.assertEqual(image.size, (512, 256))
                low, high = image.getchannel("A").getextrema()
                self.assertEqual((low, high), (0, 255))

    def test_a_second_build_is_byte_identical_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as other:
            build_data.build(DATA_DIR, other)
            for root, _, files in os.walk(self.out):
                for name in files:
                    path = os.path.join(root, name)
                    relative = os.path.relpath(path, self.out)
                    with self.subTest(file=relative), open(path, "rb") as a, \
                            open(os.path.join(other, relative), "rb") as b:
                        self.assertEqual(a.read(), b.read())
        again = build_data.build(DATA_DIR, self.out)
        self.assertEqual(again.changed, [])
        self.assertEqual(again.removed, [])


class CatalogueAndChecks(unittest.TestCase):

    def test_catalogue_parsing(self):
        text = "# comment\n\narchive fonts/a.png   # trailing\ndisk sounds/b.wav\n"
        entries = buildlib.parse_catalogue(text)
        self.assertEqual([(e.place, e.path, e.line) for e in entries],
                         [("archive", "fonts/a.png", 3), ("disk", "sounds/b.wav", 4)])

    def test_bad_catalogue_lines_are_refused_with_their_line(self):
        for line in ["zip fonts/a.png", "archive", "archive a b", "disk /abs/path",
                     "disk ../up.wav", "archive fonts//a.png", "disk sounds\\a.wav",
                     "archive a.png\narchive a.png"]:
            with self.subTest(line=line):
                with self.assertRaisesRegex(BuildError, r"catalogue:\d+:"):
                    buildlib.parse_catalogue(line)

    def test_base_name_collisions(self):
        for paths, expected in [
            (["fonts/a.png", "textures/b.png"], []),
            (["fonts/a.png", "textures/a.png"], [["fonts/a.png", "textures/a.png"]]),
            (["fonts/Logo.PNG", "logo.png"], [["fonts/Logo.PNG", "logo.png"]]),
            (["a/x.bsp", "b/x.bsp", "c/x.bsp", "y.b3d"], [["a/x.bsp", "b/x.bsp", "c/x.bsp"]]),
            (["a/x.png", "a/x.jpg"], []),
        ]:
            with self.subTest(paths=paths):
                self.assertEqual(buildlib.base_name_collisions(paths), expected)

    def produce_with(self, assets, catalogue_text):
        class Fake:
            @staticmethod
            def generate(context):
                return assets
        with tempfile.TemporaryDirectory() as temp:
            catalogue = os.path.join(temp, "catalogue.txt")
            with open(catalogue, "w", encoding="utf-8") as handle:
                handle.write(catalogue_text)
            return build_data.produce(temp, catalogue, generators=(Fake,), placeholders=False)

    def test_build_fails_loudly_on_a_base_name_collision(self):
        assets = [buildlib.archive_file("fonts/same.png", b"1"),
                  buildlib.archive_file("textures/SAME.png", b"2")]
        with self.assertRaisesRegex(BuildError, "fonts/same.png and textures/SAME.png"):
            self.produce_with(assets, "")

    def test_build_fails_when_a_catalogued_path_was_not_produced(self):
        assets = [buildlib.archive_file("fonts/a.png", b"1"),
                  buildlib.disk_file("sounds/a.wav", b"2")]
        for catalogue, missing in [("archive fonts/b.png\n", "archive fonts/b.png"),
                                   ("disk fonts/a.png\n", "disk fonts/a.png"),
                                   ("archive sounds/a.wav\n", "archive sounds/a.wav")]:
            with self.subTest(catalogue=catalogue):
                with self.assertRaisesRegex(BuildError, "may not be a stand-in:\n.*:1: " + missing):
                    self.produce_with(assets, catalogue)

    def test_build_accepts_a_fully_produced_catalogue(self):
        assets = [buildlib.archive_file("fonts/a.png", b"1"),
                  buildlib.disk_file("sounds/a.wav", b"2")]
        produced, archive = self.produce_with(assets, "archive fonts/a.png\ndisk sounds/a.wav\n")
        self.assertEqual(produced, assets)
        self.assertEqual(zipfile.ZipFile(io.BytesIO(archive)).namelist(), ["fonts/a.png"])

    def test_bad_asset_paths_are_refused(self):
        for path in ["", "/abs", "a/../b", "./a", "a\\b", "a//b", "a/"]:
            with self.subTest(path=path):
                with self.assertRaises(BuildError):
                    buildlib.check_relative_path(path)

    def test_the_command_line_reports_errors_without_a_traceback(self):
        with tempfile.TemporaryDirectory() as temp:
            stderr = io.StringIO()
            saved, sys.stderr = sys.stderr, stderr
            try:
                code = build_data.main(["--data", os.path.join(temp, "nothing"),
                                        "--out", os.path.join(temp, "game")])
            finally:
                sys.stderr = saved
            self.assertEqual(code, 1)
            self.assertIn("build_data: error:", stderr.getvalue())
            self.assertFalse(os.path.exists(os.path.join(temp, "game")))


class ScriptsCopy(unittest.TestCase):

    def test_files_removed_from_data_are_removed_from_the_game_folder(self):
        with tempfile.TemporaryDirectory() as temp:
            data = os.path.join(temp, "data")
            out = os.path.join(temp, "game")
            shutil.copytree(os.path.join(DATA_DIR, "scripts"), os.path.join(data, "scripts"))
            catalogue = os.path.join(temp, "catalogue.txt")
            with open(catalogue, "w", encoding="utf-8") as handle:
                handle.write("disk scripts/maps/room.map\n")
            level = os.path.join(data, "scripts", "maps", "room.map")
            with open(level, "wb") as handle:
                handle.write(b"entity\n")

            first = build_data.build(data, out, catalogue, generators=(gen_scripts,))
            self.assertIn("scripts/maps/room.map", first.changed)
            with open(os.path.join(out, "scripts/maps/room.map"), "rb") as handle:
                self.assertEqual(handle.read(), b"entity\n")

            os.remove(level)
            with open(catalogue, "w", encoding="utf-8") as handle:
                handle.write("")
            second = build_data.build(data, out, catalogue, generators=(gen_scripts,))
            self.assertEqual(second.removed, ["scripts/maps/room.map"])
            self.assertFalse(os.path.exists(os.path.join(out, "scripts/maps/room.map")))
            self.assertTrue(os.path.isdir(os.path.join(out, "scripts/maps")))


class SoundDescriptions(unittest.TestCase):

    def test_note_frequencies(self):
        for name, hz in [("A4", 440.0), ("A5", 880.0), ("A2", 110.0), ("C4", 261.626),
                         ("G#4", 415.305), ("Ab4", 415.305), ("E2", 82.407), ("C0", 16.352)]:
            with self.subTest(note=name):
                self.assertAlmostEqual(gen_sounds.note_frequency(name), hz, places=2)
        for name in ["H4", "A", "a4", "A#b4", "A10", "B-1"]:
            with self.subTest(note=name):
                self.assertIsNone(gen_sounds.note_frequency(name))

    def test_bad_scores_are_refused(self):
        for text in ["voice 0.5 sine A4/1",                     # no tempo
                     "tempo 120",                               # no voice
                     "tempo 5\nvoice 0.5 sine A4/1",            # tempo out of range
                     "tempo 120\nvoice 2 sine A4/1",            # gain out of range
                     "tempo 120\nvoice 0.5 saw A4/1",           # unknown shape
                     "tempo 120\nvoice 0.5 sine A4",            # no length
                     "tempo 120\nvoice 0.5 sine A4/0",          # zero length
                     "tempo 120\nvoice 0.5 sine X4/1",          # bad note
                     "tempo 120\n+ A4/1",                       # continuation before a voice
                     "tempo 120\nvoice 0.5 sine"]:              # voice without notes
            with self.subTest(score=text):
                with self.assertRaises(BuildError):
                    gen_sounds.parse_score(text, "score")

    def test_score_comments_do_not_swallow_sharps(self):
        score = gen_sounds.parse_score("tempo 60  # slow\nvoice 1 sine G#4/1 r/1 # end", "s")
        self.assertEqual(len(score.voices[0].notes), 2)
        self.assertAlmostEqual(score.voices[0].notes[0][0], 415.305, places=2)
        self.assertEqual(score.voices[0].notes[1], (None, 1.0))

    def test_rendered_score_has_the_score_length_and_stays_in_range(self):
        score = gen_sounds.parse_score(
            "tempo 120\nvoice 1 square A4/1 C5/1\nvoice 1 square E5/2 r/1", "s")
        samples = gen_sounds.render_score(score)
        self.assertEqual(len(samples), round(1.5 * gen_sounds.RATE))
        self.assertLessEqual(max(abs(s) for s in samples), gen_sounds.PEAK + 1e-9)
        self.assertEqual(samples[0], 0.0)

    def test_bad_sound_table_lines_are_refused(self):
        for line in ["beep.wav", "beep.wav chirp channels=1", "beep.ogg tone channels=1",
                     "sub/beep.wav tone channels=1", "beep.wav tone channels",
                     "beep.wav tone channels=1 channels=2"]:
            with self.subTest(line=line):
                with self.assertRaises(BuildError):
                    gen_sounds.parse_table(line, "table")

    def test_bad_tone_parameters_are_refused(self):
        for line in ["test_t.wav tone channels=3 freq=440 seconds=1",
                     "test_t.wav tone channels=1 seconds=1",
                     "test_t.wav tone channels=1 freq=440 seconds=0",
                     "test_t.wav tone channels=1 freq=loud seconds=1",
                     "test_t.wav tone channels=1 freq=440 seconds=1 pan=0.5"]:
            with self.subTest(line=line):
                sound = gen_sounds.parse_table(line, "table")[0]
                with self.assertRaises(BuildError):
                    gen_sounds.make_sound(sound, ".", "table:1")

    def test_stereo_tone_has_distinct_channels(self):
        sound = gen_sounds.parse_table(
            "test_t.wav tone channels=2 freq=440 right=660 seconds=0.1", "table")[0]
        with wave.open(io.BytesIO(gen_sounds.make_sound(sound, ".", "table:1"))) as wav:
            frames = wav.readframes(wav.getnframes())
        left = frames[0::4] + frames[1::4]
        right = frames[2::4] + frames[3::4]
        self.assertNotEqual(left, right)


if __name__ == "__main__":
    unittest.main()
