"""Checks the level generator: the BSP files it writes are safe for the
engine's loader, their faces show from the open side, the openings are open,
the lightmaps suit the engine's 4x modulation and every texture exists.

    /usr/bin/python3 -m unittest discover -s tools -p 'test_*.py'
"""

import io
import os
import random
import struct
import sys
import unittest

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
if TOOLS_DIR not in sys.path:
    sys.path.insert(0, TOOLS_DIR)

from PIL import Image  # noqa: E402

import bsp  # noqa: E402
import buildlib  # noqa: E402
import gen_levels  # noqa: E402
from build_data import Context  # noqa: E402
from buildlib import BuildError  # noqa: E402

DATA_DIR = os.path.join(os.path.dirname(TOOLS_DIR), "data")
CATALOGUE = os.path.join(TOOLS_DIR, "catalogue")

# Probes are taken this far off a face; every coordinate in the level files
# is a whole unit, so half a unit never lands on another surface.
NUDGE = 0.5


def face_corners(level, face):
    first = face.first_vertex
    return [level.vertices[first + i].position for i in range(face.num_vertices)]


def face_triangles(level, face):
    used = level.meshverts[face.first_meshvert:face.first_meshvert + face.num_meshverts]
    corners = face_corners(level, face)
    return [tuple(corners[i] for i in used[k:k + 3]) for k in range(0, len(used), 3)]


def sub(u, v):
    return tuple(a - b for a, b in zip(u, v))


def cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def dot(u, v):
    return sum(a * b for a, b in zip(u, v))


def is_open(description, point):
    """Inside a room and outside every block."""
    return (any(room.box.holds(point) for room in description.rooms)
            and not any(block.box.holds(point) for block in description.blocks))


def room_at(description, point):
    return next(room.name for room in description.rooms if room.box.holds(point))


def covers(level, point, normal):
    """Whether some face of the file lies at the point, facing along normal."""
    for face in level.faces:
        if tuple(face.normal) != normal:
            continue
        corners = face_corners(level, face)
        if all(min(c[i] for c in corners) <= point[i] <= max(c[i] for c in corners)
               for i in range(3)):
            return True
    return False


class GeneratedLevels(unittest.TestCase):
    """Every level of data/levels/, as the build makes it."""

    @classmethod
    def setUpClass(cls):
        cls.assets = gen_levels.generate(Context(DATA_DIR))
        cls.files = {a.path: a.data for a in cls.assets}
        cls.levels = {}
        for path in gen_levels.level_sources(DATA_DIR):
            description = gen_levels.read_level(path)
            data = cls.files[f"maps/{description.name}.bsp"]
            cls.levels[description.name] = (description, data, bsp.read(data))

    def test_the_levels_the_game_starts_in_are_built(self):
        for name in ("test_box", "sur_sghouse_day", "arc_intro"):
            self.assertIn(name, self.levels)

    def test_every_file_passes_the_loader_checks(self):
        for name, (_, data, level) in self.levels.items():
            with self.subTest(level=name):
                self.assertEqual(bsp.problems(data), [])
                self.assertGreaterEqual(len(data), bsp.READ_HEADER_SIZE)
                self.assertEqual(data[:8], b"IBSP" + struct.pack("<i", 46))
                for number, (offset, length) in enumerate(level.directory):
                    self.assertEqual(offset % 4, 0, f"lump {number}")
                    self.assertGreaterEqual(offset, bsp.READ_HEADER_SIZE, f"lump {number}")
                self.assertEqual(level.models[0][6:8], (0, len(level.faces)))
                self.assertGreater(len(level.lightmaps), 0)
                for face in level.faces:
                    self.assertEqual((face.type, face.num_vertices, face.num_meshverts),
                                     (bsp.FACE_POLYGON, 4, 6))
                    self.assertEqual(face.fog, -1)
                    self.assertNotEqual(face.lightmap, -1)
                self.assertIn(b'"classname" "worldspawn"\n', level.entities)

    def test_model_bounds_hold_every_vertex(self):
        for name, (description, _, level) in self.levels.items():
            with self.subTest(level=name):
                mins, maxs = level.models[0][0:3], level.models[0][3:6]
                for v in level.vertices:
                    for i in range(3):
                        self.assertTrue(mins[i] <= v.position[i] <= maxs[i])

    def test_triangles_wind_against_their_normal_as_the_engine_shows_them(self):
        for name, (_, _, level) in self.levels.items():
            for number, face in enumerate(level.faces):
                with self.subTest(level=name, face=number):
                    self.assertEqual(sorted(abs(c) for c in face.normal), [0.0, 0.0, 1.0])
                    first = face.first_vertex
                    for i in range(face.num_vertices):
                        self.assertEqual(level.vertices[first + i].normal, face.normal)
                    for v0, v1, v2 in face_triangles(level, face):
                        turn = dot(cross(sub(v1, v0), sub(v2, v0)), face.normal)
                        self.assertLess(turn, 0)

    def test_every_face_looks_into_open_space_from_its_boundary(self):
        """In front of a face is open space; behind it is a block, the
        outside or, through a shared wall, another room, never more of the
        space it faces."""
        for name, (description, _, level) in self.levels.items():
            for number, face in enumerate(level.faces):
                with self.subTest(level=name, face=number):
                    corners = face_corners(level, face)
                    centre = tuple(sum(c[i] for c in corners) / 4 for i in range(3))
                    front = tuple(c + NUDGE * n for c, n in zip(centre, face.normal))
                    back = tuple(c - NUDGE * n for c, n in zip(centre, face.normal))
                    self.assertTrue(is_open(description, front), f"{front} is not open")
                    if is_open(description, back):
                        self.assertNotEqual(room_at(description, back),
                                            room_at(description, front))

    def test_surfaces_are_closed_except_where_open_space_lies_behind(self):
        """Samples every room and block surface: a face must cover the
        sample exactly when there is open space in front of it and no
        opening crosses it (a doorway, or a block standing against it)."""
        for name, (description, _, level) in self.levels.items():
            surfaces = gen_levels._room_surfaces(description)
            for block in description.blocks:
                surfaces.extend(gen_levels._box_faces(block.box, False, "", "", ""))
            for surface in surfaces:
                (a0, b0), (a1, b1) = surface.lo, surface.hi
                for a in range(a0 + 5, a1, 24):
                    for b in range(b0 + 5, b1, 24):
                        point = surface.point(a, b)
                        front = tuple(p + NUDGE * n for p, n in zip(point, surface.normal))
                        doorway = surface.room is not None and any(
                            o.box.holds(point) for o in description.openings)
                        expected = is_open(description, front) and not doorway
                        with self.subTest(level=name, point=point, normal=surface.normal):
                            self.assertEqual(covers(level, point, surface.normal), expected)

    def test_each_opening_lets_a_probe_through_the_wall(self):
        for name, (description, _, level) in self.levels.items():
            for opening in description.openings:
                with self.subTest(level=name, line=opening.line):
                    centre = opening.box.centre
                    for axis in range(3):
                        for sign in (-1.0, 1.0):
                            normal = tuple(sign if i == axis else 0.0 for i in range(3))
                            self.assertFalse(covers(level, centre, normal))

    def test_face_textures_are_archive_images_and_plain_geometry(self):
        archive = {a.path for a in self.assets if a.place == buildlib.ARCHIVE}
        for name, (_, _, level) in self.levels.items():
            self.assertEqual(len(level.shaders), len(set(level.shaders)))
            for shader in level.shaders:
                with self.subTest(level=name, shader=shader):
                    self.assertLessEqual(len(shader), 63)
                    self.assertTrue(shader.startswith("textures/"))
                    self.assertNotIn(".", shader)
                    self.assertIn(shader + ".png", archive)
                    # The loader would read a script named after the set and
                    # move matching faces out of the world geometry.
                    set_name = shader.split("/")[1]
                    self.assertNotIn(f"scripts/{set_name}.shader", archive)
                    image = Image.open(io.BytesIO(self.files[shader + ".png"]))
                    self.assertEqual(image.mode, "RGB")
                    width, height = image.size
                    self.assertEqual(width, height)
                    self.assertEqual(width & (width - 1), 0, "not a power of two")
            used = {f.texture for f in level.faces}
            self.assertEqual(used, set(range(len(level.shaders))))

    def test_a_door_shows_its_picture_once_and_its_border_on_the_edges(self):
        _, _, level = self.levels["arc_training"]
        door = level.shaders.index(gen_levels.shader_name("door"))
        broad = edges = 0
        for face in level.faces:
            if face.texture != door:
                continue
            first = face.first_vertex
            sts = [level.vertices[first + i].st for i in range(face.num_vertices)]
            spans = [max(st[k] for st in sts) - min(st[k] for st in sts) for k in (0, 1)]
            self.assertEqual(min(min(st) for st in sts), 0.0)
            if min(spans) == 1.0:
                broad += 1
            else:   # 8 units of a 128-unit picture across, the rest along
                self.assertEqual(sorted(spans), [8 / 128, 1.0])
                edges += 1
        # Two doors against the west wall, each with its side and edges to the room.
        self.assertEqual(broad, 2)
        self.assertGreater(edges, 0)

    def test_lightmaps_stay_in_the_engines_range_and_faces_use_their_own_block(self):
        size = bsp.LIGHTMAP_SIZE
        for name, (_, _, level) in self.levels.items():
            with self.subTest(level=name):
                for page in level.lightmaps:
                    self.assertLessEqual(max(page), gen_levels.LIGHTMAP_FULL)
                    self.assertGreater(min(page[i] for i in range(0, len(page), 97)), -1)
                taken = {}
                for number, face in enumerate(level.faces):
                    x, y, w, h = face.lightmap_rect
                    border = gen_levels.LUXEL_BORDER
                    self.assertTrue(0 <= x - border and x + w + border <= size)
                    self.assertTrue(0 <= y - border and y + h + border <= size)
                    cells = {(face.lightmap, i, j)
                             for i in range(x - border, x + w + border)
                             for j in range(y - border, y + h + border)}
                    self.assertFalse(cells & set(taken), f"face {number} shares luxels")
                    taken.update(dict.fromkeys(cells, number))
                    # The corners sample the luxel centres at the block's corners.
                    first = face.first_vertex
                    us = sorted({level.vertices[first + i].lightmap_uv[0] for i in range(4)})
                    vs = sorted({level.vertices[first + i].lightmap_uv[1] for i in range(4)})
                    self.assertAlmostEqual(us[0] * size, x + 0.5, places=4)
                    self.assertAlmostEqual(us[-1] * size, x + w - 0.5, places=4)
                    self.assertAlmostEqual(vs[0] * size, y + 0.5, places=4)
                    self.assertAlmostEqual(vs[-1] * size, y + h - 0.5, places=4)

    def test_the_floor_is_brightest_under_the_light(self):
        _, _, level = self.levels["test_box"]
        floor = next(f for f in level.faces if tuple(f.normal) == (0.0, 0.0, 1.0))
        x, y, w, h = floor.lightmap_rect
        page = level.lightmaps[floor.lightmap]

        def luxel(i, j):
            at = ((y + j) * bsp.LIGHTMAP_SIZE + x + i) * 3
            return sum(page[at:at + 3])

        centre = luxel(w // 2, h // 2)
        self.assertGreater(centre, luxel(0, 0) + 30)
        self.assertGreater(luxel(w // 4, h // 2), luxel(0, h // 2))

    def test_the_catalogue_lists_what_the_generator_makes_and_every_level_is_made(self):
        # Each realm keeps its levels in a catalogue file of its own.
        listed = {(e.place, e.path) for e in buildlib.read_catalogue(CATALOGUE)}
        made = {(a.place, a.path) for a in self.assets}
        self.assertEqual(made - listed, set(), "made but catalogued nowhere")
        levels = {entry for entry in listed if entry[1].endswith(".bsp")}
        self.assertEqual(levels - made, set(), "catalogued levels the generator does not make")

    def test_a_second_run_gives_the_same_bytes(self):
        again = gen_levels.generate(Context(DATA_DIR))
        self.assertEqual({a.path: a.data for a in again}, self.files)


GOOD_ROOM = "room main 0 0 0 256 256 128 floor=tiles wall=plaster ceiling=plaster"


class LevelDescriptions(unittest.TestCase):

    def parse(self, text, name="sample"):
        return gen_levels.parse_level(text, "levels/sample.txt", name)

    def test_refuses_bad_lines_naming_file_and_line(self):
        cases = [
            ("unknown keyword", f"{GOOD_ROOM}\nwindow 1 2 3", 2),
            ("too few numbers", "room main 0 0 0 256 256 floor=tiles", 1),
            ("not whole numbers", "room main 0 0 0 256 256 12.5 floor=tiles", 1),
            ("minimum above maximum", f"{GOOD_ROOM}\nblock b 10 10 0 5 20 20 texture=wood", 2),
            ("unknown texture", "room main 0 0 0 256 256 128 floor=lava wall=plaster "
                                "ceiling=plaster", 1),
            ("missing surface", "room main 0 0 0 256 256 128 floor=tiles wall=plaster", 1),
            ("surface given twice", "room main 0 0 0 256 256 128 floor=tiles floor=tiles "
                                    "wall=plaster ceiling=plaster", 1),
            ("unknown key", f"{GOOD_ROOM}\nblock b 0 0 0 8 8 8 texture=wood side=wood", 2),
            ("name taken", f"{GOOD_ROOM}\n# note\nblock main 0 0 0 8 8 8 texture=wood", 3),
            ("bad name", f"{GOOD_ROOM}\nblock Crate 0 0 0 8 8 8 texture=wood", 2),
            ("block outside the rooms", f"{GOOD_ROOM}\nblock b 250 0 0 300 8 8 texture=wood", 2),
            ("blocks overlap", f"{GOOD_ROOM}\nblock a 0 0 0 64 64 32 texture=wood\n"
                               "block b 32 32 0 96 96 32 texture=wood", 3),
            ("rooms overlap", f"{GOOD_ROOM}\nroom other 128 0 0 512 256 128 floor=tiles "
                              "wall=plaster ceiling=plaster", 2),
            ("opening into nothing", f"{GOOD_ROOM}\nopening 248 64 0 264 128 96", 2),
            ("opening through no wall", f"{GOOD_ROOM}\nopening 64 64 0 128 128 96", 2),
            ("light outside", f"{GOOD_ROOM}\nlight 300 10 10 100 0.5", 2),
            ("light inside a block", f"{GOOD_ROOM}\nblock b 0 0 0 64 64 64 texture=wood\n"
                                     "light 32 32 32 100 0.5", 3),
            ("light colour above 1", f"{GOOD_ROOM}\nlight 10 10 10 100 0.5 2 1 1", 2),
            ("light without radius", f"{GOOD_ROOM}\nlight 10 10 10", 2),
            ("light radius not a number", f"{GOOD_ROOM}\nlight 10 10 10 far 0.5", 2),
            ("ambient above 1", f"ambient 1.5\n{GOOD_ROOM}", 1),
            ("ambient of two values", f"ambient 0.2 0.3\n{GOOD_ROOM}", 1),
        ]
        for label, text, line in cases:
            with self.subTest(case=label):
                with self.assertRaises(BuildError) as caught:
                    self.parse(text)
                self.assertTrue(str(caught.exception).startswith(f"levels/sample.txt:{line}: "),
                                str(caught.exception))

    def test_refuses_a_level_without_rooms_or_with_a_bad_name(self):
        for label, text, name in [("no room", "ambient 0.2\n", "sample"),
                                  ("upper case name", GOOD_ROOM, "Sample"),
                                  ("name too long", GOOD_ROOM, "x" * 50)]:
            with self.subTest(case=label):
                with self.assertRaises(BuildError) as caught:
                    self.parse(text, name)
                self.assertTrue(str(caught.exception).startswith("levels/sample.txt: "))

    def test_reads_every_kind_of_line(self):
        level = self.parse(
            "# a corridor joins two rooms\n"
            "ambient 0.1 0.2 0.3\n"
            "room a 0 0 0 256 256 128 floor=wood wall=plaster ceiling=plaster  # first\n"
            "room hall 256 96 0 512 160 128 floor=tiles wall=metal ceiling=metal\n"
            "room b 512 0 0 768 256 128 floor=wood wall=plaster ceiling=plaster\n"
            "opening 248 96 0 264 160 128\n"
            "opening 504 96 0 520 160 128\n"
            "block crate 0 0 0 32 32 32 texture=wood_dark top=metal\n"
            "light 128 128 100 300 0.8 1 0.5 0.25\n"
            "light 640 128 100 300 0.8\n")
        self.assertEqual(level.ambient, (0.1, 0.2, 0.3))
        self.assertEqual([r.name for r in level.rooms], ["a", "hall", "b"])
        self.assertEqual(level.rooms[1].wall, "metal")
        self.assertEqual(len(level.openings), 2)
        self.assertEqual((level.blocks[0].texture, level.blocks[0].top), ("wood_dark", "metal"))
        self.assertEqual(level.lights[0].colour, (1.0, 0.5, 0.25))
        self.assertEqual(level.lights[1].colour, (1.0, 1.0, 1.0))
        data, textures = gen_levels.level_bsp(level)
        self.assertEqual(bsp.problems(data), [])
        # The corridor's two end walls are cut away whole.
        ends = [f for f in gen_levels.faces(level)
                if f.room == "hall" and f.axis == 0]
        self.assertEqual(ends, [])


    def test_a_room_under_the_sky_has_no_ceiling_and_its_tallest_block_a_top(self):
        level = self.parse(
            "room yard 0 0 0 512 512 256 floor=snow wall=rock ceiling=sky\n"
            "block tower 0 0 0 64 64 256 texture=stone top=snow\n")
        faces = gen_levels.faces(level)
        tops = [f for f in faces if f.axis == 2 and f.plane == 256]
        self.assertEqual([(f.room, f.texture) for f in tops], [(None, "snow")])
        self.assertEqual({f.plane for f in faces if f.room == "yard" and f.axis == 2}, {0})
        self.assertEqual(bsp.problems(gen_levels.level_bsp(level)[0]), [])
        with self.assertRaises(BuildError):
            self.parse("room yard 0 0 0 512 512 256 floor=sky wall=rock ceiling=rock\n")


class Subtraction(unittest.TestCase):

    def test_pieces_cover_the_rectangle_less_the_holes_exactly_once(self):
        rng = random.Random(7)
        for case in range(60):
            lo, hi = (0, 0), (rng.randrange(4, 20), rng.randrange(4, 20))
            holes = []
            for _ in range(rng.randrange(0, 5)):
                a, b = rng.randrange(-3, hi[0] + 3), rng.randrange(-3, hi[1] + 3)
                holes.append(((a, b), (a + rng.randrange(1, 8), b + rng.randrange(1, 8))))
            pieces = gen_levels.subtract(lo, hi, holes)
            with self.subTest(case=case, hi=hi, holes=holes):
                for x in range(hi[0]):
                    for y in range(hi[1]):
                        cell = (x + 0.5, y + 0.5)
                        holed = any(h[0][0] < cell[0] < h[1][0] and h[0][1] < cell[1] < h[1][1]
                                    for h in holes)
                        count = sum(p[0][0] < cell[0] < p[1][0] and p[0][1] < cell[1] < p[1][1]
                                    for p in pieces)
                        self.assertEqual(count, 0 if holed else 1, cell)


def corrupt(data, edit):
    copy = bytearray(data)
    edit(copy)
    return bytes(copy)


def set_entry(number, offset=None, length=None):
    def edit(data):
        old_offset, old_length = struct.unpack_from("<ii", data, 8 + 8 * number)
        struct.pack_into("<ii", data, 8 + 8 * number,
                         old_offset if offset is None else offset,
                         old_length if length is None else length)
    return edit


def set_face_field(field, value, face=0):
    def edit(data):
        offset = struct.unpack_from("<i", data, 8 + 8 * bsp.FACES)[0]
        struct.pack_into("<i", data, offset + face * bsp.FACE.size + 4 * field, value)
    return edit


def set_meshvert(index, value):
    def edit(data):
        offset = struct.unpack_from("<i", data, 8 + 8 * bsp.MESHVERTS)[0]
        struct.pack_into("<i", data, offset + 4 * index, value)
    return edit


class Reader(unittest.TestCase):
    """The checks that stand between a level file and the engine."""

    @classmethod
    def setUpClass(cls):
        level = gen_levels.read_level(os.path.join(DATA_DIR, "levels", "test_box.txt"))
        cls.good, _ = gen_levels.level_bsp(level)

    def test_a_sound_file_has_no_problems(self):
        self.assertEqual(bsp.problems(self.good), [])

    def test_finds_each_kind_of_damage(self):
        size = len(self.good)
        entities = bsp.read(self.good).directory[bsp.ENTITIES]
        cases = [
            ("shorter than the header", lambda d: d.__delitem__(slice(100, None)), "header"),
            ("wrong magic", lambda d: d.__setitem__(slice(0, 4), b"VBSP"), "magic"),
            ("wrong version", lambda d: struct.pack_into("<i", d, 4, 38), "version"),
            ("lump past the end", set_entry(bsp.VERTEXES, length=size), "outside"),
            ("negative offset", set_entry(bsp.FACES, offset=-8), "outside"),
            ("part of a record", set_entry(bsp.FACES, length=100), "multiple"),
            ("no world model", set_entry(bsp.MODELS, length=0), "model 0"),
            ("texture out of range", set_face_field(0, 7), "texture"),
            ("negative texture", set_face_field(0, -1), "texture"),
            ("fog without fogs", set_face_field(1, 0), "fog"),
            ("lightmap out of range", set_face_field(7, 1), "lightmap"),
            ("vertices past the lump", set_face_field(3, 22), "vertices"),
            ("meshverts past the lump", set_face_field(5, 33), "meshverts"),
            ("meshvert past its face", set_meshvert(2, 4), "meshvert 4"),
            ("unknown face type", set_face_field(2, 9), "type"),
            ("entity text without NUL",
             lambda d: d.__setitem__(entities[0] + entities[1] - 1, ord("\n")), "NUL"),
            ("visdata not filled", set_entry(bsp.VISDATA, offset=0, length=12), "visdata"),
        ]
        for label, edit, word in cases:
            with self.subTest(case=label):
                found = bsp.problems(corrupt(self.good, edit))
                self.assertTrue(any(word in p for p in found), found)

    def test_patch_sizes_must_be_odd(self):
        level = bsp.read(self.good)
        for size, ok in [((3, 3), True), ((2, 2), False), ((1, 3), False), ((5, 3), False)]:
            face = bsp.Face(0, -1, bsp.FACE_PATCH, 0, 9, 0, 0, 0, (0, 0, 0, 0), (0, 0, 1), size)
            with self.subTest(size=size):
                self.assertEqual(bsp._face_problems(0, face, level) == [], ok)


if __name__ == "__main__":
    unittest.main()
