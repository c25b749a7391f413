"""The menus' pictures: every catalogued one is made, at the size the menus
draw it, with a transparent background around what it shows."""

import io
import os
import sys
import unittest
from types import SimpleNamespace

from PIL import Image

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
if TOOLS_DIR not in sys.path:
    sys.path.insert(0, TOOLS_DIR)

import buildlib     # noqa: E402
import gen_shops    # noqa: E402

CATALOGUE_FILE = os.path.join(TOOLS_DIR, "catalogue", "menus_shops.txt")


def images():
    assets = gen_shops.generate(SimpleNamespace(data_dir=None))
    return {a.path: Image.open(io.BytesIO(a.data)) for a in assets}


class MenuPictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.images = images()

    def test_every_catalogued_picture_is_made(self):
        catalogue = buildlib.read_catalogue(CATALOGUE_FILE)
        for entry in catalogue:
            self.assertIn(entry.path, self.images, entry.path)

    def test_sizes_are_what_the_menus_draw(self):
        for path, image in self.images.items():
            name = os.path.basename(path)
            if name in {"menu_arrow.png", "menu_arrow_reverse.png"}:
                continue
            expected = (64, 64) if name == "empty.png" else (128, 128)
            if name[:-len("icn.png")] in gen_shops.OUTFITS:
                expected = gen_shops.FIGURE
            self.assertEqual(image.size, expected, path)
            self.assertEqual(image.mode, "RGBA", path)

    def test_the_corners_are_clear_and_the_middle_is_not(self):
        for path, image in self.images.items():
            w, h = image.size
            self.assertEqual(image.getpixel((0, 0))[3], 0, path)
            if not path.endswith("empty.png"):
                self.assertGreater(image.getpixel((w // 2, h // 2))[3], 0, path)

    def test_the_two_arrows_mirror_each_other(self):
        left = self.images["textures/gui/menus/menu_arrow.png"]
        right = self.images["textures/gui/menus/menu_arrow_reverse.png"]
        self.assertEqual(left.transpose(Image.FLIP_LEFT_RIGHT).tobytes(), right.tobytes())


if __name__ == "__main__":
    unittest.main()
