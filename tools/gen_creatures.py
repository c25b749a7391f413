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

import gen_models
from buildlib import BuildError, archive_file

CREATURES_DIR = os.path.join(gen_models.MODELS_DIR, "creatures")

STILL, ONCE, CYCLE = gen_models.STILL, gen_models.ONCE, gen_models.CYCLE

# Joints every creature has, named as the characters' are: the body and the
# head, where the game's effects and the analyzer can find them.
CREATURE_JOINTS = ("Corps", "Tete")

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
    "soul": (
        (1, 8, CYCLE, "floating in place; the eye attack"),
        (10, 28, CYCLE, "gliding along the junctions"),
        (30, 38, ONCE, "hit: the recoil"),
        (40, 48, ONCE, "dying"),
        (50, 64, ONCE, "the throw, its light cast at 59"),
        (160, 178, CYCLE, "rushing"),
    ),
}


# kind -> the tint of its fur texture; the model's vertex colours give each
# part its own shade, which the material multiplies with it.
FURS = {"iargatrice": (246, 248, 252)}
FUR_SIZE = 128


def fur(kind, tint):
    """Thick fur: short strands of lighter and darker hair over a grain,
    tiling (strands that leave one edge come back on the other)."""
    draw_random = random.Random("fur " + kind)
    size = FUR_SIZE
    hair = Image.new("L", (size, size), 205)
    pen = ImageDraw.Draw(hair)
    for _ in range(1400):
        x, y = draw_random.uniform(0, size), draw_random.uniform(0, size)
        length = draw_random.uniform(5, 12)
        lean = draw_random.uniform(-2.5, 2.5)
        shade = draw_random.choice((150, 175, 230, 250, 255))
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                pen.line((x + dx, y + dy, x + dx + lean, y + dy + length), fill=shade, width=1)
    hair = hair.filter(ImageFilter.GaussianBlur(0.5))
    base = Image.new("RGB", (size, size), tint)
    return ImageChops.multiply(base, Image.merge("RGB", (hair, hair, hair)))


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


# kind -> the painter of its skin when it is no fur.
SKINS = {"soul": mist}


def png_bytes(image):
    buffer = io.BytesIO()
    image.save(buffer, "PNG")
    return buffer.getvalue()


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
    for kind, ranges in CREATURES.items():
        assets.append(model_asset(context.data_dir, kind, ranges))
        skin = fur(kind, FURS[kind]) if kind in FURS else SKINS[kind](kind)
        assets.append(archive_file(f"textures/{kind}.png", png_bytes(skin)))
    return assets


__all__ = ["CREATURES", "CREATURE_JOINTS", "FURS", "SKINS", "generate", "model_asset",
           "read_creature", "png_bytes"]
