"""Images of the main menu, drawn with PIL: the title banner with the game's
name, shown over black on the title screen, and the hero's portrait that
stands in the bottom-right corner of the main screen. Both keep a
transparent background; like the splash logos they are drawn at twice the
size and scaled down."""

import math

from PIL import Image, ImageDraw, ImageFilter

from buildlib import archive_file
from gen_fonts import load_font_file
from gen_images import (SANS, SANS_BOLD, fill_mask, png_bytes, radial_glow, text_mask,
                        vertical_gradient)

SCALE = 2
BANNER_SIZE = (640, 200)
PORTRAIT_SIZE = (240, 360)


def blank(size):
    return Image.new("RGBA", (size[0] * SCALE, size[1] * SCALE), (0, 0, 0, 0))


def shape(canvas, draw_shape):
    """An 'L' mask of the canvas's size with draw_shape(ImageDraw) painted at 255."""
    mask = Image.new("L", canvas.size, 0)
    draw_shape(ImageDraw.Draw(mask))
    return mask


def title_banner():
    """The name in wide steel capitals over a cold glow, underlined by a
    blade that narrows to points at both ends."""
    s = SCALE
    canvas = blank(BANNER_SIZE)
    size = canvas.size
    cx, cy = size[0] // 2, 96 * s

    canvas.alpha_composite(radial_glow(size, (cx, cy), 96 * s, (50, 120, 210, 120)))

    font = load_font_file(SANS_BOLD, 96 * s)
    name = text_mask(size, (cx, cy + 34 * s), "ZARVEL", font, "ms", spacing=14 * s)
    halo = name.filter(ImageFilter.GaussianBlur(7 * s))
    canvas.alpha_composite(fill_mask(size, halo, (30, 110, 230, 230)))
    canvas.alpha_composite(fill_mask(size, name, vertical_gradient(
        size, (250, 252, 255, 255), (110, 135, 170, 255))))
    # A dark cut through the middle of the letters: the steel's bevel.
    bevel = shape(canvas, lambda d: d.rectangle([0, cy - 4 * s, size[0], cy - 2 * s], fill=90))
    canvas.alpha_composite(fill_mask(size, Image.composite(
        bevel, Image.new("L", size, 0), name), (20, 30, 50, 255)))

    # The blade: a thin bright line that fades out toward both ends.
    y = cy + 52 * s
    half = 250 * s
    ramp = Image.new("L", (2 * half, 1))
    ramp.putdata([round(255 * max(0.0, 1.0 - abs(x - half) / half) ** 0.6)
                  for x in range(2 * half)])
    blade = Image.new("L", size, 0)
    blade.paste(ramp.resize((2 * half, 3 * s)), (cx - half, y - (3 * s) // 2))
    canvas.alpha_composite(fill_mask(size, blade.filter(ImageFilter.GaussianBlur(4 * s)),
                                     (60, 150, 255, 255)))
    canvas.alpha_composite(fill_mask(size, blade, (210, 230, 255, 255)))

    small = load_font_file(SANS, 16 * s)
    tag = text_mask(size, (cx, y + 34 * s), "AGENT OF THE ORDER", small, "ms", spacing=9 * s)
    canvas.alpha_composite(fill_mask(size, tag, (160, 190, 230, 255)))
    return canvas.resize(BANNER_SIZE, Image.LANCZOS)


def hero_portrait():
    """A half-length agent in a high-collared coat, seen from the front, with
    a glowing visor across the eyes, standing in a soft blue halo."""
    s = SCALE
    canvas = blank(PORTRAIT_SIZE)
    size = canvas.size
    cx = size[0] // 2

    canvas.alpha_composite(radial_glow(size, (cx, 150 * s), 130 * s, (40, 110, 200, 150)))

    # Shoulders and coat, a wide trapezium rounded at the top.
    def coat(d):
        d.polygon([(cx - 112 * s, 360 * s), (cx - 104 * s, 262 * s), (cx - 70 * s, 226 * s),
                   (cx + 70 * s, 226 * s), (cx + 104 * s, 262 * s), (cx + 112 * s, 360 * s)],
                  fill=255)
        d.ellipse([cx - 110 * s, 222 * s, cx - 40 * s, 300 * s], fill=255)
        d.ellipse([cx + 40 * s, 222 * s, cx + 110 * s, 300 * s], fill=255)
    canvas.alpha_composite(fill_mask(size, shape(canvas, coat), vertical_gradient(
        size, (70, 80, 100, 255), (18, 20, 28, 255))))

    # The open front of the coat and the shirt beneath.
    shirt = shape(canvas, lambda d: d.polygon(
        [(cx - 22 * s, 232 * s), (cx + 22 * s, 232 * s), (cx + 6 * s, 360 * s),
         (cx - 6 * s, 360 * s)], fill=255))
    canvas.alpha_composite(fill_mask(size, shirt, (150, 160, 175, 255)))

    # Neck, shadowed under the chin, then the high collar folded on each
    # side of it.
    skin = vertical_gradient(size, (228, 186, 156, 255), (176, 128, 100, 255))
    neck = shape(canvas, lambda d: d.rectangle([cx - 17 * s, 176 * s, cx + 17 * s, 236 * s],
                                               fill=255))
    canvas.alpha_composite(fill_mask(size, neck, skin))
    chin_shadow = shape(canvas, lambda d: d.ellipse([cx - 30 * s, 176 * s, cx + 30 * s, 206 * s],
                                                    fill=120))
    canvas.alpha_composite(fill_mask(size, Image.composite(
        chin_shadow.filter(ImageFilter.GaussianBlur(4 * s)), Image.new("L", size, 0), neck),
        (70, 40, 30, 255)))

    def collar(d):
        d.polygon([(cx - 58 * s, 196 * s), (cx - 18 * s, 214 * s), (cx - 24 * s, 262 * s),
                   (cx - 74 * s, 234 * s)], fill=255)
        d.polygon([(cx + 58 * s, 196 * s), (cx + 18 * s, 214 * s), (cx + 24 * s, 262 * s),
                   (cx + 74 * s, 234 * s)], fill=255)
    canvas.alpha_composite(fill_mask(size, shape(canvas, collar), vertical_gradient(
        size, (110, 120, 145, 255), (40, 45, 60, 255))))

    # Ears, then the face: a rounded brow narrowing to the jaw, its right
    # side in soft shadow.
    ears = shape(canvas, lambda d: (d.ellipse([cx - 52 * s, 118 * s, cx - 36 * s, 150 * s],
                                              fill=255),
                                    d.ellipse([cx + 36 * s, 118 * s, cx + 52 * s, 150 * s],
                                              fill=255)))
    canvas.alpha_composite(fill_mask(size, ears, (196, 148, 120, 255)))

    def face(d):
        d.ellipse([cx - 42 * s, 76 * s, cx + 42 * s, 170 * s], fill=255)
        d.polygon([(cx - 41 * s, 132 * s), (cx + 41 * s, 132 * s), (cx + 30 * s, 176 * s),
                   (cx + 12 * s, 190 * s), (cx - 12 * s, 190 * s), (cx - 30 * s, 176 * s)],
                  fill=255)
    head = shape(canvas, face)
    canvas.alpha_composite(fill_mask(size, head, skin))
    shade = shape(canvas, lambda d: d.ellipse([cx + 6 * s, 70 * s, cx + 70 * s, 200 * s],
                                              fill=80)).filter(ImageFilter.GaussianBlur(8 * s))
    canvas.alpha_composite(fill_mask(size, Image.composite(
        shade, Image.new("L", size, 0), head), (70, 40, 35, 255)))
    mouth = shape(canvas, lambda d: d.line([(cx - 10 * s, 170 * s), (cx + 10 * s, 170 * s)],
                                           fill=255, width=2 * s))
    canvas.alpha_composite(fill_mask(size, mouth, (120, 70, 60, 255)))

    # Short dark hair swept to one side.
    def hair(d):
        d.chord([cx - 46 * s, 66 * s, cx + 46 * s, 150 * s], 180, 360, fill=255)
        d.polygon([(cx - 46 * s, 108 * s), (cx - 44 * s, 96 * s), (cx + 30 * s, 84 * s),
                   (cx + 46 * s, 108 * s), (cx + 20 * s, 100 * s), (cx - 20 * s, 110 * s)],
                  fill=255)
    canvas.alpha_composite(fill_mask(size, shape(canvas, hair), vertical_gradient(
        size, (58, 48, 44, 255), (20, 16, 16, 255))))

    # The visor: a glowing band across the eyes, bright at its core.
    visor = shape(canvas, lambda d: d.rounded_rectangle(
        [cx - 50 * s, 122 * s, cx + 50 * s, 142 * s], radius=8 * s, fill=255))
    canvas.alpha_composite(fill_mask(size, visor.filter(ImageFilter.GaussianBlur(6 * s)),
                                     (40, 200, 255, 220)))
    canvas.alpha_composite(fill_mask(size, visor, vertical_gradient(
        size, (150, 240, 255, 255), (20, 120, 200, 255))))
    glint = shape(canvas, lambda d: d.line(
        [(cx - 38 * s, 128 * s), (cx - 8 * s, 128 * s)], fill=255, width=2 * s))
    canvas.alpha_composite(fill_mask(size, glint, (240, 255, 255, 255)))

    # The order's badge on the left breast: a small hexagon.
    bx, by, r = cx - 62 * s, 300 * s, 11 * s
    badge = shape(canvas, lambda d: d.polygon(
        [(bx + r * math.cos(math.pi / 6 + i * math.pi / 3),
          by + r * math.sin(math.pi / 6 + i * math.pi / 3)) for i in range(6)], fill=255))
    canvas.alpha_composite(fill_mask(size, badge, (90, 170, 240, 255)))

    # Fade the bottom edge out so the figure sits softly in its corner.
    fade = Image.linear_gradient("L").resize(size).point(
        lambda v: 255 if v < 200 else max(0, 255 - (v - 200) * 5))
    alpha = canvas.getchannel("A")
    canvas.putalpha(Image.composite(alpha, Image.new("L", size, 0), fade))
    return canvas.resize(PORTRAIT_SIZE, Image.LANCZOS)


def generate(context):
    return [
        archive_file("textures/gui/bannier.png", png_bytes(title_banner())),
        archive_file("textures/gui/heros_digit.png", png_bytes(hero_portrait())),
    ]
