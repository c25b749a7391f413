"""The heads-up display's own content: its two bitmap fonts, the icons of
the equipment and powers, the quick menu's weapon pictures and accessory
overlays, the lives and hint icons, the scope overlay, the
sun glare and lens flare images, the teleport-target markers and the
mission-complete jingle.

Images are drawn at several times their size and scaled down, for smooth
edges. Whatever the HUD tints when it draws (the flare) is white with
alpha; everything else has its own colours."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from buildlib import archive_file, disk_file
from gen_fonts import (XML_CODE_POINTS, layout, load_font_file, power_of_two,
                       render_glyphs, xml_char)
from gen_images import png_bytes, radial_glow
import gen_sounds

SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
HUD_DIR = "textures/gui/hud"

SUPER = 4            # supersampling of the icons
ICON = 64            # equipment and power icons, hint icon, target markers
FLARE = 128          # sun glare and flare images, all of one size
SCOPE = 1024         # the scope overlay

CLEAR = (0, 0, 0, 0)
SHADOW = (0, 0, 0, 170)


# --- fonts -------------------------------------------------------------------

def outlined(mask, width):
    """A white glyph with a black outline of `width` pixels around it."""
    padded = Image.new("L", (mask.width + 2 * width, mask.height + 2 * width), 0)
    padded.paste(mask, (width, width))
    outline = padded.filter(ImageFilter.MaxFilter(2 * width + 1))
    glyph = Image.new("RGBA", padded.size, (0, 0, 0, 0))
    glyph.paste(Image.new("RGBA", padded.size, (0, 0, 0, 255)), (0, 0), outline)
    glyph.paste(Image.new("RGBA", padded.size, (255, 255, 255, 255)), (0, 0), padded)
    return glyph


def plain(mask):
    glyph = Image.new("RGBA", mask.size, (255, 255, 255, 0))
    glyph.putalpha(mask)
    return glyph


def hud_font(texture_name, size, outline):
    """An XML bitmap font (ISO-8859-1 text) and its texture (PNG bytes). An
    outlined glyph's cell grows by the outline on each side; the cell's
    under- and overhang take it back, so the advance stays the glyph's."""
    font = load_font_file(SANS_BOLD, size)
    glyphs = render_glyphs(font, XML_CODE_POINTS)
    images = [outlined(g.mask, outline) if outline else plain(g.mask) for g in glyphs]
    positions, used_height = layout([image.size for image in images], 256, 1)
    atlas = Image.new("RGBA", (256, power_of_two(used_height)),
                      CLEAR if outline else (255, 255, 255, 0))
    lines = ['<?xml version="1.0" encoding="ISO-8859-1"?>',
             '<font type="bitmap">',
             f'<Texture index="0" filename="{texture_name}" hasAlpha="true" />']
    for glyph, image, (x, y) in zip(glyphs, images, positions):
        atlas.paste(image, (x, y))
        under, over = glyph.underhang - outline, glyph.overhang - outline
        kerning = "".join(f' {name}="{value}"' for name, value in (("u", under), ("o", over))
                          if value)
        lines.append(f'<c c="{xml_char(chr(glyph.code_point))}" '
                     f'r="{x}, {y}, {x + image.width}, {y + image.height}"{kerning} />')
    lines.append("</font>")
    return ("\n".join(lines) + "\n").encode("iso-8859-1"), png_bytes(atlas)


# --- drawing helpers ---------------------------------------------------------

def canvas(size):
    return Image.new("RGBA", (size * SUPER, size * SUPER), CLEAR)


def with_shadow(image, offset=2, blur=3):
    """A soft dark shadow under the drawing, so it reads on any background."""
    s = SUPER
    alpha = image.getchannel("A").filter(ImageFilter.GaussianBlur(blur * s))
    shadow = Image.new("RGBA", image.size, SHADOW[:3] + (0,))
    shadow.putalpha(alpha.point(lambda v: v * SHADOW[3] // 255))
    out = Image.new("RGBA", image.size, CLEAR)
    out.alpha_composite(shadow, (offset * s, offset * s))
    out.alpha_composite(image)
    return out


def finish(image, size, shadow=True):
    if shadow:
        image = with_shadow(image)
    return image.resize((size, size), Image.LANCZOS)


def sc(*values):
    """Icon coordinates (0..64) to canvas pixels."""
    return [v * SUPER for v in values]


def shade(colour, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in colour[:3]) + colour[3:]


def lens(draw, centre, radius, colour):
    """A round lens: dark rim, coloured glass, a highlight."""
    cx, cy = centre
    draw.ellipse(sc(cx - radius - 3, cy - radius - 3, cx + radius + 3, cy + radius + 3),
                 fill=(45, 48, 52, 255))
    draw.ellipse(sc(cx - radius, cy - radius, cx + radius, cy + radius), fill=shade(colour, 0.55))
    draw.ellipse(sc(cx - radius + 2, cy - radius + 2, cx + radius - 3, cy + radius - 3),
                 fill=colour)
    draw.ellipse(sc(cx - radius * 0.5, cy - radius * 0.6, cx - radius * 0.05, cy - radius * 0.2),
                 fill=(255, 255, 255, 170))


def goggles(lens_colour, rays=None):
    image = canvas(ICON)
    draw = ImageDraw.Draw(image)
    # Strap, bridge, then the two lenses.
    draw.rounded_rectangle(sc(4, 30, 60, 38), radius=3 * SUPER, fill=(70, 70, 74, 255))
    draw.rectangle(sc(26, 29, 38, 37), fill=(55, 55, 60, 255))
    lens(draw, (19, 34), 11, lens_colour)
    lens(draw, (45, 34), 11, lens_colour)
    if rays:
        for angle in range(-60, 61, 30):
            a = math.radians(angle - 90)
            for cx in (19, 45):
                draw.line(sc(cx + 14 * math.cos(a), 34 + 14 * math.sin(a),
                             cx + 19 * math.cos(a), 34 + 19 * math.sin(a)),
                          fill=rays, width=2 * SUPER)
    return finish(image, ICON)


# --- equipment and power icons -----------------------------------------------

def grenade_icon():
    image = canvas(ICON)
    draw = ImageDraw.Draw(image)
    body = (86, 110, 52, 255)
    draw.ellipse(sc(14, 18, 48, 58), fill=shade(body, 0.7))
    draw.ellipse(sc(15, 19, 46, 55), fill=body)
    for y in (29, 39, 49):
        draw.line(sc(16, y, 46, y), fill=shade(body, 0.6), width=SUPER)
    draw.line(sc(31, 19, 31, 57), fill=shade(body, 0.6), width=SUPER)
    draw.ellipse(sc(20, 23, 28, 31), fill=(150, 175, 110, 200))
    # Fuse cap, lever and pin ring.
    draw.rectangle(sc(25, 10, 37, 19), fill=(150, 150, 155, 255))
    draw.polygon(sc(36, 11, 44, 13, 50, 30, 47, 31, 40, 17, 36, 16), fill=(175, 175, 180, 255))
    draw.ellipse(sc(13, 5, 25, 17), outline=(200, 200, 205, 255), width=2 * SUPER)
    return finish(image, ICON)


def explosive_icon():
    image = canvas(ICON)
    draw = ImageDraw.Draw(image)
    # Three sticks taped together, a timer on top, two wires.
    for i, x in enumerate((12, 26, 40)):
        draw.rounded_rectangle(sc(x, 24, x + 13, 58), radius=3 * SUPER,
                               fill=(190 - 12 * i, 70, 40, 255))
        draw.rectangle(sc(x + 2, 26, x + 4, 56), fill=(230, 120, 90, 140))
    for y in (32, 48):
        draw.rectangle(sc(10, y, 55, y + 4), fill=(60, 60, 64, 255))
    draw.rounded_rectangle(sc(18, 8, 46, 24), radius=2 * SUPER, fill=(40, 40, 44, 255))
    draw.rectangle(sc(21, 11, 43, 20), fill=(20, 8, 8, 255))
    for x in (23, 29, 36):
        draw.rectangle(sc(x, 13, x + 4, 18), fill=(255, 40, 30, 255))
    draw.line(sc(46, 12, 54, 8, 58, 20), fill=(220, 40, 40, 255), width=2 * SUPER)
    draw.line(sc(46, 18, 52, 22, 56, 30), fill=(60, 120, 230, 255), width=2 * SUPER)
    return finish(image, ICON)


def flash_icon():
    image = canvas(ICON)
    image.alpha_composite(radial_glow(image.size, (32 * SUPER, 32 * SUPER), 30 * SUPER,
                                      (255, 240, 170, 220)))
    draw = ImageDraw.Draw(image)
    points = []
    for i in range(24):
        radius = 27 if i % 2 == 0 else 11
        a = math.pi * i / 12 - math.pi / 2
        points += sc(32 + radius * math.cos(a), 32 + radius * math.sin(a))
    draw.polygon(points, fill=(255, 246, 190, 255))
    draw.ellipse(sc(23, 23, 41, 41), fill=(255, 255, 255, 255))
    return finish(image, ICON)


def medpak_icon():
    image = canvas(ICON)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle(sc(24, 8, 40, 18), radius=3 * SUPER, outline=(200, 200, 205, 255),
                           width=3 * SUPER)
    draw.rounded_rectangle(sc(8, 15, 56, 56), radius=6 * SUPER, fill=(190, 190, 196, 255))
    draw.rounded_rectangle(sc(9, 16, 55, 53), radius=6 * SUPER, fill=(245, 245, 248, 255))
    draw.rectangle(sc(27, 22, 37, 48), fill=(215, 30, 40, 255))
    draw.rectangle(sc(19, 30, 45, 40), fill=(215, 30, 40, 255))
    return finish(image, ICON)


def radar_icon():
    image = canvas(ICON)
    draw = ImageDraw.Draw(image)
    c, r = 32, 27
    draw.ellipse(sc(c - r - 2, c - r - 2, c + r + 2, c + r + 2), fill=(40, 70, 45, 255))
    draw.ellipse(sc(c - r, c - r, c + r, c + r), fill=(8, 45, 18, 255))
    sweep = Image.new("RGBA", image.size, CLEAR)
    ImageDraw.Draw(sweep).pieslice(sc(c - r, c - r, c + r, c + r), -90, -30,
                                   fill=(90, 255, 120, 110))
    image.alpha_composite(sweep)
    for ring in (9, 18, 27):
        draw.ellipse(sc(c - ring, c - ring, c + ring, c + ring), outline=(70, 200, 95, 255),
                     width=SUPER)
    draw.line(sc(c - r, c, c + r, c), fill=(70, 200, 95, 255), width=SUPER)
    draw.line(sc(c, c - r, c, c + r), fill=(70, 200, 95, 255), width=SUPER)
    draw.line(sc(c, c, c + r * math.cos(math.radians(-30)), c + r * math.sin(math.radians(-30))),
              fill=(170, 255, 180, 255), width=2 * SUPER)
    for x, y in ((42, 18), (22, 40), (40, 44)):
        draw.ellipse(sc(x - 2.5, y - 2.5, x + 2.5, y + 2.5), fill=(255, 220, 80, 255))
    return finish(image, ICON)


def analyzer_icon():
    image = canvas(ICON)
    draw = ImageDraw.Draw(image)
    # A magnifier over a read-out: the analyzer labels what it looks at.
    draw.line(sc(38, 38, 56, 56), fill=(90, 90, 96, 255), width=7 * SUPER)
    draw.ellipse(sc(8, 8, 44, 44), fill=(20, 40, 60, 230), outline=(205, 210, 218, 255),
                 width=4 * SUPER)
    for y, length in ((18, 20), (24, 14), (30, 18)):
        draw.line(sc(15, y, 15 + length, y), fill=(110, 225, 255, 255), width=2 * SUPER)
    draw.rectangle(sc(15, 35, 19, 37), fill=(255, 90, 80, 255))
    return finish(image, ICON)


def stoptime_icon():
    image = canvas(ICON)
    image.alpha_composite(radial_glow(image.size, (32 * SUPER, 32 * SUPER), 31 * SUPER,
                                      (110, 170, 255, 150)))
    draw = ImageDraw.Draw(image)
    c, r = 32, 24
    draw.ellipse(sc(c - r, c - r, c + r, c + r), fill=(25, 45, 95, 255),
                 outline=(175, 210, 255, 255), width=3 * SUPER)
    for hour in range(12):
        a = math.pi * hour / 6
        inner = 17 if hour % 3 else 14
        draw.line(sc(c + inner * math.cos(a), c + inner * math.sin(a),
                     c + 20 * math.cos(a), c + 20 * math.sin(a)),
                  fill=(175, 210, 255, 255), width=SUPER)
    draw.line(sc(c, c, c, c - 15), fill=(255, 255, 255, 255), width=3 * SUPER)
    draw.line(sc(c, c, c + 10, c + 5), fill=(255, 255, 255, 255), width=3 * SUPER)
    draw.ellipse(sc(c - 2.5, c - 2.5, c + 2.5, c + 2.5), fill=(255, 255, 255, 255))
    return finish(image, ICON)


def invisible_icon():
    image = canvas(ICON)
    figure = Image.new("L", image.size, 0)
    draw = ImageDraw.Draw(figure)
    draw.ellipse(sc(24, 6, 40, 22), fill=255)
    draw.rounded_rectangle(sc(16, 24, 48, 60), radius=10 * SUPER, fill=255)
    # A faint body with a bright rim: there, but hard to see.
    rim = figure.filter(ImageFilter.MaxFilter(2 * SUPER + 1))
    body = Image.new("RGBA", image.size, (200, 230, 255, 0))
    body.putalpha(figure.point(lambda v: v * 70 // 255))
    edge = Image.new("RGBA", image.size, (225, 240, 255, 0))
    edge.putalpha(ImageChops.subtract(rim, figure))
    image.alpha_composite(body)
    image.alpha_composite(edge)
    return finish(image, ICON, shadow=False)


def teleport_icon():
    image = canvas(ICON)
    image.alpha_composite(radial_glow(image.size, (32 * SUPER, 32 * SUPER), 30 * SUPER,
                                      (190, 110, 255, 170)))
    draw = ImageDraw.Draw(image)
    c = 32
    for i, r in enumerate((26, 20, 14, 8)):
        start = 40 * i
        draw.arc(sc(c - r, c - r, c + r, c + r), start, start + 250,
                 fill=(215 - 15 * i, 150 + 20 * i, 255, 255), width=3 * SUPER)
    draw.ellipse(sc(c - 3, c - 3, c + 3, c + 3), fill=(255, 255, 255, 255))
    return finish(image, ICON)


def lives_icon():
    """A heart in the top-left 22 x 25 pixels of a 32 x 32 image: the HUD
    draws only that corner."""
    size = 32
    image = canvas(size)
    draw = ImageDraw.Draw(image)
    red = (225, 40, 55, 255)
    draw.ellipse(sc(1, 4, 12, 15), fill=red)
    draw.ellipse(sc(10, 4, 21, 15), fill=red)
    draw.polygon(sc(1.6, 11.5, 20.4, 11.5, 11, 23), fill=red)
    draw.ellipse(sc(4, 6.5, 8.5, 10.5), fill=(255, 170, 175, 220))
    image = with_shadow(image, offset=1, blur=1)
    # Keep the drawing inside the part the HUD shows.
    image.paste(CLEAR, (22 * SUPER, 0, size * SUPER, size * SUPER))
    image.paste(CLEAR, (0, 25 * SUPER, size * SUPER, size * SUPER))
    return image.resize((size, size), Image.LANCZOS)


def hint_icon():
    image = canvas(ICON)
    draw = ImageDraw.Draw(image)
    draw.ellipse(sc(6, 6, 58, 58), fill=(255, 255, 255, 255))
    draw.ellipse(sc(9, 9, 55, 55), fill=(40, 110, 200, 255))
    draw.ellipse(sc(28, 15, 36, 23), fill=(255, 255, 255, 255))
    draw.rounded_rectangle(sc(28, 27, 36, 49), radius=2 * SUPER, fill=(255, 255, 255, 255))
    return finish(image, ICON)


# --- teleport-target markers ---------------------------------------------------

def target_marker(radius, turn, colour, brackets):
    image = canvas(ICON)
    draw = ImageDraw.Draw(image)
    c = 32
    draw.ellipse(sc(c - radius, c - radius, c + radius, c + radius), outline=colour,
                 width=2 * SUPER)
    draw.ellipse(sc(c - 2, c - 2, c + 2, c + 2), fill=colour)
    for k in range(4):
        a = math.radians(turn + 90 * k)
        inner, outer = (radius + 3, radius + 8) if brackets else (radius - 5, radius + 4)
        draw.line(sc(c + inner * math.cos(a), c + inner * math.sin(a),
                     c + outer * math.cos(a), c + outer * math.sin(a)),
                  fill=colour, width=3 * SUPER)
    return finish(image, ICON)


# --- scope, sun glare and flare --------------------------------------------------

def scope_overlay():
    """Black around a round view, darkening toward its rim, with a thin
    cross, thick posts toward the rim and range dots."""
    s = 2
    size = SCOPE * s
    centre = size // 2
    view = 470 * s
    mask = Image.new("L", (size, size), 255)
    draw = ImageDraw.Draw(mask)
    draw.ellipse((centre - view, centre - view, centre + view, centre + view), fill=0)
    for r in range(view, view - 70 * s, -2):
        depth = ((r - (view - 70 * s)) / (70 * s)) ** 2
        draw.ellipse((centre - r, centre - r, centre + r, centre + r),
                     outline=round(210 * depth), width=3)
    thin, post = 1 * s, 6 * s
    draw.rectangle((centre - view, centre - thin, centre + view, centre + thin), fill=255)
    draw.rectangle((centre - thin, centre - view, centre + thin, centre + view), fill=255)
    for sign in (-1, 1):
        near, far = centre + sign * 160 * s, centre + sign * view
        left, right = sorted((near, far))
        draw.rectangle((left, centre - post, right, centre + post), fill=255)
        draw.rectangle((centre - post, left, centre + post, right), fill=255)
        for step in range(1, 5):
            d = centre + sign * 32 * step * s
            draw.ellipse((d - 3 * s, centre - 3 * s, d + 3 * s, centre + 3 * s), fill=255)
            draw.ellipse((centre - 3 * s, d - 3 * s, centre + 3 * s, d + 3 * s), fill=255)
    image = Image.new("RGBA", (size, size), (0, 0, 0, 255))
    image.putalpha(mask)
    return image.resize((SCOPE, SCOPE), Image.LANCZOS)


def white_alpha(alpha):
    image = Image.new("RGBA", alpha.size, (255, 255, 255, 0))
    image.putalpha(alpha)
    return image


def radial(profile):
    """A FLARE-sized white image whose alpha follows profile(d), d being the
    distance from the centre over the half size (0 centre, 1 edge)."""
    half = FLARE / 2
    alpha = Image.new("L", (FLARE, FLARE), 0)
    pixels = alpha.load()
    for y in range(FLARE):
        for x in range(FLARE):
            d = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            pixels[x, y] = max(0, min(255, round(255 * profile(d))))
    return white_alpha(alpha)


def glow(d):
    return max(0.0, 1.0 - d) ** 2.2


def ring(d):
    return 0.7 * math.exp(-((d - 0.72) / 0.07) ** 2) + 0.12 * max(0.0, 1.0 - d / 0.72)


def disc(d):
    return 0.55 / (1.0 + math.exp((d - 0.42) / 0.035))


def spot(d):
    return 0.95 / (1.0 + math.exp((d - 0.18) / 0.03)) + 0.25 * math.exp(-((d - 0.6) / 0.1) ** 2)


def hexagon():
    s = SUPER
    alpha = Image.new("L", (FLARE * s, FLARE * s), 0)
    draw = ImageDraw.Draw(alpha)
    c = FLARE * s / 2
    corners = [(c + 0.55 * c * math.cos(math.pi / 3 * k + math.pi / 6),
                c + 0.55 * c * math.sin(math.pi / 3 * k + math.pi / 6)) for k in range(6)]
    draw.polygon(corners, fill=90, outline=170)
    draw.line(corners + corners[:1], fill=170, width=3 * s)
    alpha = alpha.filter(ImageFilter.GaussianBlur(2 * s))
    return white_alpha(alpha.resize((FLARE, FLARE), Image.LANCZOS))


def sun_images():
    """Image 0 is the wide glow, 1 to 4 the flare's ring, disc, aperture
    and bright spot; the HUD tints them all."""
    return [radial(glow), radial(ring), radial(disc), hexagon(), radial(spot)]


# --- the jingle -------------------------------------------------------------------

JINGLE = """
tempo 150
voice 0.45 triangle  C5/0.5 E5/0.5 G5/0.5 C6/2.5
voice 0.30 triangle  r/0.5 C5/0.5 E5/0.5 G5/2.5
voice 0.35 sine      C3/1.5 C4/2.5
"""


# --- weapon panels of the quick menu --------------------------------------------

# The HUD draws a weapon's picture as a black silhouette and each accessory's
# overlay over it, black when mounted and faint when not: only their alpha
# counts. Every image has the panel's corner as origin; the accessory
# rectangles are those the game's weapon table gives for clicks.
WEAPON_ICON_DIR = f"{HUD_DIR}/weapicons"
HANDGUN_PANEL = (150, 120)
LONG_GUN_PANEL = (400, 120)
INK = (255, 255, 255, 255)

# tag: (long gun, muzzle x, barrel centre y, {accessory suffix: rectangle})
WEAPON_ICONS = {
    "lock91": (False, 98, 38, {"_s": (98, 31, 138, 45), "_l": (69, 50, 108, 68)}),
    "falcon": (False, 110, 40, {}),
    "mamba": (False, 126, 52, {"_l": (95, 47, 126, 66), "_lu": (39, 24, 101, 43)}),
    "aze10": (False, 112, 42, {}),
    "nebula": (False, 93, 54, {"_s": (93, 38, 143, 70), "_l": (69, 76, 115, 90)}),
    "shot21": (True, 340, 46, {}),
    "csg5": (True, 266, 38, {"_s": (266, 21, 330, 55), "_l": (130, 0, 190, 34)}),
    "csg16": (True, 302, 45, {"_s": (302, 31, 373, 60), "_l": (213, 54, 279, 87),
                              "_lu": (95, 4, 221, 42)}),
    "theorder": (True, 330, 48, {}),
    "hurleur": (True, 300, 50, {}),
    "wpgun": (True, 360, 50, {"_l": (255, 61, 313, 91)}),
    "hls0": (True, 370, 46, {}),
}


def panel_canvas(size):
    return Image.new("RGBA", (size[0] * SUPER, size[1] * SUPER), CLEAR)


def panel_finish(image, size):
    return image.resize(size, Image.LANCZOS)


def weapon_silhouette(long_gun, muzzle, y):
    size = LONG_GUN_PANEL if long_gun else HANDGUN_PANEL
    image = panel_canvas(size)
    draw = ImageDraw.Draw(image)
    if long_gun:
        # Stock, receiver, barrel, magazine and pistol grip.
        draw.polygon(sc(12, y - 4, 80, y - 8, 80, y + 14, 22, y + 30, 12, y + 28), fill=INK)
        draw.rounded_rectangle(sc(78, y - 12, 210, y + 14), radius=3 * SUPER, fill=INK)
        draw.rectangle(sc(208, y - 5, muzzle, y + 5), fill=INK)
        draw.polygon(sc(150, y + 12, 172, y + 12, 180, y + 50, 160, y + 52), fill=INK)
        draw.polygon(sc(100, y + 12, 118, y + 12, 112, y + 44, 94, y + 42), fill=INK)
    else:
        # Slide and barrel, grip, trigger guard.
        draw.rounded_rectangle(sc(22, y - 9, muzzle, y + 9), radius=2 * SUPER, fill=INK)
        draw.polygon(sc(26, y + 8, 52, y + 8, 48, y + 58, 24, y + 56), fill=INK)
        draw.arc(sc(46, y + 2, 70, y + 26), 0, 180, fill=INK, width=3 * SUPER)
    return panel_finish(image, size)


def accessory_overlay(long_gun, suffix, box):
    size = LONG_GUN_PANEL if long_gun else HANDGUN_PANEL
    image = panel_canvas(size)
    draw = ImageDraw.Draw(image)
    left, top, right, bottom = box
    if suffix == "_s":
        # A tube on the muzzle, as tall as a third of its box around its middle.
        mid = (top + bottom) / 2
        half = max(4, (bottom - top) / 3)
        draw.rounded_rectangle(sc(left, mid - half, right, mid + half), radius=2 * SUPER,
                               fill=INK)
    elif suffix == "_l":
        # A box with a lens under the barrel, on a mount.
        draw.rectangle(sc(left + 2, top + 2, right - 6, bottom - 4), fill=INK)
        draw.ellipse(sc(right - 9, top + 3, right - 1, bottom - 5), fill=INK)
        draw.rectangle(sc(left + 6, top, left + 12, top + 3), fill=INK)
    else:
        # A scope: tube, wider lenses at both ends, two rings.
        mid = (top + bottom) / 2
        draw.rectangle(sc(left + 8, mid - 4, right - 8, mid + 4), fill=INK)
        draw.rectangle(sc(left, top + 2, left + 12, bottom - 6), fill=INK)
        draw.rectangle(sc(right - 14, top, right, bottom - 4), fill=INK)
        for x in (left + (right - left) // 3, left + 2 * (right - left) // 3):
            draw.rectangle(sc(x - 2, mid, x + 2, bottom), fill=INK)
    return panel_finish(image, size)


def weapon_icons():
    """The quick menu's weapon pictures, by file name."""
    images = {}
    for tag, (long_gun, muzzle, y, accessories) in WEAPON_ICONS.items():
        images[f"icn{tag}.png"] = weapon_silhouette(long_gun, muzzle, y)
        for suffix, box in accessories.items():
            images[f"icn{tag}{suffix}.png"] = accessory_overlay(long_gun, suffix, box)
    return images


def jingle():
    score = gen_sounds.parse_score(JINGLE, "gen_hud.py")
    return gen_sounds.wav_bytes([gen_sounds.render_score(score)])


def generate(context):
    assets = []
    for name, size, outline in (("ammocounter", 18, 2), ("ammocounternl", 16, 0)):
        xml, texture = hud_font(f"{name}_0.png", size, outline)
        assets.append(archive_file(f"fonts/{name}.xml", xml))
        assets.append(archive_file(f"fonts/{name}_0.png", texture))

    icons = {
        "grenadeicn.png": grenade_icon(),
        "explosiveicn.png": explosive_icon(),
        "flashicn.png": flash_icon(),
        "nvgicn.png": goggles((70, 225, 95, 255)),
        "xrayicn.png": goggles((110, 200, 255, 255), rays=(170, 225, 255, 255)),
        "medpakicn.png": medpak_icon(),
        "radaricn.png": radar_icon(),
        "analyzericn.png": analyzer_icon(),
        "stoptimeicn.png": stoptime_icon(),
        "invisibleicn.png": invisible_icon(),
        "teleporticn.png": teleport_icon(),
        "livesicn.png": lives_icon(),
        "hinticn.png": hint_icon(),
        "ttarget.png": target_marker(20, 0, (90, 210, 255, 230), brackets=False),
    }
    for frame in range(3):
        icons[f"ttarget_selected{frame}.png"] = target_marker(
            22 + 2 * frame, 30 * frame, (210, 250, 255, 255), brackets=True)
    for index, image in enumerate(sun_images()):
        icons[f"suneffect{index}.png"] = image
    assets += [archive_file(f"{HUD_DIR}/{name}", png_bytes(image)) for name, image in icons.items()]

    assets += [archive_file(f"{WEAPON_ICON_DIR}/{name}", png_bytes(image))
               for name, image in weapon_icons().items()]
    assets.append(archive_file("textures/scope.png", png_bytes(scope_overlay())))
    assets.append(disk_file("sounds/mission_over.wav", jingle()))
    return assets
