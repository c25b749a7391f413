"""Stand-in assets for catalogued paths that no dedicated generator makes.

The game needs every file it loads to exist (a missing sound ends a run), but
many of them only have to be there: a weapon's texture, a pickup's model, a
click. For those the catalogue line is enough: a small tinted texture, a
unit box mesh or a short mono tone is made from the path's extension. The
tint and pitch come from the path, so two stand-ins are told apart on screen
and by ear, and the same path always gives the same bytes."""

import io
import posixpath
import struct
import zlib

from PIL import Image, ImageDraw

from buildlib import ARCHIVE, DISK, Asset, BuildError, check_relative_path
import gen_sounds

TEXTURE_SIZE = 64
IMAGE_FORMATS = {".png": "PNG", ".jpg": "JPEG", ".jpeg": "JPEG", ".bmp": "BMP", ".tga": "TGA"}


def _seed(path):
    return zlib.crc32(path.encode("utf-8"))


def texture_bytes(path):
    """A checked square in a tint of its own, so stand-ins show as such."""
    seed = _seed(path)
    tint = (64 + seed % 160, 64 + (seed >> 8) % 160, 64 + (seed >> 16) % 160)
    image = Image.new("RGB", (TEXTURE_SIZE, TEXTURE_SIZE), tint)
    draw = ImageDraw.Draw(image)
    half = TEXTURE_SIZE // 2
    dark = tuple(c // 2 for c in tint)
    draw.rectangle((0, 0, half - 1, half - 1), fill=dark)
    draw.rectangle((half, half, TEXTURE_SIZE - 1, TEXTURE_SIZE - 1), fill=dark)
    extension = posixpath.splitext(path)[1].lower()
    buffer = io.BytesIO()
    image.save(buffer, IMAGE_FORMATS[extension])
    return buffer.getvalue()


def _chunk(tag, payload):
    return tag + struct.pack("<i", len(payload)) + payload


def box_b3d(texture=None, size=(1, 1, 1)):
    """A unit box (-0.5..0.5 on each axis, or `size` across) as a Blitz3D
    mesh with one node.

    24 vertices, 4 per face so every face has its own normal and texture
    corners; triangles wound outward, as the engine's loader expects."""
    faces = [  # normal, then the four corners in turn
        ((1, 0, 0), [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
        ((-1, 0, 0), [(-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)]),
        ((0, 1, 0), [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)]),
        ((0, -1, 0), [(-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)]),
        ((0, 0, 1), [(1, -1, 1), (1, 1, 1), (-1, 1, 1), (-1, -1, 1)]),
        ((0, 0, -1), [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)]),
    ]
    uvs = [(0, 1), (0, 0), (1, 0), (1, 1)]
    vertices = b""
    triangles = b""
    for index, (normal, corners) in enumerate(faces):
        for (x, y, z), (u, v) in zip(corners, uvs):
            vertices += struct.pack(
                "<3f3f2f", x * 0.5 * size[0], y * 0.5 * size[1], z * 0.5 * size[2], *normal, u, v
            )
        base = 4 * index
        # The engine shows a B3D triangle whose (v1-v0)x(v2-v0) points out
        # of the mesh; these corner orders give exactly that.
        triangles += struct.pack("<6i", base, base + 1, base + 2, base, base + 2, base + 3)

    body = b""
    brush_id = -1
    if texture:
        texs = texture.encode("latin-1") + b"\0" + struct.pack("<ii5f", 1, 2, 0, 0, 1, 1, 0)
        brus = struct.pack("<i", 1) + b"box\0" + struct.pack("<5fiii", 1, 1, 1, 1, 0, 1, 0, 0)
        body += _chunk(b"TEXS", texs) + _chunk(b"BRUS", brus)
        brush_id = 0
    vrts = _chunk(b"VRTS", struct.pack("<iii", 1, 1, 2) + vertices)
    tris = _chunk(b"TRIS", struct.pack("<i", brush_id) + triangles)
    mesh = _chunk(b"MESH", struct.pack("<i", brush_id) + vrts + tris)
    node = _chunk(b"NODE", b"root\0" + struct.pack("<3f3f4f", 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) + mesh)
    return _chunk(b"BB3D", struct.pack("<i", 1) + body + node)


def plane_b3d(side=1):
    """A unit square (-0.5..0.5 in x and z, or `side` across) lying face-up
    at y = 0: the mesh decals are drawn on (bullet holes, splashes)."""
    h = 0.5 * side
    corners = [(-h, 0, -h), (-h, 0, h), (h, 0, h), (h, 0, -h)]
    uvs = [(0, 1), (0, 0), (1, 0), (1, 1)]
    vertices = b"".join(struct.pack("<3f3f2f", *c, 0, 1, 0, *uv) for c, uv in zip(corners, uvs))
    triangles = struct.pack("<6i", 0, 1, 2, 0, 2, 3)
    vrts = _chunk(b"VRTS", struct.pack("<iii", 1, 1, 2) + vertices)
    tris = _chunk(b"TRIS", struct.pack("<i", -1) + triangles)
    mesh = _chunk(b"MESH", struct.pack("<i", -1) + vrts + tris)
    node = _chunk(b"NODE", b"root\0" + struct.pack("<3f3f4f", 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) + mesh)
    return _chunk(b"BB3D", struct.pack("<i", 1) + node)


# Stand-ins whose shape matters to the code that uses them.
SHAPED_MESHES = {
    "models/plane_decal.b3d": plane_b3d,
    # The camp's ship, seen from afar in its cut-scenes: a hull long along z
    # whose top takes the main rotor (14.5 up), and the rotors' blade disc.
    "models/oc1.b3d": lambda: box_b3d(size=(48, 28, 88)),
    "models/oc1_helix.b3d": lambda: plane_b3d(112),
}


def tone_bytes(path):
    """0.15 s mono tone between 300 and 1500 Hz."""
    freq = 300 + _seed(path) % 1200
    return gen_sounds.wav_bytes([gen_sounds.tone_samples(freq, 0.15, 0.5 * gen_sounds.PEAK)])


def placeholder(place, path):
    """The stand-in Asset for one catalogue entry, or BuildError when the
    kind of file needs a real generator."""
    check_relative_path(path)
    extension = posixpath.splitext(path)[1].lower()
    if extension in IMAGE_FORMATS:
        data = texture_bytes(path)
    elif extension == ".b3d":
        data = SHAPED_MESHES.get(path, box_b3d)()
    elif extension == ".wav":
        data = tone_bytes(path)
    else:
        raise BuildError(f"no generator makes {place} {path}, and a '{extension}' file "
                         "cannot be a stand-in")
    return Asset(place, path, data)


def fill(catalogue, assets):
    """Stand-ins for every catalogued path the generators did not produce."""
    produced = {(a.place, a.path) for a in assets if not a.is_dir}
    return [placeholder(e.place, e.path) for e in catalogue
            if (e.place, e.path) not in produced]


__all__ = ["ARCHIVE", "DISK", "box_b3d", "fill", "placeholder", "plane_b3d"]
