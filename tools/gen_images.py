"""Images drawn with PIL: the two splash logos shown over black before the
main menu, the soft blot of shadow under the hero's feet, and the
characters' skins. Everything is drawn at twice the size and scaled down, which
gives smooth edges without relying on PIL's line antialiasing."""

import io
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from buildlib import archive_file
from gen_fonts import load_font_file

SCALE = 2
LOGO_SIZE = (512, 256)
SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def png_bytes(image):
    buffer = io.BytesIO()
    image.save(buffer, "PNG")
    return buffer.getvalue()


def vertical_gradient(size, top, bottom):
    """An RGBA image fading from colour top to colour bottom."""
    ramp = Image.linear_gradient("L").resize(size)
    return Image.composite(Image.new("RGBA", size, bottom), Image.new("RGBA", size, top), ramp)


def radial_glow(size, centre, radius, colour):
    """A soft round glow: full colour at the centre, transparent at radius."""
    diameter = 2 * radius
    # PIL's radial gradient is 0 at the centre and 255 at the corners, so
    # the inscribed circle's edge sits at 255 / sqrt(2).
    edge = 255 / math.sqrt(2)
    falloff = Image.radial_gradient("L").resize((diameter, diameter))
    alpha = falloff.point(lambda v: round(255 * max(0.0, 1.0 - v / edge) ** 2))
    glow = Image.new("RGBA", size, colour[:3] + (0,))
    spot = Image.new("RGBA", (diameter, diameter), colour)
    spot.putalpha(ImageChops.multiply(alpha, Image.new("L", alpha.size, colour[3])))
    glow.alpha_composite(spot, (centre[0] - radius, centre[1] - radius))
    return glow


def tiled_noise(draw, size, cells, blur=0.0):
    """Grey noise that tiles: random cells smoothly scaled up, wrapped."""
    small = Image.new("L", (cells, cells))
    small.putdata([draw.randrange(256) for _ in range(cells * cells)])
    big = Image.new("L", (cells * 3, cells * 3))
    for i in range(3):
        for j in range(3):
            big.paste(small, (i * cells, j * cells))
    big = big.resize((size * 3, size * 3), Image.BICUBIC)
    if blur:
        big = big.filter(ImageFilter.GaussianBlur(blur))
    return big.crop((size, size, size * 2, size * 2))


def fill_mask(size, mask, fill):
    """Paint fill (an RGBA image or colour) through an 'L' mask."""
    painted = fill if isinstance(fill, Image.Image) else Image.new("RGBA", size, fill)
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    layer.paste(painted, (0, 0), mask)
    return layer


def text_mask(size, xy, text, font, anchor, spacing=0):
    """Text as an 'L' mask, with extra letter spacing in pixels."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    if not spacing:
        draw.text(xy, text, font=font, fill=255, anchor=anchor)
        return mask
    width = sum(font.getlength(c) for c in text) + spacing * (len(text) - 1)
    x, y = xy
    if anchor[0] == "m":
        x -= width / 2
    for char in text:
        draw.text((x, y), char, font=font, fill=255, anchor="l" + anchor[1])
        x += font.getlength(char) + spacing
    return mask


def polygon(centre, radius, sides, turn=0.0):
    cx, cy = centre
    return [(cx + radius * math.cos(turn + 2 * math.pi * i / sides),
             cy + radius * math.sin(turn + 2 * math.pi * i / sides)) for i in range(sides)]


def finish(canvas):
    return canvas.resize(LOGO_SIZE, Image.LANCZOS)


def studio_logo():
    """A hexagonal emblem with a blade-like Z through it, and the studio's
    name in wide silver capitals."""
    s = SCALE
    size = (LOGO_SIZE[0] * s, LOGO_SIZE[1] * s)
    canvas = Image.new("RGBA", size, (0, 0, 0, 0))
    centre = (118 * s, 128 * s)

    canvas.alpha_composite(radial_glow(size, centre, 110 * s, (60, 140, 220, 150)))

    emblem = Image.new("L", size, 0)
    draw = ImageDraw.Draw(emblem)
    draw.polygon(polygon(centre, 78 * s, 6, math.pi / 6), fill=255)
    draw.polygon(polygon(centre, 66 * s, 6, math.pi / 6), fill=0)
    # The Z: two bars joined by a diagonal cut.
    cx, cy = centre
    draw.polygon([(cx - 34 * s, cy - 36 * s), (cx + 34 * s, cy - 36 * s),
                  (cx + 34 * s, cy - 24 * s), (cx - 34 * s, cy - 24 * s)], fill=255)
    draw.polygon([(cx - 34 * s, cy + 24 * s), (cx + 34 * s, cy + 24 * s),
                  (cx + 34 * s, cy + 36 * s), (cx - 34 * s, cy + 36 * s)], fill=255)
    draw.polygon([(cx + 20 * s, cy - 24 * s), (cx + 34 * s, cy - 24 * s),
                  (cx - 20 * s, cy + 24 * s), (cx - 34 * s, cy + 24 * s)], fill=255)
    steel = vertical_gradient(size, (200, 230, 255, 255), (40, 90, 160, 255))
    canvas.alpha_composite(fill_mask(size, emblem, steel))

    name_font = load_font_file(SANS_BOLD, 54 * s)
    name = text_mask(size, (350 * s, 116 * s), "ZARVEL", name_font, "ms", spacing=6 * s)
    shadow = name.filter(ImageFilter.GaussianBlur(4 * s))
    canvas.alpha_composite(fill_mask(size, shadow, (0, 20, 60, 200)))
    silver = vertical_gradient(size, (255, 255, 255, 255), (150, 165, 185, 255))
    canvas.alpha_composite(fill_mask(size, name, silver))

    rule = Image.new("L", size, 0)
    ImageDraw.Draw(rule).rectangle([232 * s, 134 * s, 468 * s, 136 * s], fill=255)
    canvas.alpha_composite(fill_mask(size, rule, (90, 160, 230, 255)))

    tag_font = load_font_file(SANS, 15 * s)
    tag = text_mask(size, (350 * s, 164 * s), "INTERACTIVE", tag_font, "ms", spacing=7 * s)
    canvas.alpha_composite(fill_mask(size, tag, (170, 200, 235, 255)))
    return finish(canvas)


def engine_logo():
    """A dark rounded panel with a glowing wisp of light and the words
    'Powered by Irrlicht'."""
    s = SCALE
    size = (LOGO_SIZE[0] * s, LOGO_SIZE[1] * s)
    canvas = Image.new("RGBA", size, (0, 0, 0, 0))
    box = [16 * s, 40 * s, 496 * s, 216 * s]

    panel = Image.new("L", size, 0)
    ImageDraw.Draw(panel).rounded_rectangle(box, radius=26 * s, fill=255)
    canvas.alpha_composite(fill_mask(size, panel, vertical_gradient(
        size, (46, 52, 70, 235), (14, 16, 24, 235))))
    border = Image.new("L", size, 0)
    ImageDraw.Draw(border).rounded_rectangle(box, radius=26 * s, outline=255, width=3 * s)
    canvas.alpha_composite(fill_mask(size, border, (120, 130, 160, 255)))

    # The wisp: a warm glow with a bright core and a flame-like tail.
    centre = (98 * s, 128 * s)
    canvas.alpha_composite(radial_glow(size, centre, 64 * s, (255, 170, 40, 200)))
    flame = Image.new("L", size, 0)
    cx, cy = centre
    ImageDraw.Draw(flame).polygon(
        [(cx, cy - 50 * s), (cx + 20 * s, cy - 4 * s), (cx + 16 * s, cy + 14 * s),
         (cx, cy + 24 * s), (cx - 16 * s, cy + 14 * s), (cx - 20 * s, cy - 4 * s)], fill=255)
    flame = flame.filter(ImageFilter.GaussianBlur(3 * s))
    canvas.alpha_composite(fill_mask(size, flame, vertical_gradient(
        size, (255, 120, 20, 255), (255, 240, 170, 255))))
    canvas.alpha_composite(radial_glow(size, (cx, cy + 6 * s), 14 * s, (255, 255, 235, 255)))

    small = load_font_file(SANS, 20 * s)
    canvas.alpha_composite(fill_mask(size, text_mask(
        size, (176 * s, 104 * s), "POWERED BY", small, "ls", spacing=4 * s), (190, 195, 210, 255)))
    big = load_font_file(SANS_BOLD, 58 * s)
    word = text_mask(size, (172 * s, 168 * s), "Irrlicht", big, "ls")
    canvas.alpha_composite(fill_mask(size, word, vertical_gradient(
        size, (255, 236, 190, 255), (250, 160, 60, 255))))
    return finish(canvas)


def hero_shadow():
    """Dark at the middle, fading out to nothing at the edge."""
    return radial_glow((64, 64), (32, 32), 32, (0, 0, 0, 150))


# The characters' skins. The models colour their own parts (skin, clothes,
# hair) with vertex colours, which tint the skin texture, so a skin is a
# light cloth grain in the tint that sets one look apart from the others.
SKINS = {
    # the human characters (the hero's looks are gen_skins.py's)
    "template_new": (236, 236, 236), "template_mod1": (228, 236, 228),
    "template_mod2": (236, 228, 220), "template_mod4": (220, 228, 240),
    "template_tei1": (244, 236, 220), "lyria01": (248, 220, 236), "soldier": (200, 214, 176),
    "soldier_cap": (196, 208, 170), "soldier_hm": (188, 200, 168), "soldier_heavy": (176, 186, 160),
    "major": (214, 204, 232), "order_nh": (206, 212, 236), "order_teacher": (236, 224, 200),
    "terrorist": (224, 204, 184), "50_prison_lyria": (248, 220, 236),
    "terrorist_gvirus": (176, 232, 160), "terrorist_bvirus": (164, 192, 244),
}
SKIN_SIZE = 64


def skin(name, tint):
    """Cloth grain: the tint, each texel a little darker by a fixed draw."""
    draw = random.Random("skin " + name)
    grain = Image.new("L", (SKIN_SIZE, SKIN_SIZE))
    grain.putdata([255 - draw.randrange(0, 36) for _ in range(SKIN_SIZE * SKIN_SIZE)])
    shade = grain.filter(ImageFilter.GaussianBlur(0.6))
    base = Image.new("RGB", (SKIN_SIZE, SKIN_SIZE), tint)
    return ImageChops.multiply(base, Image.merge("RGB", (shade, shade, shade)))


def shooting_target():
    """Red and white rings on the range's target, the bull's eye red."""
    size = 128
    image = Image.new("RGB", (size, size), (245, 245, 240))
    draw = ImageDraw.Draw(image)
    for ring, colour in enumerate([(200, 40, 36), (245, 245, 240)] * 4):
        inset = ring * size // 16
        draw.ellipse((inset, inset, size - 1 - inset, size - 1 - inset), fill=colour)
    return image


def generate(context):
    assets = [
        archive_file("textures/qvsplash.png", png_bytes(studio_logo())),
        archive_file("textures/isplash.png", png_bytes(engine_logo())),
        archive_file("textures/shadow.png", png_bytes(hero_shadow())),
        archive_file("textures/target.png", png_bytes(shooting_target())),
    ]
    for name, tint in SKINS.items():
        assets.append(archive_file(f"textures/{name}.png", png_bytes(skin(name, tint))))
    return assets
