"""What shots, wounds and machines leave in the air and on the walls, drawn
with PIL, each for the way the game draws it:

- particles and billboards drawn with their alpha channel (PNG): blood and
  insect blood drops, the flowers of the softest violence setting, sparks,
  wall chips, ejected shells, the laser dot, the muzzle flash, snowflakes,
  the billboards' default flash, the pickups' arrow, the doors' lock
  markers and the idle transporter's flicker;
- decals on the level, drawn with alpha on models/plane_decal.b3d: bullet
  holes, blood and insect blood splats;
- glows drawn added to the picture (BMP or JPEG, black shows nothing): the
  light flares, the explosions' fire, the transporter pillar's six flashes,
  the infected terrorists' clouds;
- flat colours the code names by colour (the empty damage layer, the x-ray
  looks, the arcade blood and sparks, the hands' grey, the television's
  glow): exactly that colour.

Everything is drawn at twice its size and scaled down, with a seeded draw
so that every build gives the same bytes."""

import io
import math
import random

from PIL import Image, ImageDraw, ImageFilter

from buildlib import archive_file
from gen_images import png_bytes, radial_glow
from meshkit import Mesh, rgba

CLEAR = (0, 0, 0, 0)


def encoded(image, path):
    buffer = io.BytesIO()
    if path.endswith(".png"):
        image.save(buffer, "PNG")
    elif path.endswith(".bmp"):
        image.convert("RGB").save(buffer, "BMP")
    else:
        image.convert("RGB").save(buffer, "JPEG", quality=92)
    return buffer.getvalue()


def canvas(size):
    return Image.new("RGBA", (size * 2, size * 2), CLEAR)


def done(image, size):
    return image.resize((size, size), Image.LANCZOS)


# --- particles ----------------------------------------------------------------

def drop(colour, highlight, size=32):
    """A round drop, darker at its rim, a glint near its top."""
    s = size * 2
    image = canvas(size)
    image.alpha_composite(radial_glow(image.size, (s // 2, s // 2), s // 2 - 2, colour + (255,)))
    pen = ImageDraw.Draw(image)
    pen.ellipse([s * 0.2, s * 0.2, s * 0.8, s * 0.8], fill=colour + (255,))
    pen.ellipse([s * 0.33, s * 0.27, s * 0.47, s * 0.4], fill=highlight + (220,))
    return done(image.filter(ImageFilter.GaussianBlur(1.2)), size)


def flower(size=64):
    """Five round petals round a yellow heart."""
    s = size * 2
    image = canvas(size)
    pen = ImageDraw.Draw(image)
    for k in range(5):
        a = 2 * math.pi * k / 5 - math.pi / 2
        cx, cy = s / 2 + s * 0.24 * math.cos(a), s / 2 + s * 0.24 * math.sin(a)
        pen.ellipse([cx - s * 0.2, cy - s * 0.2, cx + s * 0.2, cy + s * 0.2],
                    fill=(240, 96, 150, 255), outline=(170, 40, 90, 255), width=3)
    pen.ellipse([s * 0.38, s * 0.38, s * 0.62, s * 0.62], fill=(255, 214, 60, 255),
                outline=(200, 140, 20, 255), width=3)
    return done(image, size)


def star_glow(size, core, rim, rays, ray_length, seed):
    """A glow with rays: a hot white core, coloured rays fading out."""
    draw = random.Random(seed)
    s = size * 2
    c = s / 2
    rays_layer = Image.new("L", (s, s), 0)
    pen = ImageDraw.Draw(rays_layer)
    for k in range(rays):
        a = 2 * math.pi * (k + draw.random() * 0.4) / rays
        length = s / 2 * ray_length * (0.6 + 0.4 * draw.random())
        width = s * 0.05 * (0.6 + 0.6 * draw.random())
        tip = (c + length * math.cos(a), c + length * math.sin(a))
        side = (-math.sin(a) * width, math.cos(a) * width)
        pen.polygon([(c + side[0], c + side[1]), tip, (c - side[0], c - side[1])], fill=255)
    rays_layer = rays_layer.filter(ImageFilter.GaussianBlur(s * 0.012))
    image = Image.new("RGBA", (s, s), rim + (0,))
    image.putalpha(rays_layer)
    image.alpha_composite(radial_glow((s, s), (s // 2, s // 2), int(s * 0.36), rim + (230,)))
    image.alpha_composite(radial_glow((s, s), (s // 2, s // 2), int(s * 0.18), core + (255,)))
    return done(image, size)


def chip(size=32):
    """A chip of wall: a dusty grey flake with a lit edge."""
    s = size * 2
    image = canvas(size)
    pen = ImageDraw.Draw(image)
    pen.polygon([(s * 0.2, s * 0.35), (s * 0.55, s * 0.12), (s * 0.85, s * 0.4),
                 (s * 0.7, s * 0.82), (s * 0.3, s * 0.78)], fill=(128, 120, 110, 255))
    pen.polygon([(s * 0.2, s * 0.35), (s * 0.55, s * 0.12), (s * 0.6, s * 0.3),
                 (s * 0.3, s * 0.45)], fill=(176, 168, 156, 255))
    return done(image.filter(ImageFilter.GaussianBlur(0.8)), size)


def shell(size=32):
    """A spent brass case seen from the side, its mouth open."""
    s = size * 2
    image = canvas(size)
    pen = ImageDraw.Draw(image)
    pen.rounded_rectangle([s * 0.38, s * 0.12, s * 0.62, s * 0.86], radius=s * 0.03,
                          fill=(196, 150, 58, 255))
    pen.rectangle([s * 0.45, s * 0.14, s * 0.52, s * 0.84], fill=(250, 214, 120, 255))
    pen.rectangle([s * 0.36, s * 0.8, s * 0.64, s * 0.88], fill=(150, 110, 40, 255))
    pen.ellipse([s * 0.42, s * 0.1, s * 0.58, s * 0.16], fill=(60, 44, 20, 255))
    return done(image, size)


def snowflake(size=32):
    """A six-armed flake, soft at its edges."""
    s = size * 2
    image = canvas(size)
    image.alpha_composite(radial_glow(image.size, (s // 2, s // 2), s // 3, (255, 255, 255, 160)))
    pen = ImageDraw.Draw(image)
    for k in range(6):
        a = math.pi * k / 3
        end = (s / 2 + s * 0.42 * math.cos(a), s / 2 + s * 0.42 * math.sin(a))
        pen.line([(s / 2, s / 2), end], fill=(255, 255, 255, 255), width=max(2, s // 16))
        for t in (0.5, 0.75):
            base = (s / 2 + s * 0.42 * t * math.cos(a), s / 2 + s * 0.42 * t * math.sin(a))
            for turn in (-0.7, 0.7):
                tip = (base[0] + s * 0.1 * math.cos(a + turn), base[1] + s * 0.1 * math.sin(a + turn))
                pen.line([base, tip], fill=(255, 255, 255, 255), width=max(1, s // 24))
    return done(image.filter(ImageFilter.GaussianBlur(0.6)), size)


def arrow(size=32):
    """The arrow over a pickup, pointing down at it, outlined."""
    s = size * 2
    image = canvas(size)
    pen = ImageDraw.Draw(image)
    shape = [(s * 0.36, s * 0.06), (s * 0.64, s * 0.06), (s * 0.64, s * 0.48), (s * 0.86, s * 0.48),
             (s * 0.5, s * 0.94), (s * 0.14, s * 0.48), (s * 0.36, s * 0.48)]
    pen.polygon(shape, fill=(255, 214, 40, 255), outline=(120, 70, 0, 255), width=4)
    pen.polygon([(s * 0.42, s * 0.1), (s * 0.5, s * 0.1), (s * 0.5, s * 0.8), (s * 0.3, s * 0.54),
                 (s * 0.42, s * 0.54)], fill=(255, 240, 150, 255))
    return done(image, size)


def padlock(locked, size=32):
    """The lock marker over a door: a green open padlock, or a red shut one."""
    s = size * 2
    image = canvas(size)
    pen = ImageDraw.Draw(image)
    body = (200, 40, 36, 255) if locked else (50, 180, 70, 255)
    dark = (90, 10, 10, 255) if locked else (10, 70, 20, 255)
    lift = 0 if locked else s * 0.12
    pen.arc([s * 0.28, s * 0.1 - lift, s * 0.72, s * 0.62 - lift], 180, 360, fill=(200, 200, 205, 255),
            width=int(s * 0.09))
    pen.line([(s * 0.315, s * 0.36 - lift), (s * 0.315, s * 0.48)], fill=(200, 200, 205, 255),
             width=int(s * 0.09))
    if locked:
        pen.line([(s * 0.685, s * 0.36), (s * 0.685, s * 0.48)], fill=(200, 200, 205, 255),
                 width=int(s * 0.09))
    pen.rounded_rectangle([s * 0.18, s * 0.44, s * 0.82, s * 0.92], radius=s * 0.08, fill=body,
                          outline=dark, width=4)
    pen.ellipse([s * 0.44, s * 0.58, s * 0.56, s * 0.7], fill=dark)
    pen.rectangle([s * 0.475, s * 0.64, s * 0.525, s * 0.8], fill=dark)
    return done(image, size)


def light_column(size, phase):
    """The idle transporter's flicker: a column of pale light, brighter at
    its foot, its streaks shifted in each frame."""
    draw = random.Random(f"column {phase}")
    w, h = size
    image = Image.new("RGBA", (w, h), (160, 230, 255, 0))
    alpha = Image.new("L", (w, h), 0)
    pen = ImageDraw.Draw(alpha)
    for x in range(w):
        across = 1 - abs((x + 0.5) / w * 2 - 1)
        for y in range(0, h, 2):
            up = y / h
            value = 255 * across ** 1.6 * (0.35 + 0.65 * up)
            pen.line([(x, y), (x, y + 1)], fill=int(value))
    streaks = Image.new("L", (w, h), 0)
    spen = ImageDraw.Draw(streaks)
    for _ in range(7):
        x = w / 2 + draw.gauss(0, w * 0.12)
        spen.line([(x, 0), (x, h)], fill=draw.randrange(90, 200), width=2)
    streaks = streaks.filter(ImageFilter.GaussianBlur(1.5))
    combined = Image.new("L", (w, h))
    combined.putdata([min(255, a + b // 2) for a, b in zip(alpha.getdata(), streaks.getdata())])
    image.putalpha(combined)
    image.alpha_composite(radial_glow((w, h), (w // 2, h - w // 3), w // 3, (255, 255, 255, 200)))
    return image


# --- decals ----------------------------------------------------------------------

def bullet_hole(size=64):
    """A hole in the wall: a dark core, a cracked rim, scorched dust round
    it fading to nothing."""
    draw = random.Random("bullet hole")
    s = size * 2
    c = s / 2
    image = canvas(size)
    image.alpha_composite(radial_glow(image.size, (s // 2, s // 2), int(s * 0.48), (40, 34, 28, 170)))
    pen = ImageDraw.Draw(image)
    for _ in range(9):
        a = draw.random() * 2 * math.pi
        r = s * (0.22 + 0.2 * draw.random())
        mid = (c + r * 0.5 * math.cos(a + 0.2), c + r * 0.5 * math.sin(a + 0.2))
        pen.line([(c, c), mid, (c + r * math.cos(a), c + r * math.sin(a))], fill=(30, 26, 22, 230),
                 width=3)
    pen.ellipse([c - s * 0.17, c - s * 0.17, c + s * 0.17, c + s * 0.17], fill=(96, 88, 80, 255))
    pen.ellipse([c - s * 0.12, c - s * 0.12, c + s * 0.12, c + s * 0.12], fill=(12, 10, 8, 255))
    pen.ellipse([c - s * 0.12, c - s * 0.13, c + s * 0.06, c + s * 0.02], fill=(150, 140, 128, 120))
    pen.ellipse([c - s * 0.09, c - s * 0.09, c + s * 0.09, c + s * 0.09], fill=(6, 5, 4, 255))
    return done(image, size)


def splat(colour, dark, seed, size=128):
    """A splash on the ground: a ragged pool with drops thrown round it."""
    draw = random.Random(seed)
    s = size * 2
    c = s / 2
    shape = Image.new("L", (s, s), 0)
    pen = ImageDraw.Draw(shape)
    points = []
    for k in range(18):
        a = 2 * math.pi * k / 18
        r = s * (0.18 + 0.1 * draw.random())
        points.append((c + r * math.cos(a), c + r * math.sin(a)))
    pen.polygon(points, fill=255)
    for _ in range(14):
        a = draw.random() * 2 * math.pi
        r = s * (0.26 + 0.18 * draw.random())
        d = s * (0.015 + 0.035 * draw.random())
        x, y = c + r * math.cos(a), c + r * math.sin(a)
        pen.ellipse([x - d, y - d, x + d, y + d], fill=255)
        pen.line([(c + r * 0.6 * math.cos(a), c + r * 0.6 * math.sin(a)), (x, y)], fill=255,
                 width=int(d))
    shape = shape.filter(ImageFilter.GaussianBlur(2))
    shape = shape.point(lambda v: 255 if v > 110 else int(v * 2.2))
    image = Image.new("RGBA", (s, s), colour + (0,))
    inner = shape.filter(ImageFilter.GaussianBlur(s * 0.03)).point(lambda v: 255 if v > 230 else 0)
    image.putalpha(shape.point(lambda v: int(v * 0.93)))
    darker = Image.new("RGBA", (s, s), dark + (0,))
    darker.putalpha(inner.filter(ImageFilter.GaussianBlur(4)).point(lambda v: int(v * 0.6)))
    image.alpha_composite(darker)
    return done(image, size)


# --- glows (added to the picture) -------------------------------------------------

def glow_on_black(size, colour, radius=0.5):
    """A soft glow on black, for materials that add their texture."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 255))
    image.alpha_composite(radial_glow((size, size), (size // 2, size // 2), int(size * radius),
                                      colour + (255,)))
    return image.convert("RGB")


def fire(size=128):
    """An explosion's flash: a white-hot heart in orange fire going red."""
    draw = random.Random("fire")
    s = size
    image = Image.new("RGB", (s, s), (0, 0, 0))
    layer = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    for _ in range(24):
        x = s / 2 + draw.gauss(0, s * 0.08)
        y = s / 2 + draw.gauss(0, s * 0.08)
        r = int(s * (0.2 + 0.15 * draw.random()))
        layer.alpha_composite(radial_glow((s, s), (int(x), int(y)), r, (230, 80, 10, 130)))
    image.paste(layer, (0, 0), layer)
    hot = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    hot.alpha_composite(radial_glow((s, s), (s // 2, s // 2), int(s * 0.44), (255, 170, 40, 230)))
    hot.alpha_composite(radial_glow((s, s), (s // 2, s // 2), int(s * 0.24), (255, 250, 220, 255)))
    image.paste(hot, (0, 0), hot)
    return image


def pillar_flash(level, size=64):
    """One of the transporter pillar's flashes, 0 faint to 5 full: pale
    cyan streaks running up the beam."""
    draw = random.Random(f"pillar {level}")
    strength = 0.55 + 0.09 * level
    image = Image.new("RGB", (size, size), (0, 0, 0))
    pen = ImageDraw.Draw(image)
    for _ in range(16 + 4 * level):
        x = draw.randrange(size)
        v = strength * (0.5 + 0.5 * draw.random())
        pen.line([(x, 0), (x, size)], fill=(int(150 * v), int(230 * v), int(255 * v)),
                 width=draw.choice((1, 1, 2)))
    image = image.filter(ImageFilter.GaussianBlur(1))
    fade = Image.linear_gradient("L").resize((size, size))
    return Image.composite(image, Image.new("RGB", (size, size)), Image.eval(fade, lambda v: 255 - v // 2))


def cloud(colour, size=64):
    """A puff of coloured gas on black."""
    draw = random.Random(f"cloud {colour}")
    image = Image.new("RGBA", (size, size), (0, 0, 0, 255))
    for _ in range(6):
        x = size / 2 + draw.gauss(0, size * 0.1)
        y = size / 2 + draw.gauss(0, size * 0.1)
        r = int(size * (0.3 + 0.15 * draw.random()))
        image.alpha_composite(radial_glow((size, size), (int(x), int(y)), r, colour + (150,)))
    return image.convert("RGB")


# --- flat colours -----------------------------------------------------------------

# Files named by their colour: (r, g, b).
FLAT_COLOURS = {
    "textures/black.jpg": (0, 0, 0),          # the empty damage layer; the haos sky
    "textures/scripts/white.jpg": (255, 255, 255),   # the television's glow; bright skies
    "textures/red.jpg": (200, 0, 0),          # arcade blood
    "textures/yellow.jpg": (255, 220, 40),    # arcade sparks
    "textures/blue.jpg": (40, 110, 255),      # the hero seen through walls
    "textures/gray50.jpg": (128, 128, 128),   # first-person hands; the disbryd sky
    "gray25.jpg": (64, 64, 64),               # x-ray look of walls and guards
    "lamp.jpg": (255, 200, 90),               # x-ray look of doors: a lamp's glow
}


def flat(colour, size=16):
    return Image.new("RGB", (size, size), colour)


# --- the decals' mesh --------------------------------------------------------------

def decal_plane():
    """A unit square lying face up at y = 0 (-0.5..0.5 in x and z), its
    texture once across: the mesh holes and splats are drawn on."""
    m = Mesh()
    corners = [(-0.5, 0, -0.5), (-0.5, 0, 0.5), (0.5, 0, 0.5), (0.5, 0, -0.5)]
    m.face(corners, (0, 1, 0), rgba("ffffff"), uvs=[(0, 1), (0, 0), (1, 0), (1, 1)])
    return m


def images():
    """(path, PIL image) of every picture this module makes."""
    yield "textures/blood.png", drop((200, 10, 10), (255, 150, 140))
    yield "textures/insblood.png", drop((150, 190, 40), (230, 255, 170))
    yield "textures/bloodflower.png", flower()
    yield "textures/sparks.png", star_glow(32, (255, 255, 230), (255, 190, 60), 8, 1.0, "sparks")
    yield "textures/gunflash.png", star_glow(64, (255, 255, 220), (255, 160, 40), 7, 1.0, "flash")
    yield "textures/laser.png", star_glow(16, (255, 230, 230), (255, 30, 20), 4, 0.6, "laser")
    yield "textures/bbflash.png", star_glow(64, (255, 255, 255), (150, 200, 255), 12, 0.9, "bb")
    yield "textures/rockpart.png", chip()
    yield "textures/shell.png", shell()
    yield "textures/flocon.png", snowflake()
    yield "textures/arrow.png", arrow()
    yield "dmarker.png", padlock(False)
    yield "dmarkerc.png", padlock(True)
    for phase in range(3):
        yield f"textures/scripts/transflash{phase}.png", light_column((48, 64), phase)
    yield "textures/bullethole.png", bullet_hole()
    yield "textures/bloodsplat.png", splat((150, 0, 0), (90, 0, 0), "blood splat")
    yield "textures/insbloodsplat.png", splat((140, 170, 40), (90, 110, 20), "insect splat")
    yield "textures/particlewhite.bmp", glow_on_black(64, (255, 255, 255), 0.5)
    yield "textures/flash.bmp", fire()
    for level in range(6):
        yield f"textures/scripts/flash{level}.bmp", pillar_flash(level)
    yield "textures/green.jpg", cloud((60, 220, 60))
    yield "textures/blue_bright.jpg", cloud((110, 180, 255))
    for path, colour in FLAT_COLOURS.items():
        yield path, flat(colour)


def generate(context):
    assets = [archive_file(path, encoded(image, path)) for path, image in images()]
    assets.append(archive_file("models/plane_decal.b3d", decal_plane().b3d_bytes("decal")))
    return assets


__all__ = ["FLAT_COLOURS", "decal_plane", "generate", "images"]
