"""Pictures of the in-game menus, drawn with PIL: the hero standing in each of
his twelve outfits (300 x 500, for the tailor and the wardrobe), the eight
realm icons and the locked realm's (128 x 128, the mission giver's screen),
the computer's three desktop icons (128 x 128), the selectors' arrows and
the empty weapon slot.

Everything keeps a transparent background and is drawn at twice its size,
then scaled down for smooth edges."""

from PIL import Image, ImageDraw, ImageFilter

from buildlib import archive_file
from gen_fonts import load_font_file
from gen_images import SANS_BOLD, fill_mask, png_bytes, radial_glow, vertical_gradient

MENU_DIR = "textures/gui/menus"
SCALE = 2
FIGURE = (300, 500)
ICON = 128
CLEAR = (0, 0, 0, 0)


def blank(size):
    return Image.new("RGBA", (size[0] * SCALE, size[1] * SCALE), CLEAR)


def shape(size, draw_shape):
    mask = Image.new("L", size, 0)
    draw_shape(ImageDraw.Draw(mask), SCALE)
    return mask


def paint(canvas, draw_shape, fill):
    """Paints fill (a colour, or a (top, bottom) gradient) through a shape."""
    mask = shape(canvas.size, draw_shape)
    if isinstance(fill, tuple) and isinstance(fill[0], tuple):
        fill = vertical_gradient(canvas.size, fill[0], fill[1])
    canvas.alpha_composite(fill_mask(canvas.size, mask, fill))


def shrink(canvas, size):
    return canvas.resize(size, Image.LANCZOS)


# --- the hero in his outfits -------------------------------------------------

# Each outfit: the colours of the coat (top, bottom), the trousers, the
# boots, and what is worn on the head and over the body.
OUTFITS = {
    "base": dict(coat=((70, 80, 105, 255), (30, 34, 46, 255)), legs=(40, 44, 58, 255),
                 boots=(20, 20, 24, 255), trim=(90, 170, 240, 255)),
    "order": dict(coat=((150, 30, 36, 255), (80, 14, 18, 255)), legs=(60, 20, 24, 255),
                  boots=(24, 20, 20, 255), trim=(230, 200, 90, 255), helmet=(120, 24, 30, 255)),
    "order_nh": dict(coat=((150, 30, 36, 255), (80, 14, 18, 255)), legs=(60, 20, 24, 255),
                     boots=(24, 20, 20, 255), trim=(230, 200, 90, 255)),
    "bpvest": dict(coat=((70, 80, 105, 255), (30, 34, 46, 255)), legs=(40, 44, 58, 255),
                   boots=(20, 20, 24, 255), trim=(90, 170, 240, 255), vest=(58, 66, 48, 255)),
    "bpvest_mask": dict(coat=((70, 80, 105, 255), (30, 34, 46, 255)), legs=(40, 44, 58, 255),
                        boots=(20, 20, 24, 255), trim=(90, 170, 240, 255),
                        vest=(58, 66, 48, 255), mask=(28, 30, 30, 255)),
    "stealth": dict(coat=((36, 38, 44, 255), (10, 10, 14, 255)), legs=(16, 16, 20, 255),
                    boots=(8, 8, 10, 255), trim=(60, 220, 120, 255), mask=(14, 14, 18, 255)),
    "training": dict(coat=((200, 200, 206, 255), (120, 124, 134, 255)), legs=(90, 94, 104, 255),
                     boots=(40, 40, 46, 255), trim=(240, 140, 40, 255), headset=True),
    "warm": dict(coat=((150, 96, 52, 255), (90, 54, 28, 255)), legs=(70, 56, 44, 255),
                 boots=(50, 34, 24, 255), trim=(236, 230, 214, 255), hood=(236, 230, 214, 255)),
    "snowman": dict(snowman=True),
    "insectoid": dict(coat=((90, 150, 60, 255), (40, 80, 30, 255)), legs=(50, 90, 36, 255),
                      boots=(30, 50, 20, 255), trim=(200, 240, 80, 255), antennae=True,
                      skin=((140, 190, 90, 255), (90, 140, 60, 255))),
    "smoking": dict(coat=((30, 30, 34, 255), (8, 8, 10, 255)), legs=(14, 14, 16, 255),
                    boots=(4, 4, 4, 255), trim=(240, 240, 240, 255), bowtie=True),
    "prisoner": dict(coat=((236, 120, 40, 255), (180, 80, 20, 255)), legs=(200, 96, 30, 255),
                     boots=(60, 50, 40, 255), trim=(40, 40, 40, 255), stripes=True),
}

SKIN = ((228, 186, 156, 255), (176, 128, 100, 255))
HAIR = (40, 32, 28, 255)


def figure(outfit):
    """The hero from head to boots, facing us, arms at his sides."""
    o = OUTFITS[outfit]
    canvas = blank(FIGURE)
    cx = canvas.size[0] // 2
    canvas.alpha_composite(radial_glow(canvas.size, (cx, 230 * SCALE), 170 * SCALE,
                                       (60, 120, 200, 90)))
    if o.get("snowman"):
        return shrink(snowman(canvas), FIGURE)

    skin = o.get("skin", SKIN)
    # Legs and boots.
    paint(canvas, lambda d, s: (d.rectangle([cx - 44 * s, 300 * s, cx - 6 * s, 460 * s], fill=255),
                                d.rectangle([cx + 6 * s, 300 * s, cx + 44 * s, 460 * s], fill=255)),
          o["legs"])
    paint(canvas, lambda d, s: (d.rounded_rectangle([cx - 50 * s, 446 * s, cx - 2 * s, 478 * s],
                                                    radius=8 * s, fill=255),
                                d.rounded_rectangle([cx + 2 * s, 446 * s, cx + 50 * s, 478 * s],
                                                    radius=8 * s, fill=255)),
          o["boots"])
    # Arms, then the hands.
    paint(canvas, lambda d, s: (d.polygon([(cx - 70 * s, 130 * s), (cx - 96 * s, 150 * s),
                                           (cx - 100 * s, 300 * s), (cx - 76 * s, 300 * s)],
                                          fill=255),
                                d.polygon([(cx + 70 * s, 130 * s), (cx + 96 * s, 150 * s),
                                           (cx + 100 * s, 300 * s), (cx + 76 * s, 300 * s)],
                                          fill=255)),
          o["coat"])
    paint(canvas, lambda d, s: (d.ellipse([cx - 102 * s, 292 * s, cx - 74 * s, 322 * s], fill=255),
                                d.ellipse([cx + 74 * s, 292 * s, cx + 102 * s, 322 * s], fill=255)),
          skin)
    # The coat: shoulders down to the thighs.
    paint(canvas, lambda d, s: d.polygon([(cx - 72 * s, 128 * s), (cx + 72 * s, 128 * s),
                                          (cx + 64 * s, 320 * s), (cx - 64 * s, 320 * s)],
                                         fill=255),
          o["coat"])
    if "vest" in o:
        paint(canvas, lambda d, s: d.rounded_rectangle([cx - 60 * s, 140 * s, cx + 60 * s,
                                                        270 * s], radius=14 * s, fill=255),
              o["vest"])
        for row in range(3):
            y = 160 + 36 * row
            paint(canvas, lambda d, s, y=y: d.rectangle([cx - 46 * s, y * s, cx + 46 * s,
                                                         (y + 18) * s], fill=255),
                  (44, 50, 36, 255))
    if o.get("stripes"):
        for row in range(6):
            y = 150 + 30 * row
            paint(canvas, lambda d, s, y=y: d.rectangle([cx - 70 * s, y * s, cx + 70 * s,
                                                         (y + 10) * s], fill=255),
                  (250, 240, 220, 255))
    if o.get("bowtie"):
        paint(canvas, lambda d, s: d.polygon([(cx - 14 * s, 132 * s), (cx + 14 * s, 132 * s),
                                              (cx + 6 * s, 300 * s), (cx - 6 * s, 300 * s)],
                                             fill=255), (240, 240, 240, 255))
        paint(canvas, lambda d, s: (d.polygon([(cx, 140 * s), (cx - 20 * s, 130 * s),
                                               (cx - 20 * s, 150 * s)], fill=255),
                                    d.polygon([(cx, 140 * s), (cx + 20 * s, 130 * s),
                                               (cx + 20 * s, 150 * s)], fill=255)),
              (10, 10, 10, 255))
    # A belt with the order's trim colour on its buckle.
    paint(canvas, lambda d, s: d.rectangle([cx - 64 * s, 280 * s, cx + 64 * s, 294 * s], fill=255),
          (24, 22, 20, 255))
    paint(canvas, lambda d, s: d.rectangle([cx - 10 * s, 278 * s, cx + 10 * s, 296 * s], fill=255),
          o["trim"])

    # Neck and head.
    paint(canvas, lambda d, s: d.rectangle([cx - 14 * s, 100 * s, cx + 14 * s, 132 * s], fill=255),
          skin)
    paint(canvas, lambda d, s: d.ellipse([cx - 36 * s, 30 * s, cx + 36 * s, 114 * s], fill=255),
          skin)
    if "hood" in o:
        paint(canvas, lambda d, s: d.chord([cx - 46 * s, 18 * s, cx + 46 * s, 130 * s], 160, 380,
                                           fill=255), o["hood"])
    elif "helmet" in o:
        paint(canvas, lambda d, s: d.chord([cx - 42 * s, 20 * s, cx + 42 * s, 110 * s], 180, 360,
                                           fill=255), o["helmet"])
        paint(canvas, lambda d, s: d.rectangle([cx - 44 * s, 62 * s, cx + 44 * s, 70 * s],
                                               fill=255), o["trim"])
    else:
        paint(canvas, lambda d, s: d.chord([cx - 38 * s, 26 * s, cx + 38 * s, 96 * s], 180, 360,
                                           fill=255), HAIR)
    if "mask" in o:
        paint(canvas, lambda d, s: d.rounded_rectangle([cx - 34 * s, 70 * s, cx + 34 * s,
                                                        112 * s], radius=12 * s, fill=255),
              o["mask"])
        paint(canvas, lambda d, s: d.rectangle([cx - 24 * s, 72 * s, cx + 24 * s, 80 * s],
                                               fill=255), o["trim"])
    else:
        # Eyes.
        paint(canvas, lambda d, s: (d.ellipse([cx - 20 * s, 66 * s, cx - 10 * s, 74 * s], fill=255),
                                    d.ellipse([cx + 10 * s, 66 * s, cx + 20 * s, 74 * s],
                                              fill=255)),
              (30, 30, 40, 255))
    if o.get("headset"):
        paint(canvas, lambda d, s: d.arc([cx - 42 * s, 28 * s, cx + 42 * s, 110 * s], 180, 360,
                                         fill=255, width=5 * s), (40, 40, 44, 255))
        paint(canvas, lambda d, s: (d.ellipse([cx - 48 * s, 62 * s, cx - 32 * s, 86 * s],
                                              fill=255),
                                    d.line([(cx - 40 * s, 84 * s), (cx - 12 * s, 104 * s)],
                                           fill=255, width=3 * s)),
              o["trim"])
    if o.get("antennae"):
        paint(canvas, lambda d, s: (d.line([(cx - 14 * s, 34 * s), (cx - 40 * s, 2 * s)],
                                           fill=255, width=4 * s),
                                    d.line([(cx + 14 * s, 34 * s), (cx + 40 * s, 2 * s)],
                                           fill=255, width=4 * s)),
              o["trim"])
    return shrink(canvas, FIGURE)


def snowman(canvas):
    cx = canvas.size[0] // 2
    white = ((255, 255, 255, 255), (200, 214, 230, 255))
    for top, r in ((290, 95), (170, 70), (72, 48)):
        paint(canvas, lambda d, s, top=top, r=r: d.ellipse(
            [cx - r * s, top * s, cx + r * s, (top + 2 * r) * s], fill=255), white)
    paint(canvas, lambda d, s: (d.ellipse([cx - 22 * s, 104 * s, cx - 10 * s, 116 * s], fill=255),
                                d.ellipse([cx + 10 * s, 104 * s, cx + 22 * s, 116 * s], fill=255),
                                [d.ellipse([cx - 6 * s, (200 + 34 * k) * s, cx + 6 * s,
                                            (212 + 34 * k) * s], fill=255) for k in range(3)]),
          (20, 20, 24, 255))
    paint(canvas, lambda d, s: d.polygon([(cx, 120 * s), (cx + 40 * s, 130 * s), (cx, 136 * s)],
                                         fill=255), (240, 120, 30, 255))
    paint(canvas, lambda d, s: (d.rectangle([cx - 36 * s, 24 * s, cx + 36 * s, 80 * s], fill=255),
                                d.rectangle([cx - 56 * s, 74 * s, cx + 56 * s, 86 * s], fill=255)),
          (26, 26, 30, 255))
    return canvas


# --- realm, lock and desktop icons ------------------------------------------

def icon_canvas(colour):
    """A rounded tile with a soft glow of the realm's colour."""
    canvas = blank((ICON, ICON))
    s = SCALE
    size = canvas.size
    paint(canvas, lambda d, s: d.rounded_rectangle([6 * s, 6 * s, 122 * s, 122 * s],
                                                   radius=18 * s, fill=255),
          ((40, 44, 56, 255), (14, 16, 22, 255)))
    canvas.alpha_composite(radial_glow(size, (64 * s, 64 * s), 58 * s, colour[:3] + (140,)))
    return canvas


def planet(colour, ring=False, detail=None):
    def draw(canvas):
        s = SCALE
        lit = tuple(min(255, c + 70) for c in colour[:3]) + (255,)
        paint(canvas, lambda d, s: d.ellipse([30 * s, 30 * s, 98 * s, 98 * s], fill=255),
              (lit, colour))
        if detail:
            detail(canvas)
        if ring:
            paint(canvas, lambda d, s: d.ellipse([12 * s, 56 * s, 116 * s, 76 * s], outline=255,
                                                 width=4 * s), (230, 220, 200, 255))
        return canvas
    return draw


def snowcap(canvas):
    paint(canvas, lambda d, s: d.chord([30 * s, 30 * s, 98 * s, 98 * s], 215, 325, fill=255),
          (250, 252, 255, 255))


def forest(canvas):
    for x, y in ((48, 52), (70, 60), (56, 74), (80, 80)):
        paint(canvas, lambda d, s, x=x, y=y: d.polygon(
            [(x * s, (y - 12) * s), ((x - 8) * s, (y + 6) * s), ((x + 8) * s, (y + 6) * s)],
            fill=255), (30, 90, 40, 255))


def dunes(canvas):
    for y in (56, 70, 84):
        paint(canvas, lambda d, s, y=y: d.arc([28 * s, (y - 10) * s, 100 * s, (y + 10) * s], 0,
                                              180, fill=255, width=3 * s), (150, 100, 40, 255))


def craters(canvas):
    for x, y, r in ((52, 50, 8), (74, 70, 11), (50, 78, 5)):
        paint(canvas, lambda d, s, x=x, y=y, r=r: d.ellipse(
            [(x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s], fill=255), (40, 40, 60, 200))


REALMS = {
    "teira": ((150, 190, 230, 255), False, snowcap),
    "lesna": ((60, 150, 80, 255), False, forest),
    "xe89": ((90, 80, 130, 255), False, craters),
    "masitek": ((150, 150, 160, 255), True, None),
    "suraja": ((220, 160, 70, 255), False, dunes),
    "bangahar": ((60, 120, 200, 255), True, None),
    "kant": ((200, 70, 60, 255), False, craters),
    "haos": ((120, 40, 140, 255), True, craters),
}


def realm_icon(name):
    colour, ring, detail = REALMS[name]
    return shrink(planet(colour, ring, detail)(icon_canvas(colour)), (ICON, ICON))


def unknown_icon():
    canvas = icon_canvas((120, 120, 120, 255))
    s = SCALE
    font = load_font_file(SANS_BOLD, 76 * s)
    mask = Image.new("L", canvas.size, 0)
    ImageDraw.Draw(mask).text((64 * s, 66 * s), "?", font=font, fill=255, anchor="mm")
    canvas.alpha_composite(fill_mask(canvas.size, mask, (170, 170, 180, 255)))
    return shrink(canvas, (ICON, ICON))


def mailbox_icon():
    canvas = icon_canvas((90, 170, 240, 255))
    paint(canvas, lambda d, s: d.rectangle([24 * s, 38 * s, 104 * s, 92 * s], fill=255),
          ((250, 250, 255, 255), (200, 210, 225, 255)))
    paint(canvas, lambda d, s: (d.line([(24 * s, 38 * s), (64 * s, 70 * s), (104 * s, 38 * s)],
                                       fill=255, width=4 * s),
                                d.rectangle([24 * s, 38 * s, 104 * s, 92 * s], outline=255,
                                            width=3 * s)),
          (60, 90, 140, 255))
    return shrink(canvas, (ICON, ICON))


def encyclopedia_icon():
    canvas = icon_canvas((230, 190, 90, 255))
    paint(canvas, lambda d, s: d.rectangle([30 * s, 26 * s, 98 * s, 102 * s], fill=255),
          ((150, 40, 40, 255), (90, 20, 20, 255)))
    paint(canvas, lambda d, s: d.rectangle([88 * s, 30 * s, 96 * s, 98 * s], fill=255),
          (240, 230, 210, 255))
    paint(canvas, lambda d, s: (d.rectangle([42 * s, 44 * s, 78 * s, 50 * s], fill=255),
                                d.rectangle([42 * s, 58 * s, 70 * s, 62 * s], fill=255)),
          (230, 190, 90, 255))
    return shrink(canvas, (ICON, ICON))


def tips_icon():
    canvas = icon_canvas((250, 230, 120, 255))
    paint(canvas, lambda d, s: d.ellipse([38 * s, 22 * s, 90 * s, 76 * s], fill=255),
          ((255, 250, 200, 255), (240, 200, 60, 255)))
    paint(canvas, lambda d, s: d.rectangle([50 * s, 72 * s, 78 * s, 96 * s], fill=255),
          (160, 160, 170, 255))
    paint(canvas, lambda d, s: (d.line([(52 * s, 82 * s), (76 * s, 82 * s)], fill=255,
                                       width=2 * s),
                                d.line([(52 * s, 90 * s), (76 * s, 90 * s)], fill=255,
                                       width=2 * s)),
          (90, 90, 100, 255))
    return shrink(canvas, (ICON, ICON))


# --- selector pieces --------------------------------------------------------

def arrow(reverse):
    """A white arrowhead pointing left (towards the chosen slot), or its
    mirror image."""
    if reverse:
        return arrow(False).transpose(Image.FLIP_LEFT_RIGHT)
    size = (40, 60)
    canvas = blank(size)

    def head(d, s):
        d.polygon([(8 * s, 30 * s), (30 * s, 8 * s), (30 * s, 52 * s)], fill=255)
    glow = shape(canvas.size, head).filter(ImageFilter.GaussianBlur(3 * SCALE))
    canvas.alpha_composite(fill_mask(canvas.size, glow, (90, 170, 240, 200)))
    paint(canvas, head, ((255, 255, 255, 255), (190, 210, 235, 255)))
    return shrink(canvas, size)


def empty_slot():
    """Nothing to show: an empty weapon slot stays black."""
    return Image.new("RGBA", (64, 64), CLEAR)


def generate(context):
    assets = [archive_file(f"{MENU_DIR}/{name}icn.png", png_bytes(figure(name)))
              for name in OUTFITS]
    assets += [archive_file(f"{MENU_DIR}/{name}icn.png", png_bytes(realm_icon(name)))
               for name in REALMS]
    assets += [
        archive_file(f"{MENU_DIR}/unknownicn.png", png_bytes(unknown_icon())),
        archive_file(f"{MENU_DIR}/mailboxicn.png", png_bytes(mailbox_icon())),
        archive_file(f"{MENU_DIR}/encyclopediaicn.png", png_bytes(encyclopedia_icon())),
        archive_file(f"{MENU_DIR}/tipsicn.png", png_bytes(tips_icon())),
        archive_file(f"{MENU_DIR}/menu_arrow.png", png_bytes(arrow(False))),
        archive_file(f"{MENU_DIR}/menu_arrow_reverse.png", png_bytes(arrow(True))),
        archive_file("empty.png", png_bytes(empty_slot())),
    ]
    return assets
