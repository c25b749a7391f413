"""Props: the pickups' models and pictures, the hub's door faces, and the
camp's ship with its rotors.

How the game shows each (src/objects/object_pickup*.cpp, object_door.cpp,
script_suraja.cpp) decides its shape:

- health, points: drawn as glowing light added to the picture in the
  code's own colour, no texture, at scale 2 to 4 (health) and 8 (points,
  round a glowing core of radius 1.5): a cross, and a ring of spikes that
  grows with the amount;
- the extra life: a heart at scale 10 wearing textures/life.png;
- an equipment or power capsule: plane.b3d, a 2 x 2 square standing at
  y 0..2 inside a glass sphere of radius 1.5 round (0, 1, 0), its texture
  the icon, drawn from both sides;
- the ammunition crate: the engine's cube wearing crate06_front.jpg on
  every face;
- a door: the engine's cube stretched over the door's brush, every face
  wearing the whole picture, so the picture is the door's face (128 wide
  and 176 high in the hub);
- the ship: 48 across, 28 high and 88 long, nose at +z, its rotors' hubs
  at (0, 14.5, 0) and (0, 6, -20.7), where the camp's script puts the
  rotor discs (112 across, four pictures of one turn)."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

from buildlib import archive_file
from gen_effects import encoded
from gen_fonts import load_font_file
from gen_images import SANS_BOLD, radial_glow, tiled_noise
from meshkit import Mesh, rgba

WHITE = rgba("ffffff")


# --- pickups -------------------------------------------------------------------------

def health_cross():
    """A plus sign with bevelled arms, lying in the xy plane."""
    m = Mesh()
    a, b = 0.35, 1.0
    outline = [(-a, b), (a, b), (a, a), (b, a), (b, -a), (a, -a), (a, -b), (-a, -b), (-a, -a),
               (-b, -a), (-b, a), (-a, a)]
    m.extrude([(x, y) for y, x in outline], "z", -0.25, 0.25, WHITE)
    m.extrude([(x * 0.7, y * 0.7) for y, x in outline], "z", -0.32, 0.32, WHITE)
    return m


# Points pickups: amount -> spikes round the ring.
POINT_SPIKES = {500: 5, 1000: 6, 5000: 7, 10000: 8, 50000: 10}


def points_star(spikes):
    """A ring of spikes round the glowing core: more spikes for more points."""
    m = Mesh()
    m.torus((0, 0, 0), (0, 0, 1), 1.9, 0.22, WHITE, 24, 6)
    for k in range(spikes):
        a = 2 * math.pi * k / spikes + math.pi / 2
        tip = 3.0 + 0.04 * spikes
        side = 0.5 * 6 / spikes + 0.15
        points = [(1.8 * math.cos(a - side * 0.5), 1.8 * math.sin(a - side * 0.5)),
                  (tip * math.cos(a), tip * math.sin(a)),
                  (1.8 * math.cos(a + side * 0.5), 1.8 * math.sin(a + side * 0.5))]
        m.extrude(points, "z", -0.18, 0.18, WHITE)
    return m


def heart():
    """A heart standing in the xy plane, 1.6 across, its picture facing +z."""
    outline = []
    for k in range(40):
        t = 2 * math.pi * k / 40
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        outline.append((x / 20, y / 20))
    m = Mesh(uv_map=lambda p: (0.5 + p[0] / 1.7, 0.5 - p[1] / 1.7))
    m.extrude(outline, "z", -0.22, 0.22, WHITE)
    return m


def capsule_plane():
    """The square an icon is shown on inside its glass sphere."""
    m = Mesh()
    m.face([(-1, 2, 0), (1, 2, 0), (1, 0, 0), (-1, 0, 0)], (0, 0, -1), WHITE,
           uvs=[(0, 0), (1, 0), (1, 1), (0, 1)])
    return m


def life_picture(size=128):
    """The extra life's skin: glossy red, lighter at the top left."""
    s = size
    image = Image.new("RGBA", (s, s), (150, 10, 24, 255))
    image.alpha_composite(radial_glow((s, s), (s // 2, s // 2), s // 2, (220, 30, 50, 255)))
    image.alpha_composite(radial_glow((s, s), (s // 3, s // 3), s // 5, (255, 200, 210, 230)))
    return image.convert("RGB")


def crate_picture(size=256):
    """A face of an ammunition crate: olive boards in a frame, a stencil."""
    draw = random.Random("crate")
    s = size
    grain = tiled_noise(draw, s, 32)
    wood = Image.merge("RGB", [Image.eval(grain, lambda v, c=c: int(c * (0.82 + v / 1400)))
                               for c in (96, 104, 58)])
    pen = ImageDraw.Draw(wood)
    for k in range(1, 4):
        pen.line([(0, k * s // 4), (s, k * s // 4)], fill=(52, 58, 30), width=3)
    frame = s // 10
    pen.rectangle([0, 0, s - 1, s - 1], outline=(70, 76, 40), width=frame)
    pen.line([(frame, frame), (s - frame, s - frame)], fill=(78, 86, 44), width=frame)
    pen.rectangle([2, 2, s - 3, s - 3], outline=(40, 44, 22), width=3)
    for x, y in ((frame // 2, frame // 2), (s - frame // 2, frame // 2), (frame // 2, s - frame // 2),
                 (s - frame // 2, s - frame // 2)):
        pen.ellipse([x - 5, y - 5, x + 5, y + 5], fill=(150, 150, 140))
    font = load_font_file(SANS_BOLD, s // 7)
    pen.rectangle([s * 0.22, s * 0.36, s * 0.78, s * 0.64], fill=(84, 92, 50))
    pen.text((s / 2, s / 2), "AMMO", font=font, fill=(226, 214, 150), anchor="mm")
    return wood


# --- the hub's doors ---------------------------------------------------------------------

def door_picture(body, trim, light, size=256):
    """A sliding door: a frame, two recessed panels, a window band and a
    light strip down its edge. Drawn square; the door stretches it to its
    own shape (taller than wide)."""
    draw = random.Random(f"door {body}")
    s = size
    grain = tiled_noise(draw, s, 64)
    face = Image.merge("RGB", [Image.eval(grain, lambda v, c=c: int(c * (0.9 + v / 2000)))
                               for c in body])
    pen = ImageDraw.Draw(face)
    dark = tuple(int(c * 0.55) for c in body)
    lit = tuple(min(255, int(c * 1.25)) for c in body)
    edge = s // 12
    pen.rectangle([0, 0, s - 1, s - 1], outline=trim, width=edge)
    pen.rectangle([edge, edge, s - 1 - edge, s - 1 - edge], outline=dark, width=3)
    for top, bottom in ((0.16, 0.48), (0.56, 0.88)):
        x0, x1 = s * 0.2, s * 0.8
        y0, y1 = s * top, s * bottom
        pen.rectangle([x0, y0, x1, y1], fill=tuple(int(c * 0.85) for c in body))
        pen.line([(x0, y0), (x1, y0)], fill=dark, width=4)
        pen.line([(x0, y0), (x0, y1)], fill=dark, width=4)
        pen.line([(x0, y1), (x1, y1)], fill=lit, width=4)
        pen.line([(x1, y0), (x1, y1)], fill=lit, width=4)
    pen.rectangle([s * 0.27, s * 0.22, s * 0.73, s * 0.34], fill=(40, 60, 78))        # window
    pen.line([(s * 0.3, s * 0.33), (s * 0.42, s * 0.23)], fill=(120, 150, 170), width=3)
    pen.rectangle([s * 0.5 - 2, s * 0.06, s * 0.5 + 2, s * 0.94], fill=dark)          # the split
    pen.rectangle([s * 0.86, s * 0.3, s * 0.9, s * 0.7], fill=light)                  # light strip
    glow = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    glow.alpha_composite(radial_glow((s, s), (int(s * 0.88), s // 2), s // 6, light + (90,)))
    face = face.convert("RGBA")
    face.alpha_composite(glow)
    return face.convert("RGB")


DOORS = {
    # The locker room's back door: academy steel with a blue light.
    "textures/scripts/hub_door.png": ((122, 134, 150), (72, 80, 92), (90, 190, 255)),
    # The training hall's bed room door, locked until the lessons are done:
    # the order's red with a gold frame.
    "textures/scripts/hub_door_b.png": ((140, 52, 48), (180, 146, 70), (255, 170, 60)),
}


# --- the camp's ship ----------------------------------------------------------------------

HULL = rgba("6c7a6a")
HULL_DARK = rgba("3e4640")
GLASS = rgba("28445e")
ENGINE = rgba("2c2f33")
MARKING = rgba("c8b070")


def ship():
    """A tandem-rotor transport: a rounded hull, the cockpit at the nose,
    engine pods on stub wings, skids, and the two rotor masts."""
    m = Mesh()
    m.lathe((0, -2, -44), (0, -2, 42), [(0, 3), (0.15, 7), (0.3, 10), (0.55, 12), (0.8, 11),
                                         (0.93, 8), (1, 3)], HULL, 16)
    m.box((0, -11, -2), (22, 4, 50), HULL_DARK)                           # belly
    m.sphere((0, 2, 31), 7.5, GLASS, 8, 12, stretch=(1, 0.7, 1.3))       # cockpit
    m.box((0, 4, -34), (2, 14, 14), HULL)                                 # tail fin
    for side in (-1, 1):
        m.box((side * 15, -3, 4), (14, 2, 10), HULL_DARK)                  # stub wing
        m.tube((side * 22, -3, -6), (side * 22, -3, 14), 4.5, ENGINE, 12)  # engine pod
        m.tube((side * 22, -3, 14), (side * 22, -3, 15), 3.5, rgba("ff8a30"), 12)
        m.box((side * 9, -16, 2), (1.5, 1.5, 40), HULL_DARK)               # skid
        for z in (-10, 14):
            m.box((side * 7, -13, z), (1.2, 6, 1.2), HULL_DARK)
        m.box((side * 11.9, 0, 8), (0.4, 5, 10), MARKING)                   # markings
    m.tube((0, 8, 0), (0, 14.5, 0), 1.6, ENGINE, 10)                       # front mast
    m.box((0, 5, -20.7), (5, 4, 8), HULL)                                  # rear pylon
    m.tube((0, 6, -20.7), (0, 7, -20.7), 1.4, ENGINE, 10)
    return m


def rotor_disc():
    """The rotors' disc, 112 across, seen from above and below."""
    m = Mesh()
    h = 56
    corners = [(-h, 0, -h), (-h, 0, h), (h, 0, h), (h, 0, -h)]
    uvs = [(0, 1), (0, 0), (1, 0), (1, 1)]
    m.face(corners, (0, 1, 0), WHITE, uvs=uvs)
    m.face(corners, (0, -1, 0), WHITE, uvs=uvs)
    return m


def ship_skin(size=256):
    """Hull plating: panel lines and rivets over a light grain."""
    draw = random.Random("ship skin")
    s = size
    grain = tiled_noise(draw, s, 32)
    skin = Image.merge("RGB", [Image.eval(grain, lambda v: 215 + v // 10)] * 3)
    pen = ImageDraw.Draw(skin)
    for k in range(4):
        pen.line([(0, k * s // 4), (s, k * s // 4)], fill=(150, 150, 150), width=2)
        pen.line([(k * s // 4 + (s // 8 if k % 2 else 0), 0), (k * s // 4 + (s // 8 if k % 2 else 0), s)],
                 fill=(160, 160, 160), width=2)
        for j in range(16):
            x = j * s // 16 + 4
            pen.point([(x, k * s // 4 + 5)], fill=(130, 130, 130))
    return skin


def rotor_frame(frame, size=256):
    """One picture of the rotors' turn: a faint blur disc, the hub, and
    four blades a quarter of their spacing further round each frame."""
    s = size * 2
    image = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    pen.ellipse([4, 4, s - 5, s - 5], fill=(40, 40, 44, 46))
    blades = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    bpen = ImageDraw.Draw(blades)
    c = s / 2
    for k in range(4):
        a = math.pi / 2 * k + math.pi / 8 * frame
        for trail in range(4):
            t = a - trail * 0.08
            alpha = (210, 90, 50, 25)[trail]
            w = s * 0.022
            tip = (c + (s / 2 - 6) * math.cos(t), c + (s / 2 - 6) * math.sin(t))
            side = (-math.sin(t) * w, math.cos(t) * w)
            bpen.polygon([(c + side[0], c + side[1]), (tip[0] + side[0], tip[1] + side[1]),
                          (tip[0] - side[0], tip[1] - side[1]), (c - side[0], c - side[1])],
                         fill=(30, 30, 32, alpha))
    image.alpha_composite(blades.filter(ImageFilter.GaussianBlur(1.5)))
    pen = ImageDraw.Draw(image)
    pen.ellipse([c - s * 0.05, c - s * 0.05, c + s * 0.05, c + s * 0.05], fill=(50, 52, 56, 255))
    return image.resize((size, size), Image.LANCZOS)


def generate(context):
    assets = [archive_file("models/health.b3d", health_cross().b3d_bytes("health"))]
    for amount, spikes in POINT_SPIKES.items():
        assets.append(archive_file(f"models/{amount}.b3d",
                                   points_star(spikes).b3d_bytes(str(amount))))
    assets.append(archive_file("models/1up.b3d", heart().b3d_bytes("1up")))
    assets.append(archive_file("models/plane.b3d", capsule_plane().b3d_bytes("plane")))
    pictures = {"textures/life.png": life_picture(), "crate06_front.jpg": crate_picture(),
                "textures/scripts/oc1.png": ship_skin()}
    for path, look in DOORS.items():
        pictures[path] = door_picture(*look)
    for frame in range(4):
        pictures[f"textures/scripts/oc1_helix{frame}.png"] = rotor_frame(frame)
    for path, image in pictures.items():
        assets.append(archive_file(path, encoded(image, path)))
    assets.append(archive_file("models/oc1.b3d", ship().b3d_bytes("oc1")))
    assets.append(archive_file("models/oc1_helix.b3d", rotor_disc().b3d_bytes("oc1_helix")))
    return assets


__all__ = ["DOORS", "POINT_SPIKES", "generate"]
