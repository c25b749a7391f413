"""Teira's own things: the items the realm's maps lay out (the Order's pass,
the key of the Sikar house's back door) with their skins and icons, the
cube's gates and their stone, the stone of the painter's model turned
statue, the skins of the realm's two companions, and the souls' black
blood.

A model is a few boxes, each with its vertex colour, written as one node
whose brush lets the vertex colours through; the game puts the texture on
the node itself (a pickup item takes "<model>.png", a map model its
"texture" key), so every face shows the whole texture once, tinted by its
box's colour. Axes: y up, the item lying flat, its origin at its middle;
the gate stands on its origin."""

import io
import math
import random

from PIL import Image, ImageDraw, ImageFilter

import b3d
from buildlib import archive_file
from gen_effects import splat
from gen_images import png_bytes

# Vertex colours let the texture through; fx 2 uses them.
VERTEX_COLOURS = 2


def _rgba(hex_colour):
    value = int(hex_colour, 16)
    return ((value >> 16 & 255) / 255, (value >> 8 & 255) / 255, (value & 255) / 255, 1.0)


def box_faces(centre, size, colour):
    """The 24 vertices and 12 triangles of a box, wound outward."""
    cx, cy, cz = centre
    hx, hy, hz = (s / 2 for s in size)
    rgba = _rgba(colour)
    vertices, triangles = [], []
    # (normal, the two axes spanning the face)
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    half = (hx, hy, hz)
    for normal, u, v in faces:
        base = len(vertices)
        for su, sv, uv in ((-1, -1, (0, 1)), (1, -1, (1, 1)), (1, 1, (1, 0)), (-1, 1, (0, 0))):
            p = tuple(c + (n + su * a + sv * b) * h
                      for c, n, a, b, h in zip((cx, cy, cz), normal, u, v, half))
            vertices.append((p, tuple(float(n) for n in normal), rgba, uv))
        # Counter-clockwise seen from outside is front for the engine's
        # loader when (v1-v0)x(v2-v0) points outward.
        triangles += [(base, base + 2, base + 1), (base, base + 3, base + 2)]
        a, b, c = (vertices[base + i][0] for i in (0, 2, 1))
        e1 = [b[i] - a[i] for i in range(3)]
        e2 = [c[i] - a[i] for i in range(3)]
        cross = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                 e1[0] * e2[1] - e1[1] * e2[0])
        if sum(cross[i] * normal[i] for i in range(3)) < 0:
            triangles[-2:] = [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return vertices, triangles


def model_bytes(name, boxes):
    """A static model of (centre, size, colour) boxes."""
    vertices, triangles = [], []
    for centre, size, colour in boxes:
        v, t = box_faces(centre, size, colour)
        offset = len(vertices)
        vertices += v
        triangles += [tuple(i + offset for i in tri) for tri in t]
    return b3d.file(b3d.brush(name, VERTEX_COLOURS) +
                    b3d.node(name, (0, 0, 0), (1, 0, 0, 0), b3d.mesh(0, vertices, triangles)))


# --- the models ------------------------------------------------------------------

# The Order's pass: a card on a lanyard clip, 16 by 10 units at scale 1.
ORDER_PASS = [((0, 0, 0), (16, 0.6, 10), "f4f0e4"),
              ((0, 0.35, 3.6), (14, 0.1, 1.6), "962024"),
              ((-7.4, 0.2, 0), (1.6, 0.9, 2.4), "c0c4cc")]
# The Sikar key: a heavy iron key, bow, shaft and bit.
SIKAR_KEY = [((-5, 0, 0), (4, 1, 4), "8a7a5a"),
             ((0.5, 0, 0), (8, 0.8, 1), "8a7a5a"),
             ((4, 0, 1.2), (1, 0.8, 2.4), "8a7a5a"),
             ((2.4, 0, 0.9), (1, 0.8, 1.8), "8a7a5a")]
# The cube's gate, standing on its origin: a block 256 wide, 448 high and
# 256 deep with a brighter band where its seam glows.
GATE = [((0, 224, 0), (256, 448, 256), "b8bccc"),
        ((0, 230, 0), (258, 12, 258), "6fa8ff")]


# --- the pictures ----------------------------------------------------------------

def card_picture():
    size = 128
    image = Image.new("RGB", (size, size), (236, 232, 220))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, size - 1, 28), fill=(150, 32, 36))
    draw.rectangle((6, 38, 46, 92), fill=(120, 120, 128), outline=(60, 60, 64))
    draw.ellipse((16, 46, 36, 66), fill=(210, 180, 150))
    draw.rectangle((14, 68, 38, 92), fill=(70, 80, 100))
    for k, length in enumerate((60, 50, 66, 40)):
        draw.rectangle((56, 44 + 12 * k, 56 + length, 48 + 12 * k), fill=(90, 90, 96))
    draw.polygon([(100, 96), (116, 104), (100, 120), (84, 104)], fill=(220, 190, 80))
    return image


def brass_picture():
    draw_rng = random.Random("teira brass")
    size = 64
    image = Image.new("RGB", (size, size))
    for y in range(size):
        for x in range(size):
            v = 200 + int(30 * math.sin(x * 0.4 + y * 0.13)) + draw_rng.randrange(-12, 12)
            image.putpixel((x, y), (v, int(v * 0.82), int(v * 0.45)))
    return image.filter(ImageFilter.GaussianBlur(0.6))


def stone_picture(name, base, seam=None, size=256):
    rng = random.Random("teira stone " + name)
    small = Image.new("L", (16, 16))
    small.putdata([rng.randrange(256) for _ in range(256)])
    noise = small.resize((size, size), Image.BICUBIC)
    fine = Image.new("L", (64, 64))
    fine.putdata([rng.randrange(256) for _ in range(64 * 64)])
    noise = Image.blend(noise, fine.resize((size, size), Image.BICUBIC), 0.35)
    image = Image.merge("RGB", [noise.point(lambda v, c=c: int(c * (0.7 + 0.3 * v / 255)))
                                for c in base])
    draw = ImageDraw.Draw(image)
    for _ in range(12):
        x, y = rng.randrange(size), rng.randrange(size)
        for _ in range(rng.randrange(3, 7)):
            nx, ny = x + rng.randrange(-14, 15), y + rng.randrange(6, 18)
            draw.line((x, y, nx, ny), fill=tuple(int(c * 0.5) for c in base), width=1)
            x, y = nx, ny
    if seam:
        glow = Image.new("RGB", (size, size))
        pen = ImageDraw.Draw(glow)
        pen.rectangle((0, size // 2 - 4, size - 1, size // 2 + 4), fill=seam)
        pen.rectangle((size // 2 - 3, 0, size // 2 + 3, size - 1), fill=seam)
        image = Image.blend(image, glow.filter(ImageFilter.GaussianBlur(3)), 0.35)
    return image


def icon(picture, outline):
    """A 64 x 64 icon: the item's picture turned on a clear ground, outlined."""
    size = 64
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    item = picture.convert("RGBA").resize((44, 34)).rotate(20, expand=True,
                                                           resample=Image.BICUBIC)
    mask = item.split()[3]
    shadow = Image.new("RGBA", item.size, outline)
    out.paste(shadow, ((size - item.width) // 2 + 2, (size - item.height) // 2 + 2), mask)
    out.paste(item, ((size - item.width) // 2, (size - item.height) // 2), mask)
    return out


def cloth(name, tint, knit):
    """A companion's skin: one panel of cloth, light so that the model's
    vertex colours show, with seams round its edge."""
    rng = random.Random("teira cloth " + name)
    size = 128
    image = Image.new("RGB", (size, size), tint)
    draw = ImageDraw.Draw(image)
    for y in range(0, size, 2):
        shade = tuple(max(0, c - rng.randrange(4, 14)) for c in tint)
        draw.line((0, y, size, y), fill=shade)
    if knit:
        for y in range(0, size, 6):
            for x in range(0, size, 6):
                draw.arc((x, y, x + 6, y + 8), 200, 340, fill=tuple(int(c * 0.8) for c in tint))
    for k in range(7):
        edge = tuple(int(c * (0.65 + 0.05 * k)) for c in tint)
        draw.rectangle((k, k, size - 1 - k, size - 1 - k), outline=edge)
    return image


def jpeg_bytes(image):
    buffer = io.BytesIO()
    image.save(buffer, "JPEG", quality=90)
    return buffer.getvalue()


def generate(context):
    return [
        archive_file("models/orderpass.b3d", model_bytes("orderpass", ORDER_PASS)),
        archive_file("textures/orderpass.png", png_bytes(card_picture())),
        archive_file("textures/orderpassicn.png", png_bytes(icon(card_picture(), (0, 0, 0, 160)))),
        archive_file("models/sikarkey.b3d", model_bytes("sikarkey", SIKAR_KEY)),
        archive_file("textures/sikarkey.png", png_bytes(brass_picture())),
        archive_file("textures/sikarkeyicn.png", png_bytes(icon(brass_picture(), (0, 0, 0, 160)))),
        archive_file("models/tei_gate.b3d", model_bytes("tei_gate", GATE)),
        archive_file("textures/tei_gate.png",
                     png_bytes(stone_picture("gate", (70, 74, 92), seam=(90, 160, 255)))),
        archive_file("textures/rock106.jpg", jpeg_bytes(stone_picture("statue", (168, 164, 156)))),
        archive_file("textures/template_tex12.png",
                     png_bytes(cloth("girl", (236, 228, 214), knit=False))),
        archive_file("textures/template_tex01.png",
                     png_bytes(cloth("boy", (240, 236, 228), knit=True))),
        # The souls' black blood on the ground.
        archive_file("textures/blackbloodsplat.png",
                     png_bytes(splat((24, 22, 26), (4, 4, 6), "black blood splat"))),
    ]


__all__ = ["box_faces", "generate", "model_bytes"]
