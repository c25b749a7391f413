"""The hero's skins, one per look, and the damage layers drawn over them.

The hero's model (gen_models.py) is made of boxes whose every face shows
the whole skin once, tinted by the vertex colour of its part (coat,
trousers, boots, skin, hair). So a skin is one panel of cloth, near white
for the tint to show: a weave, stitched seams round its edge, and shading
that darkens towards the seams so each box reads as a padded piece of
clothing; each look adds its own cloth (wool for the warm coat, a snowman's
fluff, an insect's plates, coarse prison canvas, the order's gold piping).

The damage layers (textures 1 to 3 of the hero, see data/shaders/
player_hdt.frag) are black where he is clean and coloured where he is not,
over the same face layout: blood stains, then cuts and bruises, then dust,
each in three steps that add to the one before."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

from buildlib import archive_file
from gen_images import png_bytes, tiled_noise

SIZE = 128


def weave(draw, base, depth, cells):
    """A cloth weave: fine cross threads and a slow mottle."""
    s = SIZE
    threads = Image.new("L", (s, s), 0)
    pen = ImageDraw.Draw(threads)
    for k in range(0, s, 2):
        pen.line([(0, k), (s, k)], fill=depth)
    for k in range(1, s, 4):
        pen.line([(k, 0), (k, s)], fill=depth // 2)
    mottle = tiled_noise(draw, s, cells)
    return Image.eval(Image.blend(threads, mottle, 0.3), lambda v, b=base: max(0, b - v // 3))


def shaded_panel(cloth, seam=(70, 70, 70), stitches=True, margin=7):
    """Seams round the panel's edge, and shading that deepens towards them."""
    s = SIZE
    shade = Image.new("L", (s, s), 0)
    pen = ImageDraw.Draw(shade)
    for k in range(margin * 2):
        pen.rectangle([k, k, s - 1 - k, s - 1 - k], outline=int(90 * (1 - k / (margin * 2)) ** 2))
    panel = Image.composite(Image.new("RGB", (s, s), (0, 0, 0)), cloth, shade.point(lambda v: v))
    pen = ImageDraw.Draw(panel)
    pen.rectangle([margin, margin, s - 1 - margin, s - 1 - margin], outline=seam, width=1)
    if stitches:
        for k in range(margin + 2, s - margin - 2, 6):
            for a, b in (((k, margin - 3), (k + 3, margin - 3)),
                         ((k, s - margin + 2), (k + 3, s - margin + 2)),
                         ((margin - 3, k), (margin - 3, k + 3)),
                         ((s - margin + 2, k), (s - margin + 2, k + 3))):
                pen.line([a, b], fill=tuple(min(255, c + 120) for c in seam))
    return panel


def base_cloth(name, tint, depth=40, cells=16):
    draw = random.Random("cloth " + name)
    grey = weave(draw, 250, depth, cells)
    return Image.merge("RGB", [Image.eval(grey, lambda v, t=t: v * t // 255) for t in tint])


def knit(name, tint):
    """Wool: rows of knitted loops."""
    cloth = base_cloth(name, tint, 20)
    pen = ImageDraw.Draw(cloth)
    for y in range(0, SIZE, 6):
        for x in range(0, SIZE, 6):
            pen.arc([x, y, x + 6, y + 8], 200, 340, fill=tuple(int(c * 0.78) for c in tint))
    return cloth


def fluff(name):
    """Packed snow: white with soft grey hollows."""
    draw = random.Random("fluff " + name)
    noise = tiled_noise(draw, SIZE, 24, blur=1)
    grey = Image.eval(noise, lambda v: 255 - max(0, v - 150) // 3)
    return Image.merge("RGB", (grey, grey, Image.eval(grey, lambda v: min(255, v + 4))))


def plates(name, tint):
    """An insect's shell: overlapping plates with dark joints."""
    cloth = base_cloth(name, tint, 10)
    pen = ImageDraw.Draw(cloth)
    dark = tuple(int(c * 0.5) for c in tint)
    for row, y in enumerate(range(0, SIZE + 16, 16)):
        offset = 8 if row % 2 else 0
        for x in range(-16 + offset, SIZE + 16, 16):
            pen.arc([x, y - 10, x + 16, y + 10], 0, 180, fill=dark, width=2)
    return cloth


def canvas_cloth(name, tint):
    """Coarse canvas with a stencilled number band across it."""
    cloth = base_cloth(name, tint, 60, 8)
    pen = ImageDraw.Draw(cloth)
    for y in (SIZE * 0.3, SIZE * 0.62):
        pen.rectangle([0, y, SIZE, y + SIZE * 0.08], fill=tuple(int(c * 0.72) for c in tint))
    return cloth


def piping(panel, colour):
    """The order's gold piping just inside the seam."""
    pen = ImageDraw.Draw(panel)
    pen.rectangle([10, 10, SIZE - 11, SIZE - 11], outline=colour, width=2)
    return panel


def skins():
    """(file, picture) of every look."""
    yield "heros", shaded_panel(base_cloth("heros", (240, 240, 244)))
    yield "order", piping(shaded_panel(base_cloth("order", (236, 232, 240))), (240, 210, 110))
    yield "heros_order_nh", shaded_panel(base_cloth("order_nh", (236, 232, 240)))
    yield "heros_warm", shaded_panel(knit("warm", (250, 244, 232)), seam=(120, 100, 80))
    yield "snowman", shaded_panel(fluff("snowman"), seam=(200, 205, 215), stitches=False)
    yield "heros_insectoid", shaded_panel(plates("insectoid", (226, 246, 200)),
                                          seam=(60, 90, 40), stitches=False)
    yield "heros_prisoner", shaded_panel(canvas_cloth("prisoner", (255, 214, 170)),
                                         seam=(120, 70, 30))
    yield "sgb", shaded_panel(base_cloth("sgb", (255, 240, 170)))
    yield "surajaguy", shaded_panel(base_cloth("surajaguy", (252, 240, 222), 70, 10))


# --- damage layers -----------------------------------------------------------------

def stains(seed, count, colour, spread, blur, streak=False):
    """Black with irregular stains of colour; the same seed gives the same
    stains, so each level keeps the last one's and adds more."""
    draw = random.Random(seed)
    s = SIZE
    mask = Image.new("L", (s, s), 0)
    pen = ImageDraw.Draw(mask)
    for _ in range(count):
        x, y = draw.uniform(10, s - 10), draw.uniform(10, s - 10)
        r = draw.uniform(spread * 0.4, spread)
        pen.ellipse([x - r, y - r * 0.8, x + r, y + r * 0.8], fill=255)
        for _ in range(4):
            a = draw.uniform(0, 2 * math.pi)
            d = draw.uniform(r, r * 2)
            q = draw.uniform(1, r * 0.4)
            pen.ellipse([x + d * math.cos(a) - q, y + d * math.sin(a) - q,
                         x + d * math.cos(a) + q, y + d * math.sin(a) + q], fill=230)
        if streak:
            pen.line([(x, y), (x + draw.uniform(-3, 3), y + r * 3)], fill=220,
                     width=max(1, int(r / 3)))
    mask = mask.filter(ImageFilter.GaussianBlur(blur))
    layer = Image.new("RGB", (s, s), (0, 0, 0))
    layer.paste(Image.new("RGB", (s, s), colour), (0, 0), mask)
    return layer


def cuts(seed, count):
    """Cuts and bruises: dark red slashes over purple blotches."""
    draw = random.Random(seed)
    s = SIZE
    layer = stains(seed + " bruise", count, (88, 30, 70), 9, 4)
    pen = ImageDraw.Draw(layer)
    for _ in range(count * 2):
        x, y = draw.uniform(12, s - 12), draw.uniform(12, s - 12)
        a = draw.uniform(0, math.pi)
        length = draw.uniform(6, 16)
        end = (x + length * math.cos(a), y + length * math.sin(a))
        pen.line([(x, y), end], fill=(150, 10, 12), width=2)
        pen.line([(x + 1, y + 1), (end[0] + 1, end[1] + 1)], fill=(90, 4, 6), width=1)
    return layer


def damage_layers():
    """(file, picture) of the nine damage layers, three steps each."""
    for level, count in ((1, 3), (2, 7), (3, 13)):
        yield f"heros_blood_l{level}", stains("blood", count, (150, 8, 10), 8, 1.5, streak=True)
        yield f"heros_wounds_l{level}", cuts("wounds", count)
        yield f"heros_dust_l{level}", stains("dust", count * 2, (120, 104, 80), 14, 5)


def generate(context):
    return [archive_file(f"textures/{name}.png", png_bytes(image))
            for name, image in list(skins()) + list(damage_layers())]


__all__ = ["damage_layers", "generate", "skins"]
