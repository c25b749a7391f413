"""A quick look at a built mesh without the engine: its triangles drawn
flat-shaded from one side (painter's order), for the tools' tests (a
weapon's outline is not a box) and for looking at a model while making it:

    /usr/bin/python3 tools/meshview.py models/lock91.b3d out.png [side|top|front|three]
"""

import sys

from PIL import Image, ImageDraw

VIEWS = {
    # screen right, screen up, towards the viewer
    "side": ((0, 0, 1), (0, 1, 0), (1, 0, 0)),      # from the right: barrel to the right
    "top": ((0, 0, 1), (1, 0, 0), (0, 1, 0)),
    "front": ((-1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "three": ((0.6, 0, 0.8), (-0.25, 0.93, 0.19), (0.75, 0.35, -0.56)),
}
LIGHT = (0.45, 0.75, 0.5)


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def render(mesh, view="side", size=256, background=(0, 0, 0, 0)):
    """An RGBA picture of a meshkit.Mesh seen along one of VIEWS, fitted to
    the picture with a margin."""
    right, up, toward = VIEWS[view]
    points = [(_dot(p, right), _dot(p, up), _dot(p, toward)) for p, _, _, _ in mesh.vertices]
    if not points:
        return Image.new("RGBA", (size, size), background)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    span = max(max(xs) - min(xs), max(ys) - min(ys), 1e-6)
    scale = size * 0.9 / span
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    image = Image.new("RGBA", (size, size), background)
    pen = ImageDraw.Draw(image)
    faces = []
    for a, b, c in mesh.triangles:
        pa, pb, pc = points[a], points[b], points[c]
        normal = mesh.vertices[a][1]
        facing = _dot(normal, toward)
        if facing <= 0:
            continue
        light = 0.35 + 0.65 * max(0.0, _dot(normal, LIGHT))
        colour = tuple(int(255 * min(1.0, ch * light)) for ch in mesh.vertices[a][2][:3])
        depth = (pa[2] + pb[2] + pc[2]) / 3
        corners = [(size / 2 + (p[0] - cx) * scale, size / 2 - (p[1] - cy) * scale)
                   for p in (pa, pb, pc)]
        faces.append((depth, corners, colour))
    for _, corners, colour in sorted(faces, key=lambda f: f[0]):
        pen.polygon(corners, fill=colour + (255,))
    return image


def silhouette_fill(mesh, view="side", size=128):
    """How much of the outline's bounding rectangle the mesh covers (a box
    seen square on covers all of it)."""
    alpha = render(mesh, view, size).split()[3]
    box = alpha.getbbox()
    if not box:
        return 0.0
    covered = sum(1 for v in alpha.crop(box).getdata() if v)
    return covered / ((box[2] - box[0]) * (box[3] - box[1]))


def _read(path):
    """A meshkit.Mesh from a built .b3d file (one mesh, normals, colours)."""
    import struct
    from meshkit import Mesh
    data = open(path, "rb").read()
    mesh = Mesh()
    at = data.index(b"VRTS")
    size = struct.unpack_from("<i", data, at + 4)[0]
    flags, sets, set_size = struct.unpack_from("<3i", data, at + 8)
    stride = 4 * (3 + 3 + 4 + sets * set_size)
    for k in range((size - 12) // stride):
        v = struct.unpack_from("<3f3f4f2f", data, at + 20 + k * stride)
        mesh.vertices.append((v[0:3], v[3:6], v[6:10], v[10:12]))
    at = data.index(b"TRIS", at)
    size = struct.unpack_from("<i", data, at + 4)[0]
    values = struct.unpack_from(f"<{(size - 4) // 4}i", data, at + 12)
    mesh.triangles = [values[i:i + 3] for i in range(0, len(values), 3)]
    return mesh


if __name__ == "__main__":
    render(_read(sys.argv[1]), sys.argv[3] if len(sys.argv) > 3 else "side", 512,
           (40, 44, 52, 255)).save(sys.argv[2])
