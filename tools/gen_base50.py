"""Props of the Suraja base: the laboratory keycard (its model, skin and
inventory icon), the LED of the laboratory's panels, the three forms of the
Nebula that the hero arms in the prison cut-scene, and Lyria's happy and
blinking faces that the mission-50 cut-scenes swap on her.

The meshes are boxes with vertex colours (the game puts a texture over
them, modulated by the colours), in model units like the characters'
(the prison's actors are shown at scale 12)."""

from PIL import Image, ImageDraw

import b3d
from buildlib import archive_file
from gen_images import png_bytes, skin
from gen_models import FACES, FACE_UVS

MODELS_DIR = "models"
TEXTURES_DIR = "textures"
SUPER = 4


def rgba(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (1.0,)


def boxes_b3d(name, boxes):
    """A static mesh of boxes: (centre, size, rrggbb) each."""
    vertices, triangles = [], []
    for centre, size, colour in boxes:
        for normal, corners in FACES:
            base = len(vertices)
            for corner, uv in zip(corners, FACE_UVS):
                position = tuple(c + s * h / 2 for c, s, h in zip(centre, corner, size))
                vertices.append((position, normal, rgba(colour), uv))
            triangles += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    body = b3d.mesh(0, vertices, triangles)
    return b3d.file(b3d.brush(name, 2) + b3d.node(name, (0, 0, 0), (1, 0, 0, 0), body))


# The keycard lies flat, 6 x 4 units (a pickup is shown at its own scale).
KEYCARD = [((0, 0.1, 0), (6, 0.2, 4), "e8ecf0"),
           ((0, 0.22, 1.1), (6, 0.05, 0.8), "2a3a4a"),
           ((-1.6, 0.22, -0.6), (1.4, 0.05, 1.2), "d4b040")]

# The panels' LED: a small dome on a square foot, 4 units across.
LED = [((0, 0.5, 0), (4, 1, 4), "3a3a3a"),
       ((0, 1.5, 0), (2.6, 1, 2.6), "ffffff")]

# The Nebula in the hero's right hand (his hand at rest, x right, +z
# forward), then with its suppressor, then with the suppressor and the
# laser sight.
_HAND = (1.1, 2.05, 0.35)


def _at(offset, size, colour):
    return (tuple(h + o for h, o in zip(_HAND, offset)), size, colour)


NEBULA = [_at((0, 0.1, 0.35), (0.22, 0.3, 0.9), "2b2d31"),
          _at((0, -0.15, 0), (0.2, 0.45, 0.25), "1b1b1d")]
SUPPRESSOR = [_at((0, 0.15, 1.1), (0.16, 0.16, 0.6), "101012")]
LASER = [_at((0, -0.05, 0.6), (0.12, 0.12, 0.25), "5a1010")]

MODELS = {
    "keycard": KEYCARD,
    "led": LED,
    "50_prison_nebula0": NEBULA,
    "50_prison_nebula1": NEBULA + SUPPRESSOR,
    "50_prison_nebula2": NEBULA + SUPPRESSOR + LASER,
}


def keycard_image(size):
    """The card's face: white plastic, a dark band, a gold chip, the lab's
    mark."""
    s = size * SUPER
    image = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    card = (s * 0.06, s * 0.2, s * 0.94, s * 0.8)
    draw.rounded_rectangle(card, radius=s * 0.06, fill=(232, 236, 240, 255),
                           outline=(90, 100, 110, 255), width=max(1, s // 64))
    draw.rectangle((card[0], s * 0.28, card[2], s * 0.38), fill=(42, 58, 74, 255))
    draw.rounded_rectangle((s * 0.14, s * 0.48, s * 0.34, s * 0.66), radius=s * 0.02,
                           fill=(212, 176, 64, 255))
    draw.ellipse((s * 0.62, s * 0.46, s * 0.84, s * 0.7), outline=(160, 40, 40, 255),
                 width=max(1, s // 40))
    return image.resize((size, size), Image.LANCZOS)


# Lyria's other faces, over her skin's grain: happier (warmer and lighter)
# and with her eyes closed (a shade darker).
FACES_TINTS = {"lyria01_hpy": (255, 230, 238), "lyria01_blink": (230, 204, 220)}


def generate(context):
    assets = [archive_file(f"{MODELS_DIR}/{name}.b3d", boxes_b3d(name, boxes))
              for name, boxes in MODELS.items()]
    assets.append(archive_file(f"{TEXTURES_DIR}/keycard.png", png_bytes(keycard_image(256))))
    assets.append(archive_file(f"{TEXTURES_DIR}/gui/hud/keycardicn.png",
                               png_bytes(keycard_image(64))))
    for name, tint in FACES_TINTS.items():
        assets.append(archive_file(f"{TEXTURES_DIR}/{name}.png", png_bytes(skin(name, tint))))
    return assets
