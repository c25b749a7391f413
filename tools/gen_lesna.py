"""Lesna's own props and pictures, each made for the way the game shows it
(src/scripts/script_les*.cpp, src/cinematics/s_lyria01encounter.cpp,
s_towerunitproblem.cpp, src/creatures/object_aracnea.cpp):

- shield.b3d: Lyria's energy shield, a shallow cap bulging towards +z (the
  script turns it to face the hero and shows it at scale 12, 36 units
  across, for 100 ms at each impact, drawn with transflash0.png's alpha,
  unlit, both sides);
- helix.b3d with helix.png: the pier's wind rotor, three blades in the xy
  plane round its hub, turned about z and shown at scale 12 (120 across);
- binoculars.b3d: hung in Lyria's right hand ("Bras .R", in the joint's
  model units, about 0.6 wide), wearing rifle.png with the cartoon look;
- key.b3d with key.png and the inventory's keyicn.png: the building key
  the possessed tower unit drops, a pickup about 8 units long;
- bottleicn.png, filledbottleicn.png: the sample bottle, empty and full;
- les_water.png: the surface of the lake and the river;
- the characters' skins of Lesna's people (a light cloth grain in a tint,
  as gen_images.skin makes them), the tower units' template_tex03.png and
  the corrupted template_tex03_re.png that the cut-scene puts on one of
  them;
- les_tree.b3d with les_bark.png: the trees of the forest and the plain,
  a trunk and three crowns of leaves."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

from buildlib import archive_file
from gen_effects import encoded
from gen_images import skin, tiled_noise
from meshkit import Mesh, rgba

WHITE = rgba("ffffff")


# --- models --------------------------------------------------------------------

def shield():
    """A cap of a sphere of radius 4 cut 2.6 from its axis, bulging towards
    +z, with faces on both sides (seen from the hero and from behind)."""
    m = Mesh()
    radius, rim, rings, sides = 4.0, 2.6, 6, 20
    top = math.asin(rim / radius)

    def point(ring, side):
        a = top * ring / rings
        b = 2 * math.pi * side / sides
        r = radius * math.sin(a)
        return (r * math.cos(b), r * math.sin(b), radius * math.cos(a) - radius)

    for ring in range(rings):
        for side in range(sides):
            quad = [point(ring, side), point(ring + 1, side), point(ring + 1, side + 1),
                    point(ring, side + 1)]
            if ring == 0:
                quad = [quad[0], quad[1], quad[2]]
            centre = [sum(p[i] for p in quad) / len(quad) for i in range(3)]
            normal = (centre[0] / radius, centre[1] / radius, (centre[2] + radius) / radius)
            uvs = [(0.5 + p[0] / (2 * rim), 0.5 - p[1] / (2 * rim)) for p in quad]
            m.face(quad, normal, WHITE, uvs=uvs)
            m.face(list(reversed(quad)), tuple(-n for n in normal), WHITE,
                   uvs=list(reversed(uvs)))
    return m


def helix():
    """Three sail blades round a hub, in the xy plane, turning about z."""
    m = Mesh()
    m.tube((0, 0, -0.6), (0, 0, 0.6), 0.6, rgba("5a4a3a"), 12)
    m.tube((0, 0, -2.2), (0, 0, -0.6), 0.25, rgba("4a4038"), 8)
    for k in range(3):
        a = 2 * math.pi * k / 3
        c, s = math.cos(a), math.sin(a)

        def at(along, across, depth=0.0):
            return (c * along - s * across, s * along + c * across, depth)

        m.tube(at(0.5, 0), at(5.2, 0), 0.12, rgba("6a5640"), 6)
        sail = [at(1.0, 0.1), at(5.0, 0.1), at(5.0, 1.3), at(1.0, 0.9)]
        normal = (0.0, 0.0, 1.0)
        m.face(sail, normal, rgba("ece4d0"), uvs=[(0, 1), (1, 1), (1, 0), (0, 0)])
        m.face(list(reversed(sail)), (0.0, 0.0, -1.0), rgba("d8ceb8"),
               uvs=[(0, 0), (1, 0), (1, 1), (0, 1)])
    return m


def binoculars():
    """Two barrels joined by a bridge, eyepieces at -z."""
    m = Mesh()
    body, lens = rgba("2a2c30"), rgba("6aa0c8")
    for side in (-1, 1):
        x = side * 0.17
        m.tube((x, 0, -0.3), (x, 0, 0.3), 0.12, body, 10)
        m.tube((x, 0, 0.3), (x, 0, 0.34), 0.13, lens, 10)
        m.tube((x, 0, -0.36), (x, 0, -0.3), 0.08, body, 8)
    m.box((0, 0, 0), (0.3, 0.08, 0.3), rgba("3a3c40"))
    return m


def key():
    """A brass key lying flat: a ring bow, the shaft and its bit."""
    m = Mesh()
    brass = rgba("d0a848")
    m.torus((-2.6, 0.2, 0), (0, 1, 0), 1.2, 0.35, brass, 16, 6)
    m.box((0.6, 0.2, 0), (5.2, 0.4, 0.55), brass)
    m.box((2.6, 0.2, 0.75), (0.5, 0.4, 1.0), brass)
    m.box((1.8, 0.2, 0.6), (0.4, 0.4, 0.7), brass)
    return m


def tree():
    """A trunk and three leafy crowns, 16 units high at scale 1 (the maps
    scale it by 6 to 10)."""
    m = Mesh()
    bark, leaves, dark = rgba("6a4c30"), rgba("4f8a3a"), rgba("3c6e2e")
    m.tube((0, 0, 0), (0, 9, 0), 0.7, bark, 10, radius_end=0.45)
    m.tube((0, 5, 0), (1.8, 8, 0.4), 0.25, bark, 6)
    m.sphere((0, 11, 0), 3.4, leaves, 6, 10, stretch=(1, 0.8, 1))
    m.sphere((1.9, 9, 0.6), 2.3, dark, 6, 10)
    m.sphere((-1.5, 9.4, -0.9), 2.5, leaves, 6, 10)
    return m


# --- pictures ------------------------------------------------------------------

def canvas(size):
    return Image.new("RGBA", (size * 2, size * 2), (0, 0, 0, 0))


def done(image, size):
    return image.resize((size, size), Image.LANCZOS)


def key_icon(size=64):
    image = canvas(size)
    pen = ImageDraw.Draw(image)
    s = size * 2
    brass, dark = (214, 172, 72, 255), (120, 90, 30, 255)
    pen.ellipse((s * 0.08, s * 0.3, s * 0.46, s * 0.7), outline=brass, width=s // 12)
    pen.rectangle((s * 0.42, s * 0.45, s * 0.92, s * 0.55), fill=brass)
    pen.rectangle((s * 0.74, s * 0.55, s * 0.82, s * 0.7), fill=brass)
    pen.rectangle((s * 0.6, s * 0.55, s * 0.67, s * 0.66), fill=brass)
    pen.line((s * 0.42, s * 0.55, s * 0.92, s * 0.55), fill=dark, width=2)
    return done(image, size)


def bottle_icon(filled, size=64):
    """A stoppered flask, empty glass or holding the lake's green water."""
    image = canvas(size)
    pen = ImageDraw.Draw(image)
    s = size * 2
    glass = (200, 225, 235, 150)
    pen.rounded_rectangle((s * 0.25, s * 0.38, s * 0.75, s * 0.92), radius=s // 8, fill=glass,
                          outline=(230, 245, 250, 255), width=3)
    pen.rectangle((s * 0.42, s * 0.16, s * 0.58, s * 0.4), fill=glass,
                  outline=(230, 245, 250, 255), width=3)
    pen.rectangle((s * 0.4, s * 0.08, s * 0.6, s * 0.18), fill=(140, 100, 60, 255))
    if filled:
        pen.rounded_rectangle((s * 0.29, s * 0.56, s * 0.71, s * 0.88), radius=s // 10,
                              fill=(120, 200, 60, 230))
        for k in range(5):
            x = s * (0.36 + 0.07 * k)
            pen.ellipse((x, s * (0.62 + 0.04 * (k % 2)), x + 6, s * (0.62 + 0.04 * (k % 2)) + 6),
                        fill=(200, 255, 160, 255))
    return done(image, size)


def helix_picture(size=128):
    """Sailcloth: a weave with a seam every quarter."""
    draw = random.Random("les helix")
    grain = tiled_noise(draw, size, 16)
    image = Image.merge("RGB", [Image.eval(grain, lambda v: 225 + v // 9)] * 3)
    pen = ImageDraw.Draw(image)
    for k in range(1, 4):
        pen.line((0, k * size // 4, size, k * size // 4), fill=(190, 182, 166), width=2)
    return image


def bark_picture(size=128):
    """Light bark and leaf grain: the tree's parts colour it."""
    draw = random.Random("les bark")
    grain = tiled_noise(draw, size, 24, 0.6)
    image = Image.merge("RGB", [Image.eval(grain, lambda v: 200 + v // 5)] * 3)
    pen = ImageDraw.Draw(image)
    for _ in range(60):
        x, y = draw.randrange(size), draw.randrange(size)
        pen.line((x, y, x + draw.randrange(-2, 3), y + draw.randrange(6, 14)), fill=(170, 170, 170))
    return image


def water_picture(size=128):
    """The underground's tainted water: violet ripples with pale glints."""
    draw = random.Random("les water")
    grain = tiled_noise(draw, size, 12, 1.2)
    image = Image.merge("RGB", [Image.eval(grain, lambda v: 120 + v // 4),
                                Image.eval(grain, lambda v: 90 + v // 5),
                                Image.eval(grain, lambda v: 170 + v // 4)])
    pen = ImageDraw.Draw(image)
    for _ in range(40):
        x, y = draw.randrange(size), draw.randrange(size)
        pen.line((x, y, x + draw.randrange(4, 12), y), fill=(230, 220, 255))
    return image


def corrupted(name, size=64):
    """The tower unit's skin gone wrong: red, torn by bright glitch lines."""
    draw = random.Random("corrupted " + name)
    image = skin(name, (230, 70, 60)).convert("RGB")
    pen = ImageDraw.Draw(image)
    for _ in range(14):
        y = draw.randrange(size)
        x = draw.randrange(size)
        pen.line((x, y, min(size - 1, x + draw.randrange(8, 40)), y),
                 fill=draw.choice([(255, 230, 230), (40, 0, 0), (255, 60, 200)]))
    return image.filter(ImageFilter.SMOOTH)


# The skins of Lesna's people: model or texture stem -> tint.
SKINS = {
    "order_arac": (238, 226, 226),     # Arc, in the Order's uniform
    "stif": (240, 240, 236),           # Stif, the scientist in his coat
    "template_tex03": (214, 222, 232), # the tower units
    "template_ins1": (210, 236, 196),  # the people of the underground
    "les_farmer": (240, 228, 204),
    "les_trader": (236, 232, 216),
    "les_villager_a": (244, 226, 214),
    "les_villager_b": (226, 236, 244),
}

MODELS = {
    "shield": shield,
    "helix": helix,
    "binoculars": binoculars,
    "key": key,
    "les_tree": tree,
}


def generate(context):
    assets = [archive_file(f"models/{name}.b3d", make().b3d_bytes(name))
              for name, make in MODELS.items()]
    pictures = {
        "textures/helix.png": helix_picture(),
        "textures/key.png": skin("les key", (236, 214, 150)),
        "textures/les_bark.png": bark_picture(),
        "textures/gui/hud/keyicn.png": key_icon(),
        "textures/gui/hud/bottleicn.png": bottle_icon(False),
        "textures/gui/hud/filledbottleicn.png": bottle_icon(True),
        "textures/les_water.png": water_picture(),
        "textures/template_tex03_re.png": corrupted("template_tex03_re"),
    }
    for name, tint in SKINS.items():
        pictures[f"textures/{name}.png"] = skin(name, tint)
    for path, image in pictures.items():
        assets.append(archive_file(path, encoded(image, path)))
    return assets


__all__ = ["MODELS", "SKINS", "generate"]
