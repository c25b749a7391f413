"""The realms' skies, drawn with PIL as the engine's sky box shows them.

A sky with a face prefix ("arc", "ban", "les", "mas" in
src/scene/s_map_environment.cpp) takes six pictures, textures/sky/
<prefix>_<side>.png, handed to the sky box as top (zpos), bottom (zneg),
left (ypos), right (yneg), front (xpos) and back (xneg). Each face is drawn
from the directions it covers, so the horizon runs level through the middle
of the four sides and meets at their edges: a colour ramp by height above
the horizon, a brighter side towards the realm's sun, and a bank of clouds on a
flat layer overhead, seen in perspective, fading into the haze towards the
horizon and clearing before the zenith. Below the horizon lies the realm's far ground.

The two skies that put one picture on all six faces (sur_a.png, the
camp's, and gray75.jpg, the overcast of Kant) are clouds that tile, with
no horizon, so that every face meets its neighbours.

A new realm's sky is a row of SKIES (or of FLAT_SKIES)."""

import math
import random
from dataclasses import dataclass

from PIL import Image, ImageFilter, ImageOps

from buildlib import archive_file
from gen_effects import encoded
from gen_images import tiled_noise

FACE = 256
RAMP_CELLS = 48          # the colour ramp is worked out on a coarse grid, then smoothed
CLOUD_TEXELS = 1024
CLOUD_REACH = 6.0        # the cloud layer's half width, in heights above the eye

# The sky box's faces: the file's side name, and the direction through the
# face's corner (u, v) = (0, 0) with the steps along u and v (from the
# engine's sky box: its faces' corners and texture corners).
FACES = {
    "zpos": ((1, 1, -1), (-2, 0, 0), (0, 0, 2)),     # top
    "zneg": ((-1, -1, -1), (2, 0, 0), (0, 0, 2)),    # bottom
    "ypos": ((1, 1, 1), (0, 0, -2), (0, -2, 0)),     # left
    "yneg": ((-1, 1, -1), (0, 0, 2), (0, -2, 0)),    # right
    "xpos": ((1, 1, -1), (-2, 0, 0), (0, -2, 0)),    # front
    "xneg": ((-1, 1, 1), (2, 0, 0), (0, -2, 0)),     # back
}


@dataclass(frozen=True)
class Sky:
    prefix: str
    zenith: tuple
    horizon: tuple
    ground: tuple
    cloud: tuple
    coverage: float           # 0 clear .. 1 overcast
    stretch: float            # clouds drawn out along x (streaks) when > 1
    sun: tuple = None         # direction towards the sun, or None


SKIES = (
    # The academy's realm: a clear day, fair-weather clouds.
    Sky("arc", (38, 92, 176), (176, 206, 232), (104, 118, 104), (252, 252, 255), 0.5, 1.0,
        (0.3, 0.8, 0.5)),
    # Bangahar: a lavender dusk, long streaks of pink cloud.
    Sky("ban", (64, 52, 124), (244, 172, 168), (76, 58, 78), (240, 196, 222), 0.5, 3.0,
        (0.24, 0.93, 0.24)),
    # Lesna: a deep blue sky over the forest, thin high cloud, the sun.
    Sky("les", (26, 96, 196), (204, 226, 242), (62, 92, 56), (255, 255, 255), 0.4, 1.6,
        (0.0, 0.94, 0.34)),
    # Masitek: a dusty orange haze under heavy brown cloud.
    Sky("mas", (40, 20, 26), (214, 116, 54), (132, 78, 40), (128, 70, 46), 0.62, 1.2),
)


@dataclass(frozen=True)
class FlatSky:
    path: str
    background: tuple
    cloud: tuple
    coverage: float


FLAT_SKIES = (
    FlatSky("textures/sky/sur_a.png", (96, 148, 212), (250, 250, 252), 0.5),
    FlatSky("textures/sky/gray75.jpg", (158, 160, 166), (216, 216, 220), 0.5),
)


def _mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def _direction(face, u, v):
    origin, du, dv = FACES[face]
    d = tuple(o + u * a + v * b for o, a, b in zip(origin, du, dv))
    length = math.sqrt(sum(c * c for c in d))
    return tuple(c / length for c in d)


def ramp(sky, face):
    """The colour by height above the horizon, with the sun's glow, on the
    coarse grid; and how far the clouds show (0 at and below the horizon)."""
    colours = Image.new("RGB", (RAMP_CELLS, RAMP_CELLS))
    haze = Image.new("L", (RAMP_CELLS, RAMP_CELLS))
    sun = None
    if sky.sun:
        length = math.sqrt(sum(c * c for c in sky.sun))
        sun = tuple(c / length for c in sky.sun)
    pixels, fade = [], []
    for j in range(RAMP_CELLS):
        for i in range(RAMP_CELLS):
            d = _direction(face, (i + 0.5) / RAMP_CELLS, (j + 0.5) / RAMP_CELLS)
            height = d[1]
            if height >= 0:
                colour = _mix(sky.horizon, sky.zenith, min(1.0, height ** 0.55 * 1.05))
            else:
                colour = _mix(sky.horizon, sky.ground, min(1.0, (-height) ** 0.35 * 1.3))
            if sun:
                # A brightening towards the sun's side only: the game draws
                # the sun itself (its flares), and a disc here would have to
                # agree with the face's turn on the box.
                colour = _mix(colour, (255, 246, 220), 0.18 * max(0.0, sum(
                    a * b for a, b in zip(d[::2], sun[::2]))) * (1 - abs(height)))
            pixels.append(tuple(int(min(255, c)) for c in colour))
            # Clouds lie in a bank above the horizon, clear of the zenith,
            # so that no face edge cuts through one.
            rise = (height - 0.1) / 0.2
            fall = (0.56 - height) / 0.12
            fade.append(int(255 * min(1.0, max(0.0, min(rise, fall)))))
    colours.putdata(pixels)
    haze.putdata(fade)
    return (colours.resize((FACE, FACE), Image.BICUBIC), haze.resize((FACE, FACE), Image.BICUBIC))


def cloud_layer(seed, coverage, stretch, size):
    """Cloud cover as an 'L' mask: noise of four scales, cut at the
    coverage so that blue shows between soft-edged clouds."""
    draw = random.Random(seed)
    layer = Image.new("L", (size, size), 0)
    weight = 0.0
    for octave, cells in enumerate((10, 20, 40, 80)):
        small = Image.new("L", (max(2, int(cells / stretch)), cells))
        small.putdata([draw.randrange(256) for _ in range(small.size[0] * small.size[1])])
        big = small.resize((size, size), Image.BICUBIC)
        share = 0.5 ** octave
        layer = Image.blend(layer, big, share / (weight + share))
        weight += share
    layer = ImageOps.autocontrast(layer, cutoff=1)
    cut = 255 * (1 - coverage)
    return layer.point(lambda v: int(max(0, min(255, (v - cut) * 3))))


def cloud_face(mask, face):
    """The cloud layer as the face sees it: a perspective view of the flat
    layer one height above the eye."""
    origin, du, dv = FACES[face]
    n = FACE
    half = CLOUD_TEXELS / 2
    scale = CLOUD_TEXELS / (2 * CLOUD_REACH)
    # Each texel coordinate is a ratio of two linear forms of the pixel
    # (the direction's sideways part over its height): a homography, which
    # the engine-free PIL transform draws directly.
    g, h = du[1] / n / origin[1], dv[1] / n / origin[1]

    def row(axis):
        a = (half * du[1] + scale * du[axis]) / n / origin[1]
        b = (half * dv[1] + scale * dv[axis]) / n / origin[1]
        c = (half * origin[1] + scale * origin[axis]) / origin[1]
        return a, b, c

    ax, bx, cx = row(0)
    az, bz, cz = row(2)
    return mask.transform((n, n), Image.PERSPECTIVE, (ax, bx, cx, az, bz, cz, g, h),
                          Image.BICUBIC)


def sky_faces(sky):
    mask = cloud_layer(f"sky {sky.prefix}", sky.coverage, sky.stretch, CLOUD_TEXELS)
    shadow = mask.filter(ImageFilter.GaussianBlur(6))
    for side in FACES:
        colours, haze = ramp(sky, side)
        if side != "zneg":
            clouds = cloud_face(mask, side)
            dark = cloud_face(shadow, side)
            visible = Image.composite(clouds, Image.new("L", clouds.size, 0), haze)
            undersides = tuple(int(c * 0.8) for c in sky.cloud)
            body = Image.composite(Image.new("RGB", colours.size, sky.cloud),
                                   Image.new("RGB", colours.size, undersides),
                                   Image.eval(dark, lambda v: 255 - v // 2))
            colours = Image.composite(body, colours, Image.eval(visible, lambda v: v * 9 // 10))
        yield side, colours


def flat_sky(sky):
    """Clouds that tile on a plain sky colour."""
    draw = random.Random("sky " + sky.path)
    size = FACE
    cover = Image.new("L", (size, size), 0)
    weight = 0.0
    for octave, cells in enumerate((4, 8, 16, 32)):
        share = 0.5 ** octave
        cover = Image.blend(cover, tiled_noise(draw, size, cells), share / (weight + share))
        weight += share
    cover = ImageOps.autocontrast(cover, cutoff=1)
    cut = 255 * (1 - sky.coverage)
    cover = cover.point(lambda v: int(max(0, min(255, (v - cut) * 3))))
    return Image.composite(Image.new("RGB", (size, size), sky.cloud),
                           Image.new("RGB", (size, size), sky.background), cover)


def generate(context):
    assets = []
    for sky in SKIES:
        for side, image in sky_faces(sky):
            path = f"textures/sky/{sky.prefix}_{side}.png"
            assets.append(archive_file(path, encoded(image, path)))
    for sky in FLAT_SKIES:
        assets.append(archive_file(sky.path, encoded(flat_sky(sky), sky.path)))
    return assets


__all__ = ["FACES", "FLAT_SKIES", "SKIES", "generate", "sky_faces"]
