"""What the player sees, checked on the generators' own output: weapons
with the outline of a weapon and their muzzle where the flash goes, their
accessories as parts of their own, skies whose horizon meets at the faces'
edges, decals and glows with the transparency their materials need."""

import io
import os
import sys
import unittest

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
if TOOLS_DIR not in sys.path:
    sys.path.insert(0, TOOLS_DIR)

from PIL import Image  # noqa: E402

import gen_effects  # noqa: E402
import gen_skies  # noqa: E402
import gen_weapons  # noqa: E402
import meshview  # noqa: E402

# Muzzle (y, z) where src/player/weapon_models.cpp puts the flash.
FLASH = {"lock91": (0.5, 1.2), "falcon": (0.5, 1.2), "mamba": (0.5, 2.2), "aze10": (0.5, 1.2),
         "nebula": (0.5, 1.2), "shot21": (0.6, 3.8), "csg5": (0.7, 2.5), "csg16": (0.6, 3.8),
         "theorder": (0.6, 3.8), "hurleur": (0.6, 3.8), "wpgun": (0.6, 3.8), "hls0": (0.6, 3.8)}


class Weapons(unittest.TestCase):

    def test_each_weapon_has_a_weapons_outline_and_ends_at_its_flash(self):
        self.assertEqual({k.stem for k in gen_weapons.WEAPONS}, set(FLASH))
        outlines = {}
        for kind in gen_weapons.WEAPONS:
            with self.subTest(weapon=kind.stem):
                mesh = gen_weapons.weapon_mesh(kind)
                low, high = mesh.bounds()
                self.assertAlmostEqual(high[2], FLASH[kind.stem][1], delta=0.05)
                self.assertLess(low[1], 0.0, "a grip below the hand")
                self.assertLess(abs(high[0] + low[0]), 0.5, "centred on the barrel")
                fill = meshview.silhouette_fill(mesh)
                self.assertLess(fill, 0.6, "seen from the side it is no box")
                outlines[kind.stem] = meshview.render(mesh, "side", 64).split()[3]
        # Every family looks different from every other.
        stems = sorted(outlines)
        for i, a in enumerate(stems):
            for b in stems[i + 1:]:
                same = sum(1 for p, q in zip(outlines[a].getdata(), outlines[b].getdata())
                           if bool(p) == bool(q))
                self.assertLess(same / 4096, 0.98, f"{a} and {b}")

    def test_accessories_are_parts_of_their_own_where_they_belong(self):
        for kind in gen_weapons.WEAPONS:
            plain = gen_weapons.weapon_mesh(kind)
            low, high = plain.bounds()
            for name in gen_weapons.variant_names(kind)[1:]:
                with self.subTest(model=name):
                    mesh = gen_weapons.weapon_mesh(kind, name[len(kind.stem):])
                    self.assertGreater(len(mesh.vertices), len(plain.vertices))
                    vlow, vhigh = mesh.bounds()
                    if name.endswith("_s"):
                        self.assertGreater(vhigh[2], high[2] + 0.5, "the suppressor")
                    if "_lu" in name:
                        self.assertGreater(vhigh[1], high[1] + 0.1, "the scope on top")

    def test_every_model_the_catalogue_names_is_made(self):
        made = {a.path for a in gen_weapons.generate(None)}
        catalogue = open(os.path.join(TOOLS_DIR, "catalogue", "weapons.txt")).read().split()
        for path in (p for p in catalogue if p.startswith("models/")):
            self.assertIn(path, made)


class Skies(unittest.TestCase):

    def test_the_side_faces_meet_at_their_edges_and_the_horizon_is_level(self):
        for sky in gen_skies.SKIES:
            faces = dict(gen_skies.sky_faces(sky))
            # Round the sky: each side's right edge is the next one's left edge.
            ring = ["yneg", "xneg", "ypos", "xpos"]
            for a, b in zip(ring, ring[1:] + ring[:1]):
                with self.subTest(sky=sky.prefix, faces=(a, b)):
                    right = [faces[a].getpixel((255, y)) for y in range(0, 256, 8)]
                    left = [faces[b].getpixel((0, y)) for y in range(0, 256, 8)]
                    worst = max(abs(p - q) for r, l in zip(right, left) for p, q in zip(r, l))
                    self.assertLess(worst, 40)
            side = faces["xpos"]
            above, below = side.getpixel((128, 100)), side.getpixel((128, 160))
            self.assertNotEqual(above, below)
            self.assertGreater(len(set(side.getdata())), 500, "a sky, not a flat colour")


class Decals(unittest.TestCase):

    def test_decals_and_particles_have_alpha_and_glows_black_edges(self):
        images = dict(gen_effects.images())
        for path in ("textures/bullethole.png", "textures/bloodsplat.png", "textures/blood.png",
                     "textures/gunflash.png", "textures/sparks.png"):
            with self.subTest(path=path):
                data = io.BytesIO(gen_effects.encoded(images[path], path))
                image = Image.open(data)
                self.assertEqual(image.mode, "RGBA")
                self.assertEqual(image.getpixel((0, 0))[3], 0, "clear at the corner")
                w, h = image.size
                self.assertGreater(image.getpixel((w // 2, h // 2))[3], 200, "solid inside")
        for path in ("textures/flash.bmp", "textures/particlewhite.bmp", "textures/green.jpg"):
            with self.subTest(path=path):
                image = images[path].convert("RGB")
                self.assertLess(sum(image.getpixel((0, 0))), 30)
                w, h = image.size
                self.assertGreater(sum(image.getpixel((w // 2, h // 2))), 200)
        red = images["textures/bloodsplat.png"].getpixel((64, 64))
        self.assertGreater(red[0], 2 * max(red[1], red[2]), "blood is red")


if __name__ == "__main__":
    unittest.main()
