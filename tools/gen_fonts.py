"""Bitmap fonts rendered from DejaVu Sans.

fonts/fontlucida.png is the engine's old single-image format (the GUI skin's
default font); fonts/verdana.xml with fonts/verdana_0.png is the XML format
used for menus and the splash notice."""

import io
import os
from dataclasses import dataclass

from PIL import Image, ImageDraw, ImageFont

from buildlib import BuildError, archive_file

DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# Old format: pixel (0,0) names the top-left marker, (1,0) the bottom-right
# marker, (2,0) the background. The engine compares whole colours; glyphs
# are pure white with alpha, so neither marker can occur inside one.
TOP_LEFT = (255, 255, 0, 255)
BOTTOM_RIGHT = (255, 0, 0, 255)
BACKGROUND = (0, 0, 0, 0)
GLYPH_CLEAR = (255, 255, 255, 0)   # white, so filtering leaves no dark fringe

OLD_FIRST, OLD_LAST = 32, 255      # glyphs map to consecutive code points
OLD_BLANK = range(127, 160)        # DEL and the C1 controls: blank but present
OLD_BLANK_WIDTH = 3
OLD_SIZE = 14

XML_CODE_POINTS = list(range(32, 127)) + list(range(160, 256))
XML_SIZE = 16

ATLAS_WIDTH = 256
GAP = 1   # between cells; the old format puts its markers in the gaps

XML_ESCAPES = {"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&apos;"}


def load_font_file(filename, size):
    if not os.path.exists(filename):
        raise BuildError(f"{filename} is missing (Debian package fonts-dejavu-core)")
    return ImageFont.truetype(filename, size)


def load_font(size):
    return load_font_file(DEJAVU_SANS, size)


def line_height(font):
    ascent, descent = font.getmetrics()
    return ascent + descent


@dataclass
class Glyph:
    """A glyph cell: white coverage in an 'L' image, and how far the cell
    reaches left of the pen (underhang, <= 0) and short of the advance past
    its right edge (overhang, <= 0), so that underhang + width + overhang is
    the advance."""
    code_point: int
    mask: Image.Image
    underhang: int = 0
    overhang: int = 0


def ink_box(font, char):
    """The true ink box relative to the pen at the ascender line; None for
    an empty glyph. (getbbox is looser than the pixels it draws.)"""
    pad = font.size * 2
    canvas = Image.new("L", (pad * 3, pad * 3), 0)
    ImageDraw.Draw(canvas).text((pad, pad), char, font=font, fill=255, anchor="la")
    box = canvas.getbbox()
    if box is None:
        return None
    return box[0] - pad, box[1] - pad, box[2] - pad, box[3] - pad


def render_glyphs(font, code_points, blanks=(), blank_width=0, clear_corner=False):
    """One cell per code point, all of one height so baselines line up; a
    cell grows past the advance rather than clip ink that overshoots it.
    With clear_corner, cells gain a blank top row if any glyph would put ink
    on its top-left pixel (where the old format keeps its marker)."""
    height = line_height(font)
    measured = {}
    for cp in code_points:
        if cp not in blanks:
            char = chr(cp)
            measured[cp] = (max(1, round(font.getlength(char))), ink_box(font, char))
    boxes = [box for _, box in measured.values() if box]
    top = min([0] + [box[1] for box in boxes])
    bottom = max([height] + [box[3] for box in boxes])
    while True:
        glyphs = [draw_cell(font, cp, measured.get(cp), top, bottom, blank_width)
                  for cp in code_points]
        if not clear_corner or not any(g.mask.getpixel((0, 0)) for g in glyphs):
            return glyphs
        top -= 1


def draw_cell(font, code_point, measured, top, bottom, blank_width):
    if measured is None:
        return Glyph(code_point, Image.new("L", (blank_width, bottom - top), 0))
    advance, box = measured
    left = min(0, box[0]) if box else 0
    right = max(advance, box[2]) if box else advance
    mask = Image.new("L", (right - left, bottom - top), 0)
    ImageDraw.Draw(mask).text((-left, -top), chr(code_point), font=font, fill=255, anchor="la")
    return Glyph(code_point, mask, left, advance - right)


def layout(sizes, atlas_width, gap):
    """Left-to-right rows of equal height; returns each cell's corner and the
    atlas height. A cell keeps a free column and row after it for markers."""
    positions = []
    x = y = 0
    row_height = 0
    for width, height in sizes:
        if width + gap > atlas_width:
            raise BuildError(f"glyph of width {width} does not fit a {atlas_width} wide atlas")
        if x + width + gap > atlas_width:
            x = 0
            y += row_height + gap
        positions.append((x, y))
        x += width + gap
        row_height = max(row_height, height)
    return positions, y + row_height + gap


def power_of_two(n):
    size = 1
    while size < n:
        size *= 2
    return size


def white_with_alpha(mask):
    glyph = Image.new("RGBA", mask.size, (255, 255, 255, 0))
    glyph.putalpha(mask)
    return glyph


def png_bytes(image):
    buffer = io.BytesIO()
    image.save(buffer, "PNG")
    return buffer.getvalue()


def old_format_font(size=OLD_SIZE):
    font = load_font(size)
    # This format has no kerning data, so the cell width is the spacing.
    glyphs = render_glyphs(font, range(OLD_FIRST, OLD_LAST + 1), OLD_BLANK,
                           OLD_BLANK_WIDTH, clear_corner=True)
    masks = [glyph.mask for glyph in glyphs]
    positions, used_height = layout([m.size for m in masks], ATLAS_WIDTH, GAP)
    if positions[0] != (0, 0) or masks[0].width < 3:
        # The space glyph's cell must hold the three key pixels of row 0.
        raise BuildError("old-format font: the space glyph must start at (0,0), 3 or more wide")
    atlas = Image.new("RGBA", (ATLAS_WIDTH, power_of_two(used_height)), BACKGROUND)
    for mask, (x, y) in zip(masks, positions):
        atlas.paste(white_with_alpha(mask), (x, y))
        atlas.putpixel((x, y), TOP_LEFT)
        atlas.putpixel((x + mask.width, y + mask.height), BOTTOM_RIGHT)
    atlas.putpixel((1, 0), BOTTOM_RIGHT)
    atlas.putpixel((2, 0), BACKGROUND)
    return png_bytes(atlas)


def xml_char(char):
    return XML_ESCAPES.get(char, char)


def xml_font(texture_name, size=XML_SIZE):
    """The XML text (ISO-8859-1 bytes) and its texture (PNG bytes)."""
    font = load_font(size)
    glyphs = render_glyphs(font, XML_CODE_POINTS)
    positions, used_height = layout([g.mask.size for g in glyphs], ATLAS_WIDTH, GAP)
    atlas = Image.new("RGBA", (ATLAS_WIDTH, power_of_two(used_height)), GLYPH_CLEAR)
    lines = ['<?xml version="1.0" encoding="ISO-8859-1"?>',
             '<font type="bitmap">',
             f'<Texture index="0" filename="{texture_name}" hasAlpha="true" />']
    for glyph, (x, y) in zip(glyphs, positions):
        mask = glyph.mask
        atlas.paste(white_with_alpha(mask), (x, y))
        kerning = "".join(f' {name}="{value}"' for name, value in
                          (("u", glyph.underhang), ("o", glyph.overhang)) if value)
        lines.append(f'<c c="{xml_char(chr(glyph.code_point))}" '
                     f'r="{x}, {y}, {x + mask.width}, {y + mask.height}"{kerning} />')
    lines.append("</font>")
    text = "\n".join(lines) + "\n"
    return text.encode("iso-8859-1"), png_bytes(atlas)


def generate(context):
    xml, texture = xml_font("verdana_0.png")
    return [
        archive_file("fonts/fontlucida.png", old_format_font()),
        archive_file("fonts/verdana.xml", xml),
        archive_file("fonts/verdana_0.png", texture),
    ]
