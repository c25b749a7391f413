"""XE-89, the realm of mission 30: the wraith's model (a creature built as
gen_creatures.py builds them, from data/models/creatures/wraith/) and its
two faces, the one it wears and the one it shows while it vomits.

The game plays these frame ranges on the wraith; the build stops when one
has no pose, a still is not a key or a cycle does not join up."""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import gen_creatures
import gen_effects
import gen_models
from buildlib import archive_file

STILL, ONCE, CYCLE, REPEAT = gen_models.STILL, gen_models.ONCE, gen_models.CYCLE, gen_models.REPEAT

# kind -> frame ranges the game plays on it (first, last, kind, use).
CREATURES = {
    "wraith": (
        (1, 1, STILL, "the apparition in the hall, held"),
        (1, 8, CYCLE, "swaying where it was put, before its routine moves it"),
        (10, 28, CYCLE, "walking after the hero"),
        (40, 48, ONCE, "dying"),
        (67, 73, CYCLE, "vomiting on the hero"),
        (76, 88, CYCLE, "standing, shivering"),
        (160, 178, CYCLE, "running"),
    ),
}

SKIN_SIZE = 128


def _tiling_blotches(draw_random, size, count, radius, shades):
    """A grey field of soft round blotches that wrap round the edges."""
    field = Image.new("L", (size, size), 200)
    pen = ImageDraw.Draw(field)
    for _ in range(count):
        x, y = draw_random.uniform(0, size), draw_random.uniform(0, size)
        r = draw_random.uniform(*radius)
        shade = draw_random.choice(shades)
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                pen.ellipse((x + dx - r, y + dy - r, x + dx + r, y + dy + r), fill=shade)
    return field.filter(ImageFilter.GaussianBlur(2.5))


def _veins(draw_random, size, count, shade):
    """Thin dark veins under the skin, each a slowly bending line, wrapping
    round the edges."""
    veins = Image.new("L", (size, size), 255)
    pen = ImageDraw.Draw(veins)
    for _ in range(count):
        x, y = draw_random.uniform(0, size), draw_random.uniform(0, size)
        heading = draw_random.uniform(0, 2 * math.pi)
        for _ in range(draw_random.randint(6, 14)):
            heading += draw_random.uniform(-0.5, 0.5)
            nx, ny = x + 3 * math.cos(heading), y + 3 * math.sin(heading)
            for dx in (-size, 0, size):
                for dy in (-size, 0, size):
                    pen.line((x + dx, y + dy, nx + dx, ny + dy), fill=shade, width=1)
            x, y = nx, ny
    return veins.filter(ImageFilter.GaussianBlur(0.7))


def wraith_face(vomiting):
    """Dead skin, grey-green and blotched with dark veins; while it vomits,
    flushed sickly yellow, the veins swollen and streaks of bile running
    down."""
    draw_random = random.Random("wraith skin")
    size = SKIN_SIZE
    blotches = _tiling_blotches(draw_random, size, 60, (4, 12), (150, 175, 225, 245))
    veins = _veins(draw_random, size, 30, 120 if vomiting else 165)
    shade = ImageChops.multiply(blotches, veins)
    tint = (214, 226, 150) if vomiting else (205, 214, 196)
    skin = ImageChops.multiply(Image.new("RGB", (size, size), tint),
                               Image.merge("RGB", (shade, shade, shade)))
    if vomiting:
        streaks = Image.new("RGB", (size, size), (255, 255, 255))
        pen = ImageDraw.Draw(streaks)
        for _ in range(14):
            x = draw_random.uniform(0, size)
            top = draw_random.uniform(0, size)
            length = draw_random.uniform(20, 60)
            for dx in (-size, 0, size):
                for dy in (-size, 0, size):
                    pen.line((x + dx, top + dy, x + dx + draw_random.uniform(-3, 3),
                              top + dy + length), fill=(190, 200, 70), width=3)
        skin = ImageChops.multiply(skin, streaks.filter(ImageFilter.GaussianBlur(1.2)))
    return skin


def generate(context):
    assets = [gen_creatures.model_asset(context.data_dir, kind, ranges)
              for kind, ranges in CREATURES.items()]
    for path, vomiting in (("textures/wraith0.png", False), ("textures/wraith1.png", True)):
        assets.append(archive_file(path, gen_effects.encoded(wraith_face(vomiting), path)))
    return assets


__all__ = ["CREATURES", "generate", "wraith_face"]
