"""Creature models: each creature kind as a skinned Blitz3D mesh
(models/<kind>.b3d) with a skeleton of its own, built from
data/models/creatures/<kind>/ by the character models' readers and writer
(gen_models.py):

    rig.txt     the bones and their boxes, with one "rig <kind>" line
    poses.txt   the kind's key poses
    anim.txt    the kind's frame ranges, "<first> <last> <pose> ..."

The frame ranges the game plays on each kind are listed below with what
uses them; the build stops when a kind's folder is missing, when a played
frame has no pose, a still is not a key or a cycle does not join up."""

import io
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import gen_effects
import gen_models
import meshkit
from buildlib import BuildError, archive_file

CREATURES_DIR = os.path.join(gen_models.MODELS_DIR, "creatures")

STILL, ONCE, CYCLE = gen_models.STILL, gen_models.ONCE, gen_models.CYCLE

# Joints every creature has, named as the characters' are: the body and the
# head, where the game's effects and the analyzer can find them.
CREATURE_JOINTS = ("Corps", "Tete")

BIRD_FRAMES = (
        (1, 7, CYCLE, "flying: the wings beat"),
        (10, 10, STILL, "gliding"),
        (20, 20, STILL, "standing on the ground"),
        (20, 24, CYCLE, "walking on the ground"),
        (30, 30, STILL, "shot, falling"),
        (32, 32, STILL, "dead on the ground"),
    )

# kind -> frame ranges the game plays on it (first, last, kind, use).
CREATURES = {
    "iargatrice": (
        (1, 1, STILL, "standing"),
        (1, 19, ONCE, "idling: looking right and left"),
        (20, 40, ONCE, "idling: sniffing the snow and shaking"),
        (50, 68, CYCLE, "walking"),
        (70, 103, ONCE, "the alert at first sight: rearing and roaring"),
        (105, 123, CYCLE, "running"),
        (125, 141, ONCE, "biting a hero who stands still"),
        (143, 161, ONCE, "the claw combo, four hits"),
        (162, 173, ONCE, "dying"),
        (175, 193, ONCE, "the charge, two hits"),
        (195, 213, ONCE, "the charging bite"),
        (215, 221, ONCE, "hit: the pain"),
    ),
    "aracnea": (
        (1, 1, STILL, "standing"),
        (419, 431, CYCLE, "walking"),
        (434, 461, ONCE, "the leap, its bite between 442 and 455"),
        (463, 475, ONCE, "dying while it slides back"),
    ),
    "trai": (
        (1, 9, CYCLE, "hovering and flying: the wings beat"),
        (10, 10, STILL, "dead, falling"),
    ),
    "phulra": (
        (3, 13, CYCLE, "standing: swaying"),
        (14, 25, ONCE, "idling: looking right and left"),
        (26, 50, ONCE, "idling: stretching up and drooping"),
        (52, 61, ONCE, "the spit, the volley leaves at frame 57"),
        (63, 74, ONCE, "the bite, landing from frame 72"),
        (75, 86, ONCE, "the long bite, landing from frame 81"),
        (88, 99, ONCE, "dying: wilting to the ground"),
        (101, 106, ONCE, "hit: flinching right"),
        (108, 113, ONCE, "hit: flinching left"),
        (115, 120, ONCE, "hit: flinching back"),
        (122, 127, ONCE, "hit: flinching down"),
    ),
    "pacnea": (
        (1, 1, STILL, "waiting"),
        (22, 30, CYCLE, "flying at the hero: the wings beat"),
        (40, 56, ONCE, "the swoop: drawn back to frame 43, then striking and shedding spores"),
        (60, 60, STILL, "dead, falling"),
        (62, 62, STILL, "dead on the ground"),
    ),
    # The bird's class plays the same frames on both.
    "bird0": BIRD_FRAMES,
    "fly": BIRD_FRAMES,
    # The blob and the bug play no frames themselves: their nodes loop
    # over the whole model.
    "blob": ((0, 24, CYCLE, "crawling: heaving forward"),),
    "bug": ((0, 1, CYCLE, "crawling, its legs still"),),
    "butterfly": ((1, 20, CYCLE, "fluttering"),),
    "nifoui": (
        (1, 1, STILL, "standing"),
        (3, 3, STILL, "watching the hero"),
        (10, 28, CYCLE, "running after him, away from him or wandering"),
        (30, 46, ONCE, "dying"),
    ),
    "flowr": (
        (1, 28, CYCLE, "standing: swaying"),
        (30, 48, CYCLE, "walking on its roots, forward or back"),
        (50, 58, ONCE, "hit: backing off"),
        (60, 88, ONCE, "dying: wilting to the ground"),
    ),
    "flowra": (
        (1, 18, CYCLE, "standing: breathing"),
        (20, 38, CYCLE, "walking at the hero"),
        (40, 65, CYCLE, "biting, the jaws closing past frames 49 and 64"),
    ),
    "ramouth": (
        (1, 1, STILL, "standing"),
        (5, 15, CYCLE, "eating"),
        (18, 28, CYCLE, "sleeping"),
        (50, 68, CYCLE, "walking and fleeing"),
        (71, 76, ONCE, "dying"),
    ),
    # The flying soul (Legion) wears the souls' skin, soul.png.
    "flyingsoul": (
        (1, 8, CYCLE, "hovering; the eye attack"),
        (30, 38, ONCE, "hit: the recoil"),
        (40, 48, ONCE, "dying (hidden)"),
        (50, 64, ONCE, "the throw, its light cast at 59"),
        (91, 95, CYCLE, "flying"),
    ),
    "iargn": (
        (1, 10, ONCE, "idling: looking round; held, struggling, at the catch"),
        (1, 16, ONCE, "idling: looking round and sniffing"),
        (10, 30, ONCE, "idling: sniffing the snow"),
        (20, 30, ONCE, "idling: the end of the sniff"),
        (30, 48, ONCE, "idling: sitting up to groom"),
        (40, 48, ONCE, "idling: the end of the grooming"),
        (50, 68, CYCLE, "wandering and fleeing"),
        (70, 76, ONCE, "shot: dying"),
        (80, 91, ONCE, "caught: flung away, dying"),
    ),
    "soul": (
        (1, 8, CYCLE, "floating in place; the eye attack"),
        (10, 28, CYCLE, "gliding along the junctions"),
        (30, 38, ONCE, "hit: the recoil"),
        (40, 48, ONCE, "dying"),
        (50, 64, ONCE, "the throw, its light cast at 59"),
        (160, 178, CYCLE, "rushing"),
    ),
    # The stalker is drawn in black.jpg.
    "stalker": (
        (1, 8, CYCLE, "walking at the hero"),
        (10, 28, CYCLE, "running at him"),
        (31, 40, CYCLE, "clawing at him in contact"),
    ),
}


FUR_SIZE = 128
SKIN_SIZE = 128


def tiled(size, draw_random, count, paint):
    """A tiling picture: `paint(pen, x, y)` `count` times at random places,
    each also drawn across the edges it crosses."""
    layer = Image.new("L", (size, size), 0)
    pen = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = draw_random.uniform(0, size), draw_random.uniform(0, size)
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                paint(pen, x + dx, y + dy)
    return layer


def tinted(shade, tint):
    """A grey picture in the tint: white where the shade is 255."""
    base = Image.new("RGB", shade.size, tint)
    return ImageChops.multiply(base, Image.merge("RGB", (shade, shade, shade)))


def fur(kind, tint, length=(5, 12), strands=1400):
    """Thick fur: short strands of lighter and darker hair over a grain,
    tiling (strands that leave one edge come back on the other)."""
    draw_random = random.Random("fur " + kind)
    size = FUR_SIZE
    hair = Image.new("L", (size, size), 205)
    pen = ImageDraw.Draw(hair)
    for _ in range(strands):
        x, y = draw_random.uniform(0, size), draw_random.uniform(0, size)
        long = draw_random.uniform(*length)
        lean = draw_random.uniform(-2.5, 2.5)
        shade = draw_random.choice((150, 175, 230, 250, 255))
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                pen.line((x + dx, y + dy, x + dx + lean, y + dy + long), fill=shade, width=1)
    hair = hair.filter(ImageFilter.GaussianBlur(0.5))
    return tinted(hair, tint)


def hide(kind, tint):
    """A leathery hide: soft blotches of a darker shade and fine pores."""
    draw_random = random.Random("hide " + kind)
    size = SKIN_SIZE

    def blotch(pen, x, y):
        r = draw_random.uniform(4, 11)
        pen.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=255)

    blotches = tiled(size, draw_random, 60, blotch).filter(ImageFilter.GaussianBlur(3))
    pores = tiled(size, draw_random, 500, lambda pen, x, y: pen.point((x, y), fill=255))
    shade = Image.new("L", (size, size), 250)
    shade = ImageChops.subtract(shade, blotches.point(lambda v: v * 0.3))
    shade = ImageChops.subtract(shade, pores.point(lambda v: v * 0.25))
    return tinted(shade, tint)


def veins(kind, tint):
    """A plant's skin: long veins along its growth and a cellular grain."""
    draw_random = random.Random("veins " + kind)
    size = SKIN_SIZE

    def vein(pen, x, y):
        pen.line((x, y, x + draw_random.uniform(-3, 3), y + draw_random.uniform(30, 60)),
                 fill=255, width=1)

    lines = tiled(size, draw_random, 70, vein).filter(ImageFilter.GaussianBlur(0.6))
    cells = tiled(size, draw_random, 300, lambda pen, x, y: pen.ellipse(
        (x - 2, y - 2, x + 2, y + 2), outline=255)).filter(ImageFilter.GaussianBlur(0.4))
    shade = Image.new("L", (size, size), 245)
    shade = ImageChops.subtract(shade, lines.point(lambda v: v * 0.35))
    shade = ImageChops.subtract(shade, cells.point(lambda v: v * 0.12))
    return tinted(shade, tint)


def chitin(kind, tint):
    """An insect's plates: bands across, fine speckles and a sheen."""
    draw_random = random.Random("chitin " + kind)
    size = SKIN_SIZE
    shade = Image.new("L", (size, size), 235)
    pen = ImageDraw.Draw(shade)
    for y in range(0, size, 16):
        pen.rectangle((0, y, size, y + 2), fill=180)
        pen.rectangle((0, y + 3, size, y + 6), fill=250)
    specks = tiled(size, draw_random, 700, lambda pen, x, y: pen.point((x, y), fill=255))
    shade = ImageChops.subtract(shade, specks.point(lambda v: v * 0.2))
    return tinted(shade.filter(ImageFilter.GaussianBlur(0.5)), tint)


def feathers(kind, tint):
    """Rows of overlapping feathers, each with its shaft and a darker
    edge."""
    size = SKIN_SIZE
    step = 16
    shade = Image.new("L", (size, size), 225)
    pen = ImageDraw.Draw(shade)
    for row, y in enumerate(range(-step, size + step, step // 2)):
        offset = (row % 2) * step // 2
        for x in range(-step, size + step, step):
            box = (x + offset - step * 0.6, y - step * 0.2, x + offset + step * 0.6, y + step)
            pen.ellipse(box, fill=245, outline=170)
            pen.line((x + offset, y, x + offset, y + step * 0.8), fill=190)
    return tinted(shade.filter(ImageFilter.GaussianBlur(0.6)), tint)


def shell(kind, tint):
    """A beetle's shell: a glossy grain with a bright streak, opaque (its
    material tests the alpha)."""
    draw_random = random.Random("shell " + kind)
    size = SKIN_SIZE
    grain = tiled(size, draw_random, 400, lambda pen, x, y: pen.ellipse(
        (x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=255)).filter(ImageFilter.GaussianBlur(1))
    shade = Image.new("L", (size, size), 215)
    shade = ImageChops.add(shade, grain.point(lambda v: v * 0.15))
    pen = ImageDraw.Draw(shade)
    pen.rectangle((0, size * 0.3, size, size * 0.38), fill=255)
    return tinted(shade.filter(ImageFilter.GaussianBlur(2)), tint).convert("RGBA")


def wing(kind):
    """A butterfly's wing, the same seen from either side and on either
    wing: a broad forewing over a rounder hindwing, orange with a black rim
    set with white spots and an eye spot, clear outside its outline."""
    size = SKIN_SIZE * 2
    s = size
    mask = Image.new("L", (s, s), 0)
    pen = ImageDraw.Draw(mask)
    pen.ellipse((s * 0.02, s * 0.02, s * 0.98, s * 0.66), fill=255)
    pen.ellipse((s * 0.1, s * 0.3, s * 0.9, s * 0.98), fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(2)).point(lambda v: 255 if v > 128 else 0)
    rim = mask.filter(ImageFilter.MinFilter(17))
    picture = Image.new("RGBA", (s, s), (20, 16, 14, 255))
    orange = Image.new("RGBA", (s, s), (236, 128, 30, 255))
    picture.paste(orange, (0, 0), rim)
    pen = ImageDraw.Draw(picture)
    for k in range(9):
        x = s * (0.12 + 0.76 * k / 8)
        pen.ellipse((x - 5, s * 0.06 - 5, x + 5, s * 0.06 + 5), fill=(250, 250, 240, 255))
    for cx, cy, r in ((0.5, 0.3, 0.13), (0.5, 0.74, 0.09)):
        pen.ellipse((s * (cx - r), s * (cy - r), s * (cx + r), s * (cy + r)),
                    fill=(30, 20, 60, 255))
        pen.ellipse((s * (cx - r * 0.55), s * (cy - r * 0.55), s * (cx + r * 0.55),
                     s * (cy + r * 0.55)), fill=(90, 170, 230, 255))
        pen.ellipse((s * (cx - r * 0.2), s * (cy - r * 0.2), s * (cx + r * 0.2),
                     s * (cy + r * 0.2)), fill=(250, 250, 250, 255))
    for a in range(0, 180, 30):
        angle = math.radians(a + 15)
        pen.line((s / 2, s / 2, s / 2 + math.cos(angle) * s * 0.45,
                  s / 2 - math.sin(angle) * s * 0.45), fill=(70, 36, 14, 255), width=2)
    picture.putalpha(mask)
    return picture.resize((SKIN_SIZE, SKIN_SIZE), Image.LANCZOS)


def grain(kind, level):
    """A light, fine grain of veins for a flower's petals and stem."""
    draw_random = random.Random("grain " + kind)
    size = SKIN_SIZE
    lines = tiled(size, draw_random, 90, lambda pen, x, y: pen.line(
        (x, y, x + draw_random.uniform(-2, 2), y + draw_random.uniform(10, 24)), fill=255))
    shade = Image.new("L", (size, size), level)
    shade = ImageChops.subtract(shade, lines.filter(ImageFilter.GaussianBlur(0.7)).point(
        lambda v: v * 0.25))
    return Image.merge("RGB", (shade, shade, shade))


def puff(colour, size=32):
    """A soft round puff of spores, clear at its edge."""
    image = Image.new("RGBA", (size, size), colour + (0,))
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).ellipse((size * 0.2, size * 0.2, size * 0.8, size * 0.8), fill=200)
    image.putalpha(mask.filter(ImageFilter.GaussianBlur(size * 0.12)))
    return image


def mist(kind):
    """A spirit's light: pale blue mist drifting in streaks, brighter in
    swirls and darker between, tiling. Drawn added to the picture, the
    dark streaks let the level show through."""
    rng = random.Random("mist " + kind)
    size = 128
    haze = Image.new("L", (size, size), 150)
    pen = ImageDraw.Draw(haze)
    for _ in range(90):
        x, y = rng.uniform(0, size), rng.uniform(0, size)
        length, bend = rng.uniform(20, 60), rng.uniform(-0.5, 0.5)
        shade = rng.choice((70, 100, 200, 235, 255))
        width = rng.choice((2, 3, 4))
        points = []
        for k in range(12):
            t = k / 11
            points.append((x + length * t, y + 12 * math.sin(t * 3 + bend * 6)))
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                pen.line([(px + dx, py + dy) for px, py in points], fill=shade, width=width)
    haze = haze.filter(ImageFilter.GaussianBlur(2.5))
    return Image.merge("RGB", (haze.point(lambda v: int(v * 0.72)),
                               haze.point(lambda v: int(v * 0.84)),
                               haze))


# The skin of each kind, as the game names it, and how it is drawn. The
# model's vertex colours give each part its own shade, which the material
# multiplies with it, so most skins are a light grain. The blob wears the
# flat "red.jpg" and the flowra no skin at all.
SKINS = {
    "iargatrice": ("textures/iargatrice.png", lambda: fur("iargatrice", (246, 248, 252))),
    "trai": ("textures/trai.png", lambda: hide("trai", (236, 250, 244))),
    "phulra": ("textures/phulra.png", lambda: veins("phulra", (240, 252, 228))),
    "pacnea": ("textures/pacnea.png", lambda: chitin("pacnea", (252, 240, 250))),
    "bird0": ("textures/bird0.png", lambda: feathers("bird0", (255, 250, 240))),
    "fly": ("textures/fly.png", lambda: chitin("fly", (235, 240, 255))),
    "bug": ("textures/bug0.png", lambda: shell("bug", (240, 255, 230))),
    "butterfly": ("textures/bfly0.png", lambda: wing("butterfly")),
    "nifoui": ("textures/nifoui.png", lambda: fur("nifoui", (255, 250, 240))),
    "flowr": ("textures/gray10.jpg", lambda: grain("flowr", 235)),
    # The aracnea wears the flowers' grey grain; its parts' colours make
    # the shell.
    "aracnea": ("textures/gray10.jpg", lambda: grain("flowr", 235)),
    "ramouth": ("textures/ramouth.png",
                lambda: fur("ramouth", (250, 246, 240), length=(9, 20), strands=1800)),
    "soul": ("textures/soul.png", lambda: mist("soul")),
    "iargn": ("textures/iargn.png", lambda: fur("iargn", (236, 226, 208))),
}

# What the creatures' shots, blood and spores wear.
EFFECTS = {
    "textures/purple.jpg": lambda: gen_effects.flat((150, 50, 190)),
    "textures/brown_ground.jpg": lambda: grain("brown ground", 255).point(
        lambda v: v * 0.45),
    "textures/spores.png": lambda: puff((170, 150, 190)),
    "textures/blacksap.png": lambda: gen_effects.drop((16, 14, 12), (90, 90, 90)),
}


def shot():
    """The trai's shot: a glowing pod with four barbs and a short tail, its
    point forward (+z)."""
    m = meshkit.Mesh()
    m.sphere((0, 0, 0), 1.0, meshkit.rgba("b8f0a0"), stretch=(1, 1, 1.4))
    m.sphere((0, 0, 0.3), 0.6, meshkit.rgba("f0fff0"))
    for x, y in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        m.tube((0.7 * x, 0.7 * y, -0.2), (1.2 * x, 1.2 * y, -0.9), 0.15, meshkit.rgba("6fb39e"),
               sides=6, radius_end=0.02)
    m.tube((0, 0, -1.2), (0, 0, -2.2), 0.4, meshkit.rgba("8fcdb8"), sides=8, radius_end=0.05)
    return m


def read_creature(data_dir, kind):
    folder = os.path.join(data_dir, CREATURES_DIR, kind)
    if not os.path.isdir(folder):
        raise BuildError(f"{folder}: the creature {kind!r} has no description")
    bones, rigs, levels = gen_models.read_rig(os.path.join(folder, "rig.txt"))
    if list(rigs) != [kind]:
        raise BuildError(f"{folder}/rig.txt: declares {sorted(rigs)}, expected 'rig {kind}'")
    poses = gen_models.read_poses(os.path.join(folder, "poses.txt"), bones)
    timeline = gen_models.read_timeline(os.path.join(folder, "anim.txt"), poses)
    return gen_models.Description(bones, rigs, levels, poses, {kind: timeline}, [(kind, kind)])


def model_asset(data_dir, kind, ranges):
    """models/<kind>.b3d, checked against the frame ranges the game plays."""
    description = read_creature(data_dir, kind)
    gen_models.check_rig(description, kind, (CREATURE_JOINTS, ranges))
    keys = gen_models.rig_keys(kind, description)
    body = gen_models.rig_bytes(kind, description, keys, gen_models.Look())
    return archive_file(f"{gen_models.MODELS_DIR}/{kind}.b3d", gen_models.model_bytes(kind, body))


def generate(context):
    assets = []
    written = set()
    for kind, ranges in CREATURES.items():
        assets.append(model_asset(context.data_dir, kind, ranges))
        if kind in SKINS and SKINS[kind][0] not in written:
            path, skin = SKINS[kind]
            written.add(path)
            assets.append(archive_file(path, gen_effects.encoded(skin(), path)))
    for path, picture in EFFECTS.items():
        assets.append(archive_file(path, gen_effects.encoded(picture(), path)))
    assets.append(archive_file(f"{gen_models.MODELS_DIR}/trai_p.b3d", shot().b3d_bytes("trai_p")))
    return assets


__all__ = ["CREATURES", "CREATURE_JOINTS", "EFFECTS", "SKINS", "generate", "model_asset",
           "read_creature"]
