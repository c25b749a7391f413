"""Levels: each data/levels/<name>.txt describes box rooms, the openings
between them, solid blocks standing in them and the lights that bake their
lightmaps; it becomes maps/<name>.bsp (Quake 3 BSP, version 46) plus the
procedural textures its faces name.

Description lines (coordinates are level-editor units, z up, as the entity
files use them, and whole numbers for boxes so faces meet exactly; '#'
starts a comment):

    ambient <level> | <r> <g> <b>
    room <name> <x0> <y0> <z0> <x1> <y1> <z1> floor=<tex> wall=<tex> ceiling=<tex>|sky
    opening <x0> <y0> <z0> <x1> <y1> <z1>
    block <name> <x0> <y0> <z0> <x1> <y1> <z1> texture=<tex> [top=<tex>]
    light <x> <y> <z> <radius> <brightness> [<r> <g> <b>]

A room is the inside of a box; its faces look inwards. An opening is a box
that cuts its cross-section out of every room wall whose plane lies strictly
inside it, so a doorway through a shared wall, or the ends of a corridor
room, is a thin opening across that plane. A block is a solid box inside one
room (furniture, pillars, a platform); its faces look outwards, and faces
that touch a wall or another block are left out. The first room is where
tests drop a probe, so keep its middle clear or put a block there on
purpose. A room whose ceiling is `sky` is open at the top: the scene's sky
and background colour show over it (streets, squares, mountainsides)."""

import io
import math
import os
import random
import re
from dataclasses import dataclass
from typing import Optional, Tuple

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter, ImageOps

import bsp
from buildlib import BuildError, archive_file
from gen_props import DOORS, door_picture

LEVELS_DIR = "levels"
MAP_DIR = "maps"
# Shader names: "textures/<set>/<name>" without extension. No script is
# named after this set, so every face stays plain geometry.
SHADER_SET = "textures/levels/"
TEXTURE_PREFIX = "lvl_"
MAX_SCENE_NAME = 49

DEFAULT_AMBIENT = (0.3, 0.3, 0.3)
# Lightmap bytes are multiplied by four by the engine: 64 is full light.
LIGHTMAP_FULL = 64
# World units per luxel, coarser on faces too large for one lightmap.
LUXEL = 16
# A luxel of border on every side of a face's block, so filtering never
# reads a neighbour's light.
LUXEL_BORDER = 1
# Share of light that reaches surfaces facing away, for a softer look.
LIGHT_WRAP = 0.3

NAME = re.compile(r"[a-z0-9_]+$")

# The ceiling word of a room open to the sky: it has no ceiling face.
OPEN_SKY = "sky"

# The two axes that span a face, by the axis of its normal.
SPAN_AXES = {0: (1, 2), 1: (0, 2), 2: (0, 1)}


# --- description -----------------------------------------------------------

@dataclass(frozen=True)
class Box:
    lo: Tuple[int, int, int]
    hi: Tuple[int, int, int]

    def contains(self, other):
        return all(self.lo[i] <= other.lo[i] and other.hi[i] <= self.hi[i] for i in range(3))

    def overlaps(self, other):
        """Whether the insides (not just the surfaces) share any volume."""
        return all(self.lo[i] < other.hi[i] and other.lo[i] < self.hi[i] for i in range(3))

    def holds(self, point):
        return all(self.lo[i] < point[i] < self.hi[i] for i in range(3))

    @property
    def centre(self):
        return tuple((self.lo[i] + self.hi[i]) / 2 for i in range(3))


@dataclass(frozen=True)
class Room:
    name: str
    box: Box
    floor: str
    wall: str
    ceiling: str
    line: int


@dataclass(frozen=True)
class Opening:
    box: Box
    line: int


@dataclass(frozen=True)
class Block:
    name: str
    box: Box
    texture: str
    top: str
    line: int


@dataclass(frozen=True)
class Light:
    position: Tuple[float, float, float]
    radius: float
    brightness: float
    colour: Tuple[float, float, float]
    line: int


@dataclass
class Level:
    name: str
    source: str
    ambient: Tuple[float, float, float]
    rooms: list
    openings: list
    blocks: list
    lights: list


def _integers(words, count, what):
    if len(words) < count:
        raise ValueError(f"{what} needs {count} whole numbers, got {len(words)}")
    try:
        return [int(w) for w in words[:count]]
    except ValueError:
        raise ValueError(f"{what} needs whole numbers, got {' '.join(words[:count])!r}") from None


def _numbers(words, what):
    try:
        values = [float(w) for w in words]
    except ValueError:
        raise ValueError(f"{what} needs numbers, got {' '.join(words)!r}") from None
    if not all(math.isfinite(v) for v in values):
        raise ValueError(f"{what} needs finite numbers")
    return values


def _box(words, what):
    values = _integers(words, 6, what)
    box = Box(tuple(values[:3]), tuple(values[3:]))
    if any(box.lo[i] >= box.hi[i] for i in range(3)):
        raise ValueError(f"{what} needs each minimum below its maximum, got {box.lo} {box.hi}")
    return box


def _textures(words, required, optional=(), open_top=False):
    """key=texture words: every required key once, optional keys at most once;
    with `open_top`, the ceiling may be the open sky."""
    found = {}
    for word in words:
        key, sep, value = word.partition("=")
        if not sep or key not in required + optional:
            raise ValueError(f"expected one of {', '.join(k + '=' for k in required + optional)}"
                             f" here, got {word!r}")
        if key in found:
            raise ValueError(f"{key}= given twice")
        if open_top and key == "ceiling" and value == OPEN_SKY:
            found[key] = value
            continue
        if value not in TEXTURES:
            raise ValueError(f"unknown texture {value!r}; known: {', '.join(sorted(TEXTURES))}")
        found[key] = value
    missing = [k for k in required if k not in found]
    if missing:
        raise ValueError(f"missing {', '.join(k + '=' for k in missing)}")
    return found


def _name(word, what, seen):
    if not NAME.match(word):
        raise ValueError(f"{what} name {word!r} is not lower-case letters, digits and _")
    if word in seen:
        raise ValueError(f"{what} {word!r} already named on line {seen[word]}")
    return word


def _parse_line(words, number, level, names):
    keyword, rest = words[0], words[1:]
    if keyword == "ambient":
        values = _numbers(rest, "ambient")
        if len(values) not in (1, 3) or not all(0 <= v <= 1 for v in values):
            raise ValueError("ambient needs one level or r g b, each from 0 to 1")
        level.ambient = tuple(values * 3 if len(values) == 1 else values)
    elif keyword == "room":
        if not rest:
            raise ValueError("room needs a name")
        name = _name(rest[0], "room", names)
        box = _box(rest[1:7], "room")
        tex = _textures(rest[7:], ("floor", "wall", "ceiling"), open_top=True)
        level.rooms.append(Room(name, box, tex["floor"], tex["wall"], tex["ceiling"], number))
        names[name] = number
    elif keyword == "opening":
        if len(rest) != 6:
            raise ValueError(f"opening needs 6 whole numbers, got {len(rest)} words")
        level.openings.append(Opening(_box(rest, "opening"), number))
    elif keyword == "block":
        if not rest:
            raise ValueError("block needs a name")
        name = _name(rest[0], "block", names)
        box = _box(rest[1:7], "block")
        tex = _textures(rest[7:], ("texture",), ("top",))
        level.blocks.append(Block(name, box, tex["texture"], tex.get("top", tex["texture"]),
                                  number))
        names[name] = number
    elif keyword == "light":
        values = _numbers(rest, "light")
        if len(values) not in (5, 8):
            raise ValueError("light needs x y z radius brightness [r g b]")
        radius, brightness = values[3], values[4]
        colour = tuple(values[5:8]) if len(values) == 8 else (1.0, 1.0, 1.0)
        if radius <= 0 or brightness < 0 or not all(0 <= c <= 1 for c in colour):
            raise ValueError("light needs a positive radius, a brightness of at least 0 "
                             "and colour channels from 0 to 1")
        level.lights.append(Light(tuple(values[:3]), radius, brightness, colour, number))
    else:
        raise ValueError(f"unknown keyword {keyword!r} (ambient, room, opening, block, light)")


def _room_of(level, box):
    for room in level.rooms:
        if room.box.contains(box):
            return room
    return None


def _check_layout(level):
    """Mistakes a single line cannot show: returns (line, message) or None."""
    if not level.rooms:
        return 0, "a level needs at least one room"
    for i, room in enumerate(level.rooms):
        for other in level.rooms[:i]:
            if room.box.overlaps(other.box):
                return room.line, f"room {room.name} overlaps room {other.name}"
    for i, block in enumerate(level.blocks):
        if _room_of(level, block.box) is None:
            return block.line, f"block {block.name} is not inside one room"
        for other in level.blocks[:i]:
            if block.box.overlaps(other.box):
                return block.line, f"block {block.name} overlaps block {other.name}"
    for opening in level.openings:
        sides = {s.sign for s in _room_surfaces(level) if _cuts(opening, s)}
        if sides != {-1, 1}:
            return opening.line, ("opening does not join two rooms (it must cross a wall "
                                  "plane shared by rooms on both sides)")
    for light in level.lights:
        if not any(room.box.holds(light.position) for room in level.rooms):
            return light.line, "light is not inside a room"
        if any(block.box.holds(light.position) for block in level.blocks):
            return light.line, "light is inside a block"
    return None


def parse_level(text, source, name):
    """A Level from description text; BuildError naming source and line on
    the first mistake."""
    if len(name) > MAX_SCENE_NAME or not NAME.match(name):
        raise BuildError(f"{source}: level name {name!r} must be at most {MAX_SCENE_NAME} "
                         "lower-case letters, digits and _")
    level = Level(name, source, DEFAULT_AMBIENT, [], [], [], [])
    names = {}
    for number, raw in enumerate(text.splitlines(), start=1):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        try:
            _parse_line(words, number, level, names)
        except ValueError as error:
            raise BuildError(f"{source}:{number}: {error}") from None
    problem = _check_layout(level)
    if problem:
        line, message = problem
        raise BuildError(f"{source}:{line}: {message}" if line else f"{source}: {message}")
    return level


def read_level(path):
    name = os.path.splitext(os.path.basename(path))[0]
    with open(path, encoding="utf-8") as handle:
        return parse_level(handle.read(), path, name)


# --- faces -----------------------------------------------------------------

@dataclass(frozen=True)
class Surface:
    """An axis-aligned rectangle: its normal runs along `axis` in direction
    `sign`, it lies at `plane` on that axis and spans lo..hi on the two
    SPAN_AXES."""
    axis: int
    sign: int
    plane: int
    lo: Tuple[int, int]
    hi: Tuple[int, int]
    texture: str
    room: Optional[str] = None    # set for a room's own faces

    @property
    def normal(self):
        return tuple(float(self.sign) if i == self.axis else 0.0 for i in range(3))

    def point(self, a, b):
        p = [0, 0, 0]
        p[self.axis] = self.plane
        p[SPAN_AXES[self.axis][0]] = a
        p[SPAN_AXES[self.axis][1]] = b
        return tuple(p)


def _box_faces(box, inward, side, floor, ceiling, room=None):
    faces = []
    for axis in range(3):
        span = SPAN_AXES[axis]
        lo = (box.lo[span[0]], box.lo[span[1]])
        hi = (box.hi[span[0]], box.hi[span[1]])
        low_tex = floor if axis == 2 else side
        high_tex = ceiling if axis == 2 else side
        sign = 1 if inward else -1
        faces.append(Surface(axis, sign, box.lo[axis], lo, hi, low_tex, room))
        faces.append(Surface(axis, -sign, box.hi[axis], lo, hi, high_tex, room))
    return faces


def _room_surfaces(level):
    faces = []
    for room in level.rooms:
        sides = _box_faces(room.box, True, room.wall, room.floor, room.ceiling, room.name)
        if room.ceiling == OPEN_SKY:
            sides = [f for f in sides if not (f.axis == 2 and f.plane == room.box.hi[2])]
        faces.extend(sides)
    return faces


def _block_surfaces(block, room):
    """The block's faces, less those lying on its room's walls, floor or
    ceiling (nobody can see them); under an open sky the top stays."""
    faces = []
    for face in _box_faces(block.box, False, block.texture, block.texture, block.top):
        bound = room.box.hi if face.sign > 0 else room.box.lo
        open_top = room.ceiling == OPEN_SKY and face.axis == 2 and face.sign > 0
        if face.plane != bound[face.axis] or open_top:
            faces.append(face)
    return faces


def _cuts(opening, surface):
    """Whether the opening crosses this room face's plane over part of it."""
    if surface.room is None:
        return False
    if not opening.box.lo[surface.axis] < surface.plane < opening.box.hi[surface.axis]:
        return False
    lo, hi = _span(opening.box, surface.axis)
    return all(max(lo[k], surface.lo[k]) < min(hi[k], surface.hi[k]) for k in (0, 1))


def _span(box, axis):
    a, b = SPAN_AXES[axis]
    return (box.lo[a], box.lo[b]), (box.hi[a], box.hi[b])


def _flush(block, surface):
    """Whether the block stands against the surface on its visible side."""
    bound = block.box.lo if surface.sign > 0 else block.box.hi
    return bound[surface.axis] == surface.plane


def _holes(level, surface, own=None):
    holes = []
    if surface.room is not None:
        holes.extend(_span(o.box, surface.axis) for o in level.openings if _cuts(o, surface))
    holes.extend(_span(b.box, surface.axis) for b in level.blocks
                 if b is not own and _flush(b, surface))
    return holes


def subtract(lo, hi, holes):
    """The rectangle lo..hi less the hole rectangles, as few rectangles:
    cut along every hole edge, drop covered cells, then join runs of cells
    along the first axis and equal runs along the second."""
    clipped = []
    for hlo, hhi in holes:
        c_lo = (max(lo[0], hlo[0]), max(lo[1], hlo[1]))
        c_hi = (min(hi[0], hhi[0]), min(hi[1], hhi[1]))
        if c_lo[0] < c_hi[0] and c_lo[1] < c_hi[1]:
            clipped.append((c_lo, c_hi))
    if not clipped:
        return [(lo, hi)]
    cuts_a = sorted({lo[0], hi[0]} | {h[i][0] for h in clipped for i in (0, 1)})
    cuts_b = sorted({lo[1], hi[1]} | {h[i][1] for h in clipped for i in (0, 1)})

    def covered(a0, a1, b0, b1):
        return any(h[0][0] <= a0 and a1 <= h[1][0] and h[0][1] <= b0 and b1 <= h[1][1]
                   for h in clipped)

    rows = []
    for b0, b1 in zip(cuts_b, cuts_b[1:]):
        runs, start = [], None
        for a0, a1 in zip(cuts_a, cuts_a[1:]):
            if covered(a0, a1, b0, b1):
                if start is not None:
                    runs.append((start, a0))
                    start = None
            elif start is None:
                start = a0
        if start is not None:
            runs.append((start, cuts_a[-1]))
        rows.append((b0, b1, runs))

    rects, open_runs = [], {}
    for b0, b1, runs in rows:
        still_open = {}
        for run in runs:
            if run in open_runs and open_runs[run][1] == b0:
                still_open[run] = (open_runs.pop(run)[0], b1)
            else:
                still_open[run] = (b0, b1)
        for run, (s0, s1) in open_runs.items():
            rects.append(((run[0], s0), (run[1], s1)))
        open_runs = still_open
    for run, (s0, s1) in open_runs.items():
        rects.append(((run[0], s0), (run[1], s1)))
    return sorted(rects, key=lambda r: (r[0][1], r[0][0]))


def faces(level):
    """Every visible rectangle of the level, rooms first, in file order."""
    result = []
    for surface in _room_surfaces(level):
        for lo, hi in subtract(surface.lo, surface.hi, _holes(level, surface)):
            result.append(Surface(surface.axis, surface.sign, surface.plane, lo, hi,
                                  surface.texture, surface.room))
    for block in level.blocks:
        for surface in _block_surfaces(block, _room_of(level, block.box)):
            for lo, hi in subtract(surface.lo, surface.hi, _holes(level, surface, block)):
                result.append(Surface(surface.axis, surface.sign, surface.plane, lo, hi,
                                      surface.texture))
    return result


def _cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def corners(face):
    """The four corners, counter-clockwise seen from the visible side."""
    (a0, b0), (a1, b1) = face.lo, face.hi
    points = [face.point(a0, b0), face.point(a1, b0), face.point(a1, b1), face.point(a0, b1)]
    edge1 = [points[1][i] - points[0][i] for i in range(3)]
    edge2 = [points[2][i] - points[0][i] for i in range(3)]
    if _cross(edge1, edge2)[face.axis] * face.sign < 0:
        points.reverse()
    return points


# The engine shows a triangle whose (v1-v0)x(v2-v0) points against the
# face normal in the file's z-up axes; with the corners counter-clockwise
# from the visible side these two triangles do.
QUAD_INDICES = (0, 2, 1, 0, 3, 2)


def _texture_axes(face):
    """World directions of the texture's s and t as seen from the visible
    side: s to the viewer's right, t downwards."""
    view = tuple(-c for c in face.normal)
    up = (0.0, 1.0, 0.0) if face.axis == 2 else (0.0, 0.0, 1.0)
    right = _cross(view, up)
    return right, tuple(-c for c in up)


def _dot(u, v):
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]


# --- lightmaps -------------------------------------------------------------

@dataclass
class Patch:
    """A face's block of luxels: samples x samples_b of them at world
    positions lo + i * step, framed by a border."""
    face: Surface
    samples: Tuple[int, int]
    step: Tuple[float, float]
    page: int = 0
    x: int = 0
    y: int = 0

    @property
    def size(self):
        return (self.samples[0] + 2 * LUXEL_BORDER, self.samples[1] + 2 * LUXEL_BORDER)


def _patch(face):
    extent = (face.hi[0] - face.lo[0], face.hi[1] - face.lo[1])
    # Samples sit on both edges, so a block of n luxels spans n - 1 steps.
    most = bsp.LIGHTMAP_SIZE - 2 * LUXEL_BORDER - 1
    steps = tuple(max(1, min(most, math.ceil(e / LUXEL))) for e in extent)
    return Patch(face, tuple(n + 1 for n in steps), tuple(e / n for e, n in zip(extent, steps)))


def _pack(patches):
    """Shelf packing onto 128x128 pages, tallest blocks first."""
    order = sorted(range(len(patches)), key=lambda i: (-patches[i].size[1], -patches[i].size[0], i))
    page, x, y, shelf = 0, 0, 0, 0
    for i in order:
        w, h = patches[i].size
        if x + w > bsp.LIGHTMAP_SIZE:
            x, y, shelf = 0, y + shelf, 0
        if y + h > bsp.LIGHTMAP_SIZE:
            page, x, y, shelf = page + 1, 0, 0, 0
        patches[i].page, patches[i].x, patches[i].y = page, x, y
        x += w
        shelf = max(shelf, h)
    return page + 1 if patches else 0


def light_at(level, point, normal):
    """Light reaching a point of a surface as (r, g, b), 1 for full: the
    ambient level plus each light's smooth falloff to zero at its radius,
    weighted by how squarely the surface faces it (wrapped a little so that
    the light bends softly round edges)."""
    r, g, b = level.ambient
    px, py, pz = point
    nx, ny, nz = normal
    for light in level.lights:
        lx = light.position[0] - px
        ly = light.position[1] - py
        lz = light.position[2] - pz
        squared = lx * lx + ly * ly + lz * lz
        reach = light.radius * light.radius
        if squared >= reach:
            continue
        distance = math.sqrt(squared)
        facing = (nx * lx + ny * ly + nz * lz) / distance if distance > 0 else 1.0
        facing = max(0.0, (facing + LIGHT_WRAP) / (1 + LIGHT_WRAP))
        falloff = (1 - squared / reach) ** 2
        amount = light.brightness * facing * falloff
        r += amount * light.colour[0]
        g += amount * light.colour[1]
        b += amount * light.colour[2]
    return min(1.0, r), min(1.0, g), min(1.0, b)


def _luxels(level, patch):
    """The lightmap bytes of every sample of the patch, row by row."""
    face = patch.face
    normal = face.normal
    rows = []
    for j in range(patch.samples[1]):
        row = []
        for i in range(patch.samples[0]):
            point = face.point(face.lo[0] + i * patch.step[0], face.lo[1] + j * patch.step[1])
            row.append(bytes(round(LIGHTMAP_FULL * v) for v in light_at(level, point, normal)))
        rows.append(row)
    return rows


def _bake(level, patches, pages):
    images = [bytearray(bsp.LIGHTMAP_BYTES) for _ in range(pages)]
    for patch in patches:
        image = images[patch.page]
        rows = _luxels(level, patch)
        width, height = patch.size
        # The border repeats the edge samples.
        columns = [min(max(c - LUXEL_BORDER, 0), patch.samples[0] - 1) for c in range(width)]
        for y in range(height):
            row = rows[min(max(y - LUXEL_BORDER, 0), patch.samples[1] - 1)]
            at = ((patch.y + y) * bsp.LIGHTMAP_SIZE + patch.x) * 3
            image[at:at + 3 * width] = b"".join(row[c] for c in columns)
    return [bytes(image) for image in images]


def _lightmap_uv(patch, position):
    """Lightmap coordinates of a point of the face: luxel centres line up
    with the sample positions."""
    span = SPAN_AXES[patch.face.axis]
    uv = []
    for k, origin in ((0, patch.x), (1, patch.y)):
        offset = (position[span[k]] - patch.face.lo[k]) / patch.step[k]
        uv.append((origin + LUXEL_BORDER + 0.5 + offset) / bsp.LIGHTMAP_SIZE)
    return tuple(uv)


# --- the BSP ---------------------------------------------------------------

def shader_name(texture):
    return SHADER_SET + TEXTURE_PREFIX + texture


def texture_path(texture):
    return shader_name(texture) + ".png"


def level_bsp(level):
    """The level as BSP bytes, and the textures its faces name."""
    visible = faces(level)
    textures = sorted({f.texture for f in visible})
    patches = [_patch(f) for f in visible]
    pages = _pack(patches)
    lightmaps = _bake(level, patches, pages)
    polygons = []
    for face, patch in zip(visible, patches):
        s_axis, t_axis = _texture_axes(face)
        texture = TEXTURES[face.texture]
        span = SPAN_AXES[face.axis]
        vertices = []
        points = corners(face)
        sts = (_fitted_st(points, s_axis, t_axis, texture.scale) if texture.fitted else
               [(_dot(c, s_axis) / texture.scale, _dot(c, t_axis) / texture.scale)
                for c in points])
        for corner, st in zip(points, sts):
            vertices.append(bsp.Vertex(tuple(float(c) for c in corner), st,
                                       _lightmap_uv(patch, corner), face.normal))
        vecs = []
        for k in (0, 1):
            vecs.append(tuple(patch.step[k] if i == span[k] else 0.0 for i in range(3)))
        polygons.append(bsp.Polygon(
            textures.index(face.texture), patch.page, tuple(vertices), QUAD_INDICES,
            face.normal, (patch.x + LUXEL_BORDER, patch.y + LUXEL_BORDER) + patch.samples,
            tuple(float(c) for c in face.point(*face.lo)), tuple(vecs)))
    entities = [[("classname", "worldspawn"), ("message", level.name)]]
    data = bsp.world(entities, [shader_name(t) for t in textures], polygons, lightmaps)
    return data, textures


# A face narrower than this along one of its axes is an edge: it shows the
# picture's border instead of the whole picture squeezed.
FITTED_EDGE = 32


def _fitted_st(points, s_axis, t_axis, scale):
    """Texture corners that lay a fitted picture once across the face from
    its top left corner; along an edge's narrow side, `scale` world units
    per picture."""
    result = [[0.0, 0.0] for _ in points]
    for k, axis in enumerate((s_axis, t_axis)):
        values = [_dot(c, axis) for c in points]
        lo, extent = min(values), max(values) - min(values)
        span = extent if extent >= FITTED_EDGE else scale
        for i, v in enumerate(values):
            result[i][k] = (v - lo) / span
    return [tuple(st) for st in result]


# --- textures --------------------------------------------------------------

TEXTURE_SIZE = 256


def _png(image):
    buffer = io.BytesIO()
    image.save(buffer, "PNG")
    return buffer.getvalue()


def _noise(rng, cells):
    """Smooth value noise that tiles: cells random values per side, scaled
    up from a 3x3 tiling so the middle copy wraps without a seam."""
    cw, ch = cells
    small = Image.frombytes("L", (cw, ch), rng.randbytes(cw * ch))
    tiled = Image.new("L", (3 * cw, 3 * ch))
    for i in range(3):
        for j in range(3):
            tiled.paste(small, (i * cw, j * ch))
    size = TEXTURE_SIZE
    return tiled.resize((3 * size, 3 * size), Image.BICUBIC).crop((size, size, 2 * size, 2 * size))


def _fractal(rng, octaves):
    """Octaves of noise, coarse first, each finer one weighted half as much."""
    image = _noise(rng, octaves[0])
    weight = 1.0
    for cells in octaves[1:]:
        weight /= 2
        image = Image.blend(image, _noise(rng, cells), weight / (1 + weight))
    return ImageOps.autocontrast(image)


def _tint(gray, dark, light):
    return ImageOps.colorize(gray, dark, light)


def _shade(image, factor):
    return ImageEnhance.Brightness(image).enhance(factor)


def _wrapped(draw, box, **style):
    """A rectangle drawn on every copy it touches, so the texture tiles."""
    size = TEXTURE_SIZE
    x0, y0, x1, y1 = box
    for dx in (-size, 0, size):
        for dy in (-size, 0, size):
            draw.rectangle((x0 + dx, y0 + dy, x1 + dx, y1 + dy), **style)


def _wrapped_ellipse(draw, box, **style):
    """An ellipse drawn on every copy it touches, so the texture tiles."""
    size = TEXTURE_SIZE
    x0, y0, x1, y1 = box
    for dx in (-size, 0, size):
        for dy in (-size, 0, size):
            draw.ellipse((x0 + dx, y0 + dy, x1 + dx, y1 + dy), **style)


def paint_planks(rng, light, dark, planks):
    """Boards along s with grain, a seam between boards and one butt
    joint per board."""
    size = TEXTURE_SIZE
    grain = _tint(Image.blend(_noise(rng, (4, 64)), _noise(rng, (8, 128)), 0.35), dark, light)
    image = Image.new("RGB", (size, size))
    height = size // planks
    draw = ImageDraw.Draw(image)
    for board in range(planks):
        y = board * height
        strip = ImageChops.offset(grain, rng.randrange(size), rng.randrange(size))
        strip = _shade(strip.crop((0, 0, size, height)), rng.uniform(0.85, 1.12))
        image.paste(strip, (0, y))
    seam = tuple(c // 2 for c in dark)
    for board in range(planks):
        y = board * height
        draw.rectangle((0, y, size - 1, y + 1), fill=seam)
        joint = rng.randrange(size)
        _wrapped(draw, (joint, y, joint + 1, y + height - 1), fill=seam)
    return image


def paint_tiles(rng, light, dark, grout, count):
    size = TEXTURE_SIZE
    base = _tint(_fractal(rng, [(8, 8), (32, 32)]), dark, light)
    image = Image.new("RGB", (size, size))
    step = size // count
    for i in range(count):
        for j in range(count):
            tile = _shade(base.crop((i * step, j * step, (i + 1) * step, (j + 1) * step)),
                          rng.uniform(0.95, 1.04))
            image.paste(tile, (i * step, j * step))
    draw = ImageDraw.Draw(image)
    for k in range(count):
        draw.rectangle((k * step, 0, k * step + 2, size - 1), fill=grout)
        draw.rectangle((0, k * step, size - 1, k * step + 2), fill=grout)
    return image


def paint_plaster(rng, light, dark):
    return _tint(_fractal(rng, [(4, 4), (16, 16), (64, 64), (128, 128)]), dark, light)


def paint_wallpaper(rng, light, dark, stripe):
    image = paint_plaster(rng, light, dark)
    draw = ImageDraw.Draw(image)
    width = TEXTURE_SIZE // 8
    for k in range(0, 8, 2):
        band = Image.new("RGB", (width, TEXTURE_SIZE), stripe)
        x = k * width
        image.paste(Image.blend(image.crop((x, 0, x + width, TEXTURE_SIZE)), band, 0.25), (x, 0))
        draw.line((x + width // 2, 0, x + width // 2, TEXTURE_SIZE - 1), fill=stripe)
    return image


def paint_metal(rng, light, dark):
    """Brushed plates with seams and a rivet in each corner."""
    size = TEXTURE_SIZE
    image = _tint(Image.blend(_noise(rng, (2, 128)), _noise(rng, (8, 8)), 0.3), dark, light)
    draw = ImageDraw.Draw(image)
    plate = size // 2
    shadow = tuple(c // 2 for c in dark)
    for k in range(2):
        edge = k * plate
        draw.rectangle((edge, 0, edge + 1, size - 1), fill=shadow)
        draw.rectangle((0, edge, size - 1, edge + 1), fill=shadow)
        draw.line((edge + 2, 0, edge + 2, size - 1), fill=light)
        draw.line((0, edge + 2, size - 1, edge + 2), fill=light)
    for px in range(2):
        for py in range(2):
            for cx in (12, plate - 12):
                for cy in (12, plate - 12):
                    x, y = px * plate + cx, py * plate + cy
                    draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=shadow)
                    draw.ellipse((x - 3, y - 3, x + 2, y + 2), fill=light)
    return image


def paint_concrete(rng, light, dark):
    image = _tint(_fractal(rng, [(4, 4), (16, 16), (64, 64), (256, 256)]), dark, light)
    stains = _fractal(rng, [(8, 8), (32, 32)]).point(lambda v: 255 if v < 200 else 215)
    return ImageChops.multiply(image, Image.merge("RGB", [stains] * 3))


def paint_stone(rng, light, dark, mortar):
    """Blocks in a running bond, each a shade of its own."""
    size = TEXTURE_SIZE
    base = _tint(_fractal(rng, [(8, 8), (32, 32), (128, 128)]), dark, light)
    image = base.copy()
    rows, columns = 4, 2
    height, width = size // rows, size // columns
    draw = ImageDraw.Draw(image)
    for row in range(rows):
        shift = (width // 2) * (row % 2)
        for column in range(columns):
            x = column * width + shift
            block = _shade(ImageChops.offset(base, -x, 0).crop((0, row * height, width,
                                                                (row + 1) * height)),
                           rng.uniform(0.85, 1.1))
            for dx in (0, -size):
                image.paste(block, (x + dx, row * height))
            _wrapped(draw, (x, row * height, x + 3, (row + 1) * height - 1), fill=mortar)
        draw.rectangle((0, row * height, size - 1, row * height + 3), fill=mortar)
    return image


def paint_grass(rng, light, dark):
    image = _tint(_fractal(rng, [(8, 8), (32, 32), (128, 128)]), dark, light)
    draw = ImageDraw.Draw(image)
    size = TEXTURE_SIZE
    for _ in range(900):
        x, y = rng.randrange(size), rng.randrange(size)
        length = rng.randrange(4, 10)
        lean = rng.randrange(-3, 4)
        shade = rng.uniform(0.7, 1.25)
        colour = tuple(min(255, int(c * shade)) for c in light)
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                draw.line((x + dx, y + dy, x + lean + dx, y - length + dy), fill=colour)
    return image


def paint_fabric(rng, light, dark):
    """A coarse weave: threads over and under in 4-pixel steps."""
    size = TEXTURE_SIZE
    weave = Image.new("L", (size, size))
    draw = ImageDraw.Draw(weave)
    for i in range(0, size, 4):
        for j in range(0, size, 4):
            across = (i // 4 + j // 4) % 2
            draw.rectangle((i, j, i + 3, j + 3), fill=200 if across else 150)
            if across:
                draw.line((i, j + 3, i + 3, j + 3), fill=120)
            else:
                draw.line((i + 3, j, i + 3, j + 3), fill=120)
    mottle = _fractal(rng, [(8, 8), (64, 64)]).point(lambda v: 180 + v * 75 // 255)
    return _tint(ImageChops.multiply(weave, mottle), dark, light)


def paint_snow(rng, light, dark):
    """Packed snow: soft drifts, footprint hollows and a few glints."""
    size = TEXTURE_SIZE
    image = _tint(_fractal(rng, [(4, 4), (16, 16), (64, 64)]).point(lambda v: 150 + v * 105 // 255),
                  dark, light)
    draw = ImageDraw.Draw(image)
    hollow = tuple((a + b) // 2 for a, b in zip(light, dark))
    for _ in range(14):
        x, y = rng.randrange(size), rng.randrange(size)
        rx, ry = rng.randrange(6, 14), rng.randrange(3, 7)
        _wrapped_ellipse(draw, (x - rx, y - ry, x + rx, y + ry), fill=hollow)
    image = image.filter(ImageFilter.GaussianBlur(2))
    draw = ImageDraw.Draw(image)
    for _ in range(160):
        x, y = rng.randrange(size), rng.randrange(size)
        draw.point((x, y), fill=(255, 255, 255))
    return image


def paint_rock(rng, light, dark):
    """Mountain rock: strata across, cracks down, lichen-grey patches."""
    size = TEXTURE_SIZE
    base = _tint(_fractal(rng, [(4, 16), (16, 64), (64, 128)]), dark, light)
    draw = ImageDraw.Draw(base)
    crack = tuple(c // 2 for c in dark)
    for _ in range(9):
        x, y = rng.randrange(size), rng.randrange(size)
        for _ in range(rng.randrange(4, 9)):
            nx, ny = x + rng.randrange(-10, 11), y + rng.randrange(8, 20)
            for dx in (-size, 0, size):
                for dy in (-size, 0, size):
                    draw.line((x + dx, y + dy, nx + dx, ny + dy), fill=crack, width=2)
            x, y = nx, ny
    strata = tuple(int(c * 0.85) for c in light)
    for k in range(0, size, size // 4):
        draw.line((0, k, size - 1, k), fill=strata)
    return base.filter(ImageFilter.GaussianBlur(0.6))


def paint_ice(rng, light, dark):
    """Blue ice with frosted streaks."""
    image = _tint(_fractal(rng, [(2, 8), (8, 32), (32, 128)]), dark, light)
    draw = ImageDraw.Draw(image)
    size = TEXTURE_SIZE
    for _ in range(40):
        x, y = rng.randrange(size), rng.randrange(size)
        length = rng.randrange(20, 60)
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                draw.line((x + dx, y + dy, x + length + dx, y + length // 3 + dy),
                          fill=(236, 246, 255))
    return image.filter(ImageFilter.GaussianBlur(1))


def paint_logs(rng, light, dark, logs):
    """A log wall: round logs laid along s, shaded top to bottom, with chinking."""
    size = TEXTURE_SIZE
    grain = _tint(Image.blend(_noise(rng, (4, 64)), _noise(rng, (16, 128)), 0.4), dark, light)
    image = Image.new("RGB", (size, size))
    height = size // logs
    for log in range(logs):
        strip = ImageChops.offset(grain, rng.randrange(size), 0).crop((0, 0, size, height))
        shade = Image.new("L", (size, height))
        pen = ImageDraw.Draw(shade)
        for row in range(height):
            curve = math.sin(math.pi * (row + 0.5) / height)
            pen.line((0, row, size - 1, row), fill=int(120 + 135 * curve))
        image.paste(ImageChops.multiply(strip, Image.merge("RGB", [shade] * 3)), (0, log * height))
    draw = ImageDraw.Draw(image)
    chink = (212, 204, 190)
    for log in range(logs):
        draw.line((0, log * height, size - 1, log * height), fill=chink, width=2)
    return image


def paint_ash(rng, light, dark):
    """Scorched ground: dark red ash with black cinders and pale flecks."""
    size = TEXTURE_SIZE
    image = _tint(_fractal(rng, [(8, 8), (32, 32), (128, 128)]), dark, light)
    draw = ImageDraw.Draw(image)
    for _ in range(300):
        x, y = rng.randrange(size), rng.randrange(size)
        r = rng.randrange(1, 4)
        _wrapped_ellipse(draw, (x - r, y - r, x + r, y + r), fill=(12, 8, 8))
    for _ in range(120):
        draw.point((rng.randrange(size), rng.randrange(size)), fill=(150, 130, 120))
    return image


def paint_cube(rng, light, dark, seam):
    """The cube's walls: dark panels in a grid, their seams faintly glowing."""
    size = TEXTURE_SIZE
    image = _tint(_fractal(rng, [(4, 4), (32, 32)]).point(lambda v: 60 + v * 60 // 255), dark,
                  light)
    glow = Image.new("RGB", (size, size))
    draw = ImageDraw.Draw(glow)
    step = size // 4
    for k in range(4):
        draw.rectangle((k * step, 0, k * step + 3, size - 1), fill=seam)
        draw.rectangle((0, k * step, size - 1, k * step + 3), fill=seam)
    glow = glow.filter(ImageFilter.GaussianBlur(2))
    return ImageChops.add(image, glow)


def paint_plain(rng, light, dark):
    return _tint(_fractal(rng, [(16, 16), (128, 128)]).point(lambda v: 96 + v // 4), dark, light)


@dataclass(frozen=True)
class Texture:
    scale: int          # world units per repeat of the image
    paint: object       # rng -> RGB image of TEXTURE_SIZE square
    fitted: bool = False  # the picture spans each broad face once (a door's face)


def paint_door(body, trim, light):
    """The academy's sliding doors, as the hub's door objects wear them."""
    return lambda rng: door_picture(body, trim, light, TEXTURE_SIZE)


TEXTURES = {
    "wood": Texture(192, lambda r: paint_planks(r, (184, 128, 76), (118, 74, 40), 4)),
    "wood_dark": Texture(128, lambda r: paint_planks(r, (112, 70, 44), (58, 34, 22), 8)),
    "tiles": Texture(128, lambda r: paint_tiles(r, (236, 236, 230), (204, 206, 204),
                                                (150, 150, 144), 4)),
    "plaster": Texture(256, lambda r: paint_plaster(r, (238, 234, 224), (212, 206, 194))),
    "plaster_blue": Texture(256, lambda r: paint_plaster(r, (200, 214, 226), (170, 186, 202))),
    "wallpaper": Texture(256, lambda r: paint_wallpaper(r, (232, 216, 186), (206, 188, 156),
                                                        (176, 140, 104))),
    "metal": Texture(256, lambda r: paint_metal(r, (176, 182, 190), (104, 110, 120))),
    "concrete": Texture(256, lambda r: paint_concrete(r, (172, 170, 164), (116, 116, 112))),
    "stone": Texture(256, lambda r: paint_stone(r, (190, 180, 160), (132, 124, 108),
                                                (96, 92, 86))),
    "grass": Texture(256, lambda r: paint_grass(r, (104, 160, 64), (40, 84, 28))),
    "fabric": Texture(64, lambda r: paint_fabric(r, (176, 70, 64), (92, 28, 30))),
    "plastic": Texture(128, lambda r: paint_plain(r, (64, 66, 72), (30, 31, 34))),
    "snow": Texture(384, lambda r: paint_snow(r, (250, 252, 255), (196, 206, 222))),
    "rock": Texture(384, lambda r: paint_rock(r, (150, 146, 140), (70, 68, 66))),
    "ice": Texture(256, lambda r: paint_ice(r, (200, 226, 246), (110, 150, 190))),
    "logs": Texture(192, lambda r: paint_logs(r, (170, 118, 72), (86, 56, 32), 6)),
    "ash": Texture(256, lambda r: paint_ash(r, (92, 32, 26), (28, 10, 10))),
    "cube": Texture(256, lambda r: paint_cube(r, (58, 60, 74), (18, 18, 24), (70, 120, 180))),
    # Doors: a block as thin as a door, its picture once on each side.
    "door": Texture(128, paint_door((128, 84, 52), (70, 46, 30), (255, 180, 80)), fitted=True),
    "door_metal": Texture(128, paint_door(*DOORS["textures/scripts/hub_door.png"]), fitted=True),
}


def texture_png(name):
    """The texture's PNG; the same name always gives the same bytes."""
    image = TEXTURES[name].paint(random.Random("level texture " + name))
    return _png(image.convert("RGB"))


# --- generator -------------------------------------------------------------

def level_sources(data_dir):
    folder = os.path.join(data_dir, LEVELS_DIR)
    if not os.path.isdir(folder):
        raise BuildError(f"{folder} is missing")
    return [os.path.join(folder, name) for name in sorted(os.listdir(folder))
            if name.endswith(".txt")]


def generate(context):
    assets, used = [], set()
    for path in level_sources(context.data_dir):
        level = read_level(path)
        data, textures = level_bsp(level)
        problems = bsp.problems(data)
        if problems:
            raise BuildError(f"{path}: the level written is unsafe: {'; '.join(problems)}")
        assets.append(archive_file(f"{MAP_DIR}/{level.name}.bsp", data))
        used.update(textures)
    assets.extend(archive_file(texture_path(t), texture_png(t)) for t in sorted(used))
    return assets
