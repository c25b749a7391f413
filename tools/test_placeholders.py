"""Stand-ins for catalogued assets that have no generator of their own."""

import io
import os
import struct
import sys
import tempfile
import unittest
import wave

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
if TOOLS_DIR not in sys.path:
    sys.path.insert(0, TOOLS_DIR)

from PIL import Image  # noqa: E402

import build_data  # noqa: E402
import buildlib  # noqa: E402
from buildlib import BuildError  # noqa: E402
import gen_placeholders  # noqa: E402


def walk_chunks(data, start, end, depth=0, out=None):
    """(depth, tag) of every chunk, checking each size fits its parent."""
    out = [] if out is None else out
    fixed = {b"BB3D": 4, b"NODE": None, b"MESH": 4, b"VRTS": None, b"TRIS": None,
             b"TEXS": None, b"BRUS": None}
    pos = start
    while pos < end:
        tag = data[pos:pos + 4]
        (size,) = struct.unpack_from("<i", data, pos + 4)
        body = pos + 8
        if size < 0 or body + size > end:
            raise AssertionError(f"chunk {tag} of {size} bytes overruns its parent")
        out.append((depth, tag))
        if tag == b"BB3D" or tag == b"MESH":
            walk_chunks(data, body + 4, body + size, depth + 1, out)
        elif tag == b"NODE":
            name_end = data.index(b"\0", body)
            walk_chunks(data, name_end + 1 + 40, body + size, depth + 1, out)
        elif tag not in fixed:
            raise AssertionError(f"unexpected chunk {tag}")
        pos = body + size
    return out


class Placeholders(unittest.TestCase):

    def test_each_kind_of_file_gets_a_stand_in_of_its_format(self):
        cases = [("archive", "textures/a.png", "PNG"), ("archive", "textures/b.jpg", "JPEG"),
                 ("archive", "textures/c.bmp", "BMP"), ("archive", "textures/d.tga", "TGA")]
        for place, path, image_format in cases:
            with self.subTest(path=path):
                asset = gen_placeholders.placeholder(place, path)
                self.assertEqual((asset.place, asset.path), (place, path))
                self.assertEqual(Image.open(io.BytesIO(asset.data)).format, image_format)

        sound = gen_placeholders.placeholder("disk", "sounds/click.wav")
        with wave.open(io.BytesIO(sound.data)) as handle:
            self.assertEqual(handle.getnchannels(), 1)
            self.assertEqual(handle.getsampwidth(), 2)

    def test_the_box_mesh_chunks_nest_and_fit(self):
        for mesh in (gen_placeholders.box_b3d(), gen_placeholders.box_b3d("box.png")):
            chunks = walk_chunks(mesh, 0, len(mesh))
            tags = [tag for _, tag in chunks]
            self.assertEqual(tags[0], b"BB3D")
            for tag in (b"NODE", b"MESH", b"VRTS", b"TRIS"):
                self.assertIn(tag, tags)

    def test_the_decal_plane_is_one_face_up_square(self):
        mesh = gen_placeholders.placeholder("archive", "models/plane_decal.b3d").data
        self.assertEqual(mesh, gen_placeholders.plane_b3d())
        vrts = mesh.index(b"VRTS")
        (size,) = struct.unpack_from("<i", mesh, vrts + 4)
        self.assertEqual((size - 12) // 32, 4)
        for i in range(4):
            x, y, z, nx, ny, nz = struct.unpack_from("<3f3f", mesh, vrts + 20 + i * 32)
            self.assertEqual((y, nx, ny, nz), (0, 0, 1, 0))
        tris = mesh.index(b"TRIS")
        a, b, c = struct.unpack_from("<3i", mesh, tris + 12)
        pa, pb, pc = (struct.unpack_from("<3f", mesh, vrts + 20 + j * 32) for j in (a, b, c))
        e1 = [pb[k] - pa[k] for k in range(3)]
        e2 = [pc[k] - pa[k] for k in range(3)]
        self.assertGreater(e1[2] * e2[0] - e1[0] * e2[2], 0, "the square faces up")

    def test_the_box_triangles_point_outward_and_index_their_vertices(self):
        mesh = gen_placeholders.box_b3d()
        vrts = mesh.index(b"VRTS")
        (size,) = struct.unpack_from("<i", mesh, vrts + 4)
        flags, sets, set_size = struct.unpack_from("<iii", mesh, vrts + 8)
        stride = 4 * (3 + (3 if flags & 1 else 0) + sets * set_size)
        count = (size - 12) // stride
        self.assertEqual(count, 24)
        verts = [struct.unpack_from("<3f3f", mesh, vrts + 20 + i * stride) for i in range(count)]
        tris = mesh.index(b"TRIS")
        (tsize,) = struct.unpack_from("<i", mesh, tris + 4)
        indices = struct.unpack_from(f"<{(tsize - 4) // 4}i", mesh, tris + 12)
        self.assertEqual(len(indices), 36)
        for i in range(0, 36, 3):
            a, b, c = (verts[j] for j in indices[i:i + 3])
            e1 = [b[k] - a[k] for k in range(3)]
            e2 = [c[k] - a[k] for k in range(3)]
            cross = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                     e1[0] * e2[1] - e1[1] * e2[0])
            normal = a[3:6]
            self.assertGreater(sum(cross[k] * normal[k] for k in range(3)), 0)

    def test_same_path_same_bytes_and_different_paths_differ(self):
        a = gen_placeholders.placeholder("archive", "textures/x.png").data
        self.assertEqual(a, gen_placeholders.placeholder("archive", "textures/x.png").data)
        self.assertNotEqual(a, gen_placeholders.placeholder("archive", "textures/y.png").data)

    def test_kinds_that_need_a_real_generator_are_refused(self):
        for path in ("maps/room.bsp", "fonts/big.xml", "shaders/map.vert", "scripts/maps/a.map"):
            with self.subTest(path=path):
                with self.assertRaisesRegex(BuildError, "no generator makes"):
                    gen_placeholders.placeholder("archive", path)

    def test_a_build_fills_only_what_the_generators_left_out(self):
        class Fake:
            @staticmethod
            def generate(context):
                return [buildlib.archive_file("textures/made.png", b"real")]

        with tempfile.TemporaryDirectory() as temp:
            catalogue = os.path.join(temp, "catalogue")
            os.mkdir(catalogue)
            with open(os.path.join(catalogue, "a.txt"), "w", encoding="utf-8") as handle:
                handle.write("archive textures/made.png\narchive models/gun.b3d\n")
            with open(os.path.join(catalogue, "b.txt"), "w", encoding="utf-8") as handle:
                handle.write("disk sounds/shot.wav\n")
            assets, _ = build_data.produce(temp, catalogue, generators=(Fake,))
            by_path = {a.path: a for a in assets}
            self.assertEqual(by_path["textures/made.png"].data, b"real")
            self.assertTrue(by_path["models/gun.b3d"].data.startswith(b"BB3D"))
            self.assertEqual(by_path["sounds/shot.wav"].place, "disk")

    def test_a_path_listed_in_two_catalogue_files_is_refused(self):
        with tempfile.TemporaryDirectory() as temp:
            for name in ("a.txt", "b.txt"):
                with open(os.path.join(temp, name), "w", encoding="utf-8") as handle:
                    handle.write("disk sounds/shot.wav\n")
            with self.assertRaisesRegex(BuildError, "already listed"):
                buildlib.read_catalogue(temp)


if __name__ == "__main__":
    unittest.main()
