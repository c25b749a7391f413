"""The hero's and the guards' weapons, the knife, the grenade and the
explosive charge: static Blitz3D models built from parts (meshkit.py), and
the metal and polymer textures the game puts on them.

A weapon model is drawn in its own axes: the barrel along +z, its top at
+y, the origin where the hand holds it. The game hangs it on the right
arm's joint, 1.1 units down the arm (the hand covers z 0.1 to 0.4 around
the grip), and shows it at the hero's scale of 12. The muzzle flash is put
where src/player/weapon_models.cpp says: 1.2 ahead and 0.5 up on the
handguns (2.2 on the Mamba), 3.8 ahead and 0.6 up on the long guns (2.5 and
0.7 on the CSG-5), so every barrel ends there.

Each family (pistol, revolver, hand cannon, machine pistol, energy pistol,
shotgun, submachine gun, assault rifle, bullpup, drum gun, launcher,
sniper rifle) has a builder of its own; an accessory is a part of its own
(suppressor on the muzzle, laser under the barrel, scope on top), added at
the mounts its builder gives, for every combination the game asks for
("<stem>[_lu][_l][_s].b3d"). A new weapon is a builder and a row of
WEAPONS."""

import math
import random
from dataclasses import dataclass

from PIL import Image, ImageDraw, ImageFilter

from buildlib import archive_file
from gen_images import png_bytes, tiled_noise
from meshkit import Mesh, rgba

# Part colours (the texture only adds grain and wear).
BLUED = rgba("34373c")
BLACK = rgba("1e1f22")
STEEL = rgba("8c9198")
CHROME = rgba("c4c8ce")
POLYMER = rgba("2c2d2f")
OLIVE = rgba("4d5236")
TAN = rgba("9a8462")
WOOD = rgba("7a4a2a")
WOOD_DARK = rgba("4e2e1a")
IVORY = rgba("dcd6c4")
GOLD = rgba("c9a13e")
RED_LENS = rgba("ff2a1a")
GLASS = rgba("3d6fb8")
GLOW_BLUE = rgba("58c8ff")
RUBBER = rgba("141414")


@dataclass
class Mounts:
    """Where the accessories go: the muzzle (y, z) and bore radius, the
    laser's place under the barrel (y, z) and the scope rail (y, z from, z
    to)."""
    muzzle: tuple
    bore: float
    laser: tuple
    rail: tuple


# --- shared parts ---------------------------------------------------------------

def barrel(m, y, z0, z1, radius, colour=BLACK, sides=12):
    """A barrel with its bore open at the muzzle."""
    m.tube((0, y, z0), (0, y, z1), radius, colour, sides, caps=(True, False),
           inner=radius * 0.45)


def trigger(m, y, z, size=1.0, colour=BLACK):
    """Trigger and its guard below the frame at (y, z)."""
    s = size
    m.extrude([(z - 0.02 * s, y), (z + 0.04 * s, y), (z + 0.01 * s, y - 0.12 * s),
               (z - 0.05 * s, y - 0.16 * s)], "x", -0.025, 0.025, colour)
    t = 0.035 * s
    m.box((0, y - 0.2 * s, z + 0.01 * s), (0.07 * s, t, 0.34 * s), colour)
    m.box((0, y - 0.1 * s, z + 0.17 * s), (0.07 * s, 0.2 * s, t), colour)


def grip(m, top, bottom, z_top, z_bottom, depth, width, colour, rake=0.12):
    """A pistol grip raked back: from the frame (top) down to its heel."""
    m.extrude([(z_top - depth / 2, top), (z_top + depth / 2, top),
               (z_bottom + depth / 2 - rake * 0.2, bottom), (z_bottom - depth / 2, bottom),
               (z_bottom - depth / 2 - 0.03, bottom + 0.06)], "x", -width / 2, width / 2, colour)


def sights(m, y, z_rear, z_front, colour=BLACK):
    m.box((0, y + 0.04, z_front), (0.04, 0.08, 0.06), colour)
    m.box((-0.045, y + 0.04, z_rear), (0.035, 0.08, 0.05), colour)
    m.box((0.045, y + 0.04, z_rear), (0.035, 0.08, 0.05), colour)


def serrations(m, y, z0, z1, width, height, count=6):
    for k in range(count):
        z = z0 + (z1 - z0) * (k + 0.5) / count
        for side in (-1, 1):
            m.box((side * (width / 2 + 0.004), y, z), (0.012, height, 0.02), BLACK)


def suppressor(m, y, z, bore):
    """A thick can screwed on the muzzle, its front open."""
    radius = max(bore * 1.7, 0.085)
    m.tube((0, y, z - 0.04), (0, y, z + 0.04), bore * 1.05, STEEL, 12)
    m.tube((0, y, z + 0.04), (0, y, z + 0.9), radius, POLYMER, 16, caps=(True, False),
           inner=bore * 0.5)
    for k in range(3):
        zr = z + 0.12 + 0.3 * k
        m.tube((0, y, zr), (0, y, zr + 0.03), radius * 1.04, BLACK, 16)


def laser(m, y, z):
    """A laser module under the barrel, its red lens forward."""
    m.box((0, y - 0.02, z - 0.13), (0.08, 0.04, 0.16), BLACK)   # rail clamp
    m.box((0, y - 0.09, z), (0.13, 0.11, 0.34), POLYMER)
    m.tube((0, y - 0.09, z + 0.17), (0, y - 0.09, z + 0.185), 0.035, RED_LENS, 10)
    m.box((0.07, y - 0.09, z - 0.08), (0.02, 0.04, 0.05), RED_LENS)   # switch


def scope(m, y, z0, z1, big=False):
    """A telescopic sight on two rings, lenses at both ends."""
    r = 0.11 if big else 0.085
    bell = r * 1.45
    axis = y + r + 0.1
    length = z1 - z0
    for t in (0.3, 0.7):
        z = z0 + length * t
        m.box((0, y + 0.04, z), (0.08, 0.09, 0.08), BLACK)
        m.tube((0, axis, z - 0.04), (0, axis, z + 0.04), r * 1.15, BLACK, 12)
    m.tube((0, axis, z0 + 0.18), (0, axis, z1 - 0.28), r, BLUED, 14, caps=(False, False))
    m.tube((0, axis, z0), (0, axis, z0 + 0.18), r * 1.2, BLUED, 14, radius_end=r,
           caps=(True, False))
    m.tube((0, axis, z1 - 0.28), (0, axis, z1), r, BLUED, 14, radius_end=bell,
           caps=(False, False))
    m.tube((0, axis, z1 - 0.02), (0, axis, z1), bell * 0.92, GLASS, 14)
    m.tube((0, axis, z0 - 0.01), (0, axis, z0 + 0.01), r * 1.1, GLASS, 14)
    m.tube((0, axis + r, z0 + length * 0.5 - 0.05), (0, axis + r + 0.07, z0 + length * 0.5 - 0.05),
           0.04, BLACK, 8)
    m.tube((r, axis, z0 + length * 0.5 - 0.05), (r + 0.07, axis, z0 + length * 0.5 - 0.05),
           0.04, BLACK, 8)


def stock(m, y_top, z_front, z_back, drop, colour, width=0.16, thumbhole=False):
    """A shoulder stock from the receiver back to its butt pad."""
    outline = [(z_front, y_top), (z_front, y_top - 0.28), (z_front - 0.35, y_top - 0.3 - drop * 0.3),
               (z_back, y_top - 0.42 - drop), (z_back, y_top - 0.02 - drop * 0.5),
               (z_back + 0.25, y_top - drop * 0.3)]
    m.extrude(outline, "x", -width / 2, width / 2, colour)
    m.box((0, y_top - 0.22 - drop * 0.75, z_back - 0.03), (width * 1.1, 0.44, 0.06), RUBBER)
    if thumbhole:
        m.box((0, y_top - 0.2, z_front - 0.25), (width * 1.05, 0.1, 0.16), BLACK)


def rail(m, y, z0, z1, width=0.1):
    m.box((0, y + 0.02, (z0 + z1) / 2), (width, 0.04, z1 - z0), BLACK)
    count = max(2, int((z1 - z0) / 0.08))
    for k in range(count):
        z = z0 + (z1 - z0) * (k + 0.5) / count
        m.box((0, y + 0.05, z), (width * 1.05, 0.02, 0.03), BLACK)


# --- the families ------------------------------------------------------------------

def pistol(m):
    """Lock 91: a service pistol, slide over a polymer frame."""
    y, front = 0.5, 1.2
    m.box((0, y, 0.5), (0.21, 0.2, 1.4), BLUED)                     # slide
    m.box((0, y + 0.03, 1.05), (0.15, 0.12, 0.12), BLUED)            # ejection port rim
    m.box((0.107, y + 0.02, 0.62), (0.01, 0.09, 0.24), BLACK)        # ejection port
    serrations(m, y, -0.15, 0.12, 0.21, 0.14)
    m.box((0, 0.34, 0.48), (0.18, 0.13, 1.22), POLYMER)              # frame and dust cover
    barrel(m, y + 0.01, 1.12, front + 0.01, 0.055)
    sights(m, y + 0.1, -0.12, 1.1)
    grip(m, 0.34, -0.42, 0.14, 0.0, 0.34, 0.19, POLYMER)
    for k in range(5):                                             # grip texture
        m.box((0, 0.18 - k * 0.11, 0.14 - k * 0.02), (0.2, 0.02, 0.3), BLACK)
    m.box((0, -0.44, 0.0), (0.2, 0.06, 0.36), BLACK)                 # magazine base
    m.box((0, y + 0.04, -0.22), (0.09, 0.1, 0.06), BLACK)            # hammer
    trigger(m, 0.28, 0.42)
    return Mounts((y + 0.01, front), 0.055, (0.27, 0.92), (y + 0.1, 0.0, 1.0))


def revolver(m):
    """Falcon: a six-shot revolver with a wooden grip."""
    y, front = 0.5, 1.2
    axis = y - 0.13
    barrel(m, y, 0.42, front, 0.075, BLUED, 14)
    m.box((0, y + 0.08, 0.82), (0.07, 0.05, 0.76), BLUED)           # rib
    m.box((0, y - 0.09, 0.7), (0.1, 0.1, 0.5), BLUED)                 # ejector shroud
    m.tube((0, axis, 0.1), (0, axis, 0.42), 0.2, STEEL, 18)             # cylinder
    for k in range(6):                                              # chambers and flutes
        a = 2 * math.pi * k / 6 + math.pi / 6
        cx, cy = 0.2 * math.cos(a), axis + 0.2 * math.sin(a)
        m.box((cx * 1.02, cy, 0.26), (0.04, 0.04, 0.22), BLACK)
        a2 = a + math.pi / 6
        m.tube((0.12 * math.cos(a2), axis + 0.12 * math.sin(a2), 0.415),
               (0.12 * math.cos(a2), axis + 0.12 * math.sin(a2), 0.425), 0.04, BLACK, 8)
    m.extrude([(-0.25, y + 0.06), (0.44, y + 0.06), (0.44, y - 0.02), (0.08, y - 0.02),
               (0.08, axis - 0.2), (0.44, axis - 0.2), (0.44, axis - 0.29), (-0.02, axis - 0.3),
               (-0.22, y - 0.28)], "x", -0.08, 0.08, BLUED)           # frame round the cylinder
    m.extrude([(-0.28, y + 0.02), (-0.2, y + 0.14), (-0.12, y + 0.12), (-0.16, y - 0.02)],
              "x", -0.03, 0.03, BLACK)                              # hammer
    sights(m, y + 0.1, -0.15, 1.12)
    m.extrude([(-0.24, y - 0.2), (0.05, axis - 0.28), (0.1, -0.05), (0.04, -0.4), (-0.18, -0.44),
               (-0.3, -0.3), (-0.32, 0.1)], "x", -0.1, 0.1, WOOD)     # grip
    m.box((0, 0.0, -0.11), (0.21, 0.06, 0.2), WOOD_DARK)
    trigger(m, axis - 0.3, 0.16, 0.9)
    return Mounts((y, front), 0.075, (y - 0.1, 0.95), (y + 0.1, -0.1, 1.0))


def hand_cannon(m):
    """Mamba: a long-barrelled magnum pistol."""
    y, front = 0.5, 2.2
    m.box((0, y, 0.45), (0.25, 0.24, 1.3), STEEL)                     # slide
    serrations(m, y, -0.15, 0.15, 0.25, 0.16)
    m.box((0, y - 0.02, 1.5), (0.2, 0.2, 0.9), STEEL)                 # barrel housing
    for k in range(4):                                              # vented rib
        m.box((0, y + 0.13, 1.2 + 0.22 * k), (0.06, 0.04, 0.12), BLACK)
    m.box((0, y + 0.12, 1.55), (0.05, 0.02, 0.95), STEEL)
    barrel(m, y - 0.02, 1.9, front, 0.085, STEEL, 14)
    m.box((0, y - 0.02, front - 0.12), (0.24, 0.22, 0.14), BLACK)      # muzzle brake
    for side in (-1, 1):
        m.box((side * 0.125, y - 0.02, front - 0.12), (0.01, 0.1, 0.08), RUBBER)
    m.box((0, 0.33, 0.6), (0.2, 0.12, 1.1), BLUED)                    # frame
    sights(m, y + 0.12, -0.12, 2.05)
    grip(m, 0.33, -0.45, 0.12, -0.02, 0.38, 0.22, RUBBER)
    m.box((0, -0.47, -0.03), (0.23, 0.06, 0.38), BLACK)
    trigger(m, 0.27, 0.42, 1.1)
    return Mounts((y - 0.02, front), 0.085, (0.26, 1.55), (y + 0.12, 0.0, 1.3))


def machine_pistol(m):
    """AZE-10: an automatic pistol with a long magazine and a wire stock."""
    y, front = 0.5, 1.2
    m.box((0, y - 0.02, 0.45), (0.22, 0.28, 1.1), POLYMER)             # receiver
    m.box((0, y + 0.13, 0.45), (0.12, 0.04, 0.9), BLACK)                # top rail
    barrel(m, y, 0.95, front, 0.05)
    m.tube((0, y, front - 0.12), (0, y, front - 0.02), 0.065, BLACK, 10)  # thread
    m.box((0, y - 0.28, 0.98), (0.12, 0.3, 0.14), POLYMER)               # front grip
    grip(m, y - 0.16, -0.3, 0.14, 0.04, 0.3, 0.2, POLYMER)
    m.box((0, -0.2, 0.1), (0.14, 0.95, 0.2), BLACK)                     # long magazine
    m.box((0, -0.7, 0.08), (0.17, 0.06, 0.24), STEEL)
    for side in (-1, 1):                                            # folded wire stock
        m.box((side * 0.13, y - 0.06, 0.1), (0.03, 0.03, 0.8), STEEL)
    m.box((0, y - 0.06, -0.3), (0.29, 0.16, 0.04), STEEL)
    sights(m, y + 0.15, 0.0, 0.85)
    trigger(m, y - 0.16, 0.42)
    return Mounts((y, front), 0.05, (y - 0.16, 0.75), (y + 0.15, 0.05, 0.85))


def energy_pistol(m):
    """Nebula: the order's own pistol, a smooth body with glowing coils
    that fires two charges a shot."""
    y, front = 0.5, 1.2
    m.sphere((0, y, 0.42), 0.15, IVORY, 8, 16, stretch=(1.1, 1.0, 4.6))   # body
    m.box((0, y - 0.1, 0.42), (0.16, 0.14, 1.0), IVORY)
    for k in range(3):                                              # coils
        m.torus((0, y, 0.72 + 0.12 * k), (0, 0, 1), 0.12, 0.028, GLOW_BLUE, 14, 6)
    m.tube((0, y, 0.9), (0, y, front), 0.07, STEEL, 14, radius_end=0.055, caps=(False, False))
    m.torus((0, y, front - 0.02), (0, 0, 1), 0.075, 0.03, GOLD, 14, 6)
    m.tube((0, y, front - 0.03), (0, y, front), 0.05, GLOW_BLUE, 12)
    m.box((0, y + 0.16, 0.3), (0.05, 0.05, 0.5), GOLD)                 # top fin
    grip(m, y - 0.14, -0.38, 0.15, 0.02, 0.32, 0.19, BLUED)
    m.box((0.1, 0.1, 0.1), (0.01, 0.25, 0.18), GLOW_BLUE)              # charge window
    trigger(m, y - 0.17, 0.42, 1.0, GOLD)
    return Mounts((y, front), 0.055, (y - 0.17, 0.85), (y + 0.16, 0.1, 0.9))


def shotgun(m):
    """Shot-21: a pump shotgun with a tube magazine and a wooden stock."""
    y, front = 0.6, 3.8
    m.box((0, y - 0.06, 0.3), (0.24, 0.34, 1.0), BLUED)               # receiver
    m.box((0.121, y - 0.02, 0.35), (0.01, 0.12, 0.4), BLACK)           # loading port
    barrel(m, y, 0.8, front, 0.1, BLUED, 14)
    m.tube((0, y - 0.2, 0.8), (0, y - 0.2, 3.2), 0.075, BLUED, 12)       # tube magazine
    m.tube((0, y - 0.2, 3.2), (0, y - 0.2, 3.28), 0.085, STEEL, 12)
    m.tube((0, y - 0.17, 1.5), (0, y - 0.17, 2.45), 0.15, WOOD, 14)      # pump
    for k in range(6):
        m.torus((0, y - 0.17, 1.6 + 0.16 * k), (0, 0, 1), 0.15, 0.012, WOOD_DARK, 14, 4)
    m.box((0, y + 0.11, 3.7), (0.04, 0.05, 0.04), STEEL)               # bead
    m.extrude([(-0.2, y + 0.1), (-0.2, y - 0.24), (-0.5, y - 0.5), (-0.95, y - 0.56),
               (-1.3, y - 0.72), (-1.3, y - 0.1), (-0.5, y + 0.02)], "x", -0.1, 0.1, WOOD)
    m.box((0, y - 0.41, -1.33), (0.22, 0.64, 0.06), RUBBER)
    trigger(m, y - 0.23, 0.4, 1.2)
    return Mounts((y, front), 0.1, (y - 0.3, 2.8), (y + 0.11, 0.0, 0.7))


def submachine_gun(m):
    """CSG-5: a compact submachine gun, magazine ahead of the grip."""
    y, front = 0.7, 2.5
    m.box((0, y, 0.7), (0.24, 0.3, 1.5), POLYMER)                      # receiver
    m.box((0, y + 0.17, 0.7), (0.1, 0.05, 1.3), BLACK)                  # top rail
    m.tube((0, y, 1.45), (0, y, 2.2), 0.11, BLACK, 14)                   # barrel shroud
    for k in range(5):
        m.box((0.1, y, 1.55 + 0.13 * k), (0.03, 0.06, 0.07), RUBBER)
        m.box((-0.1, y, 1.55 + 0.13 * k), (0.03, 0.06, 0.07), RUBBER)
    barrel(m, y, 2.2, front, 0.055)
    m.box((0, y - 0.55, 0.62), (0.12, 0.85, 0.2), BLACK)                 # magazine
    grip(m, y - 0.15, -0.3, 0.14, 0.02, 0.3, 0.2, POLYMER)
    m.box((0, y - 0.08, 0.35), (0.245, 0.05, 0.1), STEEL)                # charging handle slot
    for side in (-1, 1):                                             # folding stock
        m.box((side * 0.1, y - 0.04, -0.45), (0.035, 0.035, 0.9), STEEL)
    m.box((0, y - 0.14, -0.9), (0.24, 0.3, 0.05), RUBBER)
    sights(m, y + 0.2, 0.1, 1.35)
    trigger(m, y - 0.15, 0.42)
    return Mounts((y, front), 0.055, (y - 0.15, 1.75), (y + 0.2, 0.15, 1.35))


def assault_rifle(m):
    """CSG-16: an assault rifle with a curved magazine and a rail."""
    y, front = 0.6, 3.8
    m.box((0, y - 0.02, 0.55), (0.24, 0.32, 1.7), BLUED)                # receiver
    m.box((0.121, y + 0.02, 0.7), (0.01, 0.1, 0.35), BLACK)              # ejection port
    m.tube((0, y - 0.02, 1.4), (0, y - 0.02, 2.8), 0.15, POLYMER, 10)     # handguard
    for k in range(7):
        m.box((0, y - 0.18, 1.5 + 0.18 * k), (0.2, 0.03, 0.08), BLACK)
    barrel(m, y, 2.8, front - 0.2, 0.05)
    m.tube((0, y, front - 0.22), (0, y, front), 0.07, BLACK, 8, caps=(True, False),
           inner=0.04)                                              # flash hider
    m.box((0, y + 0.08, 3.1), (0.05, 0.22, 0.06), BLACK)                 # front sight post
    rail(m, y + 0.14, -0.2, 1.3)
    m.extrude([(0.55, y - 0.18), (0.85, y - 0.18), (0.82, y - 0.5), (0.72, y - 0.95),
               (0.45, y - 0.92), (0.55, y - 0.5)], "x", -0.07, 0.07, BLACK)   # magazine
    grip(m, y - 0.18, -0.25, 0.14, 0.0, 0.28, 0.2, POLYMER)
    stock(m, y + 0.1, -0.3, -1.3, 0.1, POLYMER)
    trigger(m, y - 0.18, 0.38)
    return Mounts((y, front), 0.05, (y - 0.17, 2.4), (y + 0.14, -0.1, 1.2))


def bullpup(m):
    """The Order: the order's bullpup rifle in ivory and gold, its magazine
    behind the grip and a laser of its own."""
    y, front = 0.6, 3.8
    m.extrude([(-1.25, y + 0.1), (2.1, y + 0.1), (2.3, y - 0.05), (2.2, y - 0.25),
               (0.55, y - 0.25), (0.45, y - 0.4), (-0.6, y - 0.4), (-1.25, y - 0.55)],
              "x", -0.14, 0.14, IVORY)                                # body
    m.box((0, y - 0.22, -1.27), (0.3, 0.62, 0.06), RUBBER)
    for z in (-0.9, 0.2, 1.6):
        m.box((0, y - 0.1, z), (0.295, 0.04, 0.12), GOLD)             # trim bands
    barrel(m, y, 2.25, front, 0.055)
    m.tube((0, y, front - 0.25), (0, y, front - 0.1), 0.08, GOLD, 10)
    m.extrude([(-0.55, y + 0.1), (-0.35, y + 0.38), (1.3, y + 0.38), (1.5, y + 0.1),
               (1.3, y + 0.1), (1.2, y + 0.3), (-0.3, y + 0.3), (-0.4, y + 0.1)],
              "x", -0.05, 0.05, IVORY)                                # carry handle
    m.box((0, y + 0.35, 0.45), (0.12, 0.07, 0.9), GOLD)
    m.box((0, y - 0.6, -0.4), (0.14, 0.55, 0.28), BLACK)                # magazine
    grip(m, y - 0.25, -0.3, 0.16, 0.02, 0.28, 0.2, BLUED)
    m.box((0, y - 0.12, 2.0), (0.12, 0.12, 0.3), BLUED)                 # built-in laser
    m.tube((0, y - 0.12, 2.15), (0, y - 0.12, 2.17), 0.04, RED_LENS, 10)
    trigger(m, y - 0.25, 0.4, 1.0, GOLD)
    return Mounts((y, front), 0.055, (y - 0.3, 2.0), (y + 0.38, -0.2, 1.2))


def drum_gun(m):
    """Hurleur: a heavy automatic shotgun fed from a big drum."""
    y, front = 0.6, 3.8
    m.box((0, y - 0.05, 0.55), (0.3, 0.4, 1.8), OLIVE)                  # receiver
    m.tube((-0.16, y - 0.62, 0.95), (0.16, y - 0.62, 0.95), 0.4, BLACK, 20)  # drum
    m.tube((0.16, y - 0.62, 0.95), (0.19, y - 0.62, 0.95), 0.12, STEEL, 12)
    m.box((0, y - 0.28, 0.95), (0.2, 0.2, 0.3), BLACK)
    m.tube((0, y, 1.45), (0, y, 3.2), 0.14, OLIVE, 12)                    # heat shield
    for k in range(6):
        m.box((0, y + 0.13, 1.6 + 0.26 * k), (0.16, 0.03, 0.12), BLACK)
    barrel(m, y, 3.2, front - 0.25, 0.09)
    m.box((0, y, front - 0.12), (0.3, 0.26, 0.25), BLACK)               # muzzle brake
    for side in (-1, 1):
        m.box((side * 0.151, y, front - 0.12), (0.01, 0.14, 0.16), RUBBER)
    m.box((0, y + 0.22, 0.6), (0.08, 0.06, 1.2), BLACK)                  # sight rib
    grip(m, y - 0.25, -0.25, 0.14, 0.0, 0.3, 0.22, BLACK)
    stock(m, y + 0.15, -0.35, -1.3, 0.05, OLIVE, width=0.2)
    trigger(m, y - 0.25, 0.38, 1.1)
    return Mounts((y, front), 0.09, (y - 0.2, 2.6), (y + 0.22, 0.0, 1.2))


def launcher(m):
    """WP-Gun: a single-shot launcher with a wide bore."""
    y, front = 0.6, 3.8
    m.tube((0, y, 0.3), (0, y, front), 0.2, OLIVE, 18, caps=(True, False), inner=0.15)
    m.tube((0, y, front - 0.3), (0, y, front), 0.23, TAN, 18, caps=(False, False), inner=0.2)
    m.tube((0, y, 0.1), (0, y, 0.35), 0.24, BLACK, 18)                    # breech
    for z in (1.1, 2.4):
        m.torus((0, y, z), (0, 0, 1), 0.205, 0.025, BLACK, 18, 4)
    m.box((0, y - 0.3, 0.35), (0.16, 0.2, 0.6), BLACK)                   # trigger housing
    grip(m, y - 0.38, -0.3, 0.14, 0.02, 0.3, 0.2, BLACK)
    m.box((0, y - 0.42, 1.6), (0.13, 0.45, 0.16), BLACK)                 # front grip
    m.extrude([(1.6, y + 0.2), (1.6, y + 0.5), (1.65, y + 0.5), (1.75, y + 0.2)], "x",
              -0.1, 0.1, BLACK)                                       # leaf sight
    m.box((0, y + 0.46, 1.66), (0.2, 0.02, 0.02), TAN)
    m.extrude([(0.1, y - 0.15), (0.1, y - 0.3), (-0.9, y - 0.45), (-0.9, y - 0.05)], "x",
              -0.09, 0.09, OLIVE)                                     # shoulder rest
    m.box((0, y - 0.25, -0.92), (0.22, 0.5, 0.06), RUBBER)
    trigger(m, y - 0.38, 0.4, 1.0)
    return Mounts((y, front), 0.2, (y - 0.28, 2.9), (y + 0.2, 0.4, 1.4))


def sniper_rifle(m):
    """HLS-0: a bolt-action sniper rifle with its big scope and a bipod."""
    y, front = 0.6, 3.8
    m.box((0, y, 0.45), (0.2, 0.22, 1.3), BLUED)                          # receiver
    m.tube((0.1, y + 0.05, 0.1), (0.32, y - 0.02, 0.05), 0.025, STEEL, 8)   # bolt handle
    m.sphere((0.34, y - 0.03, 0.05), 0.05, STEEL, 6, 8)
    m.tube((0, y, 1.1), (0, y, front - 0.15), 0.065, BLUED, 12, radius_end=0.05, caps=(False, False))
    m.tube((0, y, front - 0.15), (0, y, front), 0.065, BLACK, 10, caps=(True, False), inner=0.03)
    m.extrude([(1.9, y - 0.1), (1.9, y - 0.2), (0.7, y - 0.32), (0.42, y - 0.32), (0.34, y - 0.88),
               (0.04, y - 0.88), (-0.05, y - 0.3), (-1.3, y - 0.52), (-1.3, y - 0.02),
               (-0.3, y + 0.02), (0.1, y - 0.1)], "x", -0.11, 0.11, TAN)   # thumbhole stock
    m.box((0, y - 0.27, -1.33), (0.23, 0.54, 0.06), RUBBER)
    m.box((0, y - 0.22, -0.65), (0.225, 0.12, 0.3), BLACK)             # cheek rest
    scope(m, y + 0.11, -0.2, 1.3, big=True)
    for side in (-1, 1):                                             # folded bipod
        m.box((side * 0.07, y - 0.2, 1.6), (0.03, 0.03, 0.7), BLACK)
    m.box((0, y - 0.16, 1.85), (0.2, 0.06, 0.08), BLACK)
    trigger(m, y - 0.32, 0.5)
    return Mounts((y, front), 0.065, (y - 0.2, 2.6), None)


@dataclass(frozen=True)
class WeaponKind:
    stem: str
    build: object
    # The accessories the game asks models for: "_lu" scope, "_l" laser,
    # "_s" suppressor, in that order in the file name.
    variants: tuple


WEAPONS = (
    WeaponKind("lock91", pistol, ("_l", "_s")),
    WeaponKind("falcon", revolver, ()),
    WeaponKind("mamba", hand_cannon, ("_lu", "_l")),
    WeaponKind("aze10", machine_pistol, ()),
    WeaponKind("nebula", energy_pistol, ("_l", "_s")),
    WeaponKind("shot21", shotgun, ()),
    WeaponKind("csg5", submachine_gun, ("_l", "_s")),
    WeaponKind("csg16", assault_rifle, ("_lu", "_l", "_s")),
    WeaponKind("theorder", bullpup, ()),
    WeaponKind("hurleur", drum_gun, ()),
    WeaponKind("wpgun", launcher, ("_l",)),
    WeaponKind("hls0", sniper_rifle, ()),
)

# The model the guards' weapon nodes start from before they are dressed
# with their own weapon's: the service pistol.
GUARD_HANDGUN = "lock91"


def variant_names(kind):
    """Every model file stem of a weapon: with no accessory and with each
    combination its variants allow."""
    names = []
    for mask in range(1 << len(kind.variants)):
        names.append(kind.stem + "".join(v for i, v in enumerate(kind.variants) if mask >> i & 1))
    return names


def weapon_mesh(kind, accessories=""):
    m = Mesh()
    mounts = kind.build(m)
    if "_lu" in accessories and mounts.rail:
        y, z0, z1 = mounts.rail
        scope(m, y, z0, z1)
    if accessories.replace("_lu", "").count("_l") and mounts.laser:
        laser(m, *mounts.laser)
    if "_s" in accessories:
        suppressor(m, mounts.muzzle[0], mounts.muzzle[1], mounts.bore)
    return m


# --- the rest of the hero's kit ------------------------------------------------------

def knife():
    """A combat knife: handle in the hand, blade forward, edge down."""
    m = Mesh()
    m.tube((0, 0, -0.05), (0, 0, 0.42), 0.075, RUBBER, 10)                 # handle
    for k in range(5):
        m.torus((0, 0, 0.02 + 0.09 * k), (0, 0, 1), 0.075, 0.015, BLACK, 10, 4)
    m.sphere((0, 0, -0.07), 0.085, STEEL, 6, 10)                          # pommel
    m.box((0, 0, 0.45), (0.08, 0.34, 0.05), STEEL)                        # guard
    m.extrude([(0.47, 0.1), (1.05, 0.1), (1.3, 0.03), (1.12, -0.06), (0.85, -0.12),
               (0.47, -0.1)], "x", -0.018, 0.018, CHROME)                 # blade
    m.box((0, 0.075, 0.75), (0.04, 0.03, 0.5), STEEL)                     # spine
    return m


def grenade():
    """A fragmentation grenade: ribbed body, fuse head, spoon and pin ring."""
    m = Mesh()
    m.sphere((0, 0, 0), 0.62, OLIVE, 10, 16, stretch=(1, 1.25, 1))
    for k in range(4):
        y = -0.5 + 0.33 * k
        r = 0.62 * math.sqrt(max(0.0, 1 - (y / (0.62 * 1.25)) ** 2))
        m.torus((0, y, 0), (0, 1, 0), r, 0.05, OLIVE, 16, 4)
    m.tube((0, 0.7, 0), (0, 0.98, 0), 0.2, STEEL, 12)                       # fuse head
    m.extrude([(-0.08, 0.92), (0.12, 0.98), (0.3, 0.9), (0.32, 0.2), (0.26, 0.2), (0.24, 0.84),
               (0.1, 0.9), (-0.08, 0.86)], "z", -0.09, 0.09, STEEL)       # spoon
    m.torus((-0.28, 0.86, 0), (0, 0, 1), 0.14, 0.022, CHROME, 12, 4)       # pin ring
    return m


def explosive_charge():
    """A plastic charge: a brick strapped to a detonator with a red light."""
    m = Mesh()
    m.box((0, 0, 0), (1.6, 0.5, 1.0), TAN)
    for x in (-0.45, 0.45):
        m.box((x, 0, 0), (0.12, 0.52, 1.02), BLACK)                        # straps
    m.box((0, 0.34, 0), (0.5, 0.18, 0.4), POLYMER)                          # detonator
    m.box((0.12, 0.44, 0.08), (0.08, 0.04, 0.08), RED_LENS)
    m.box((-0.1, 0.44, -0.06), (0.16, 0.02, 0.12), rgba("304a30"))          # display
    for x, colour in ((-0.1, RED_LENS), (0.05, rgba("2050d0"))):
        m.tube((x, 0.3, 0.2), (x * 2.6, 0.26, 0.5), 0.018, colour, 6)       # wires
    return m


def empty_model():
    """The empty weapon's model, which the hero's weapon nodes carry while
    their slot holds nothing: one triangle with no area, so nothing shows
    on his back."""
    m = Mesh()
    m.face([(0, 0, 0), (0, 0, 0), (0, 0, 0)], (0, 0, 1), BLACK)
    return m.b3d_bytes("empty")


def accessory(kind):
    """The accessory pickups: the part alone, centred."""
    m = Mesh()
    if kind == "suppressor":
        suppressor(m, 0, -0.45, 0.06)
    elif kind == "laser":
        laser(m, 0.09, 0)
    else:
        scope(m, -0.2, -0.55, 0.55)
    return m


# --- textures ------------------------------------------------------------------------

TEXTURE_SIZE = 128


def finish_texture(name, base, streaks, grain, wear):
    """A tiling metal or polymer finish, near white so that the parts keep
    their colours: brushed streaks along u, fine grain, pale wear spots."""
    draw = random.Random("finish " + name)
    size = TEXTURE_SIZE
    shade = Image.new("L", (size, size), base)
    if grain:
        noise = tiled_noise(draw, size, size // 2)
        shade = Image.eval(noise, lambda v: base - grain + v * grain // 255)
    if streaks:
        pen = ImageDraw.Draw(shade)
        for _ in range(size):
            y, x = draw.randrange(size), draw.randrange(size)
            length = draw.randrange(size // 4, size)
            value = base - draw.randrange(streaks)
            for dx in (0, -size):      # wrapped, so the texture tiles
                pen.line([(x + dx, y), (x + dx + length, y)], fill=value)
    if wear:
        spots = tiled_noise(draw, size, 8)
        lifted = Image.eval(shade, lambda v: min(255, v + wear))
        shade = Image.composite(lifted, shade, Image.eval(spots, lambda v: 255 if v > 190 else 0)
                                .filter(ImageFilter.GaussianBlur(2)))
    return Image.merge("RGB", (shade, shade, shade))


# name: (base grey, streak depth, grain depth, wear lift)
FINISHES = {
    "lock91": (225, 0, 40, 20),      # matte coated slide
    "falcon": (235, 40, 14, 12),     # polished, brushed
    "mamba": (230, 50, 18, 10),      # brushed stainless
    "aze10": (215, 0, 60, 0),        # stippled polymer
    "rifle": (225, 30, 30, 18),      # the long guns' and the kit's finish
    "csg5": (215, 0, 55, 10),        # stippled polymer
    "hurleur": (220, 20, 50, 25),    # rough cast, worn
    "knife": (240, 60, 10, 0),       # satin blade
}


def generate(context):
    assets = []
    for kind in WEAPONS:
        for stem in variant_names(kind):
            mesh = weapon_mesh(kind, stem[len(kind.stem):])
            assets.append(archive_file(f"models/{stem}.b3d", mesh.b3d_bytes(stem)))
    guard = next(k for k in WEAPONS if k.stem == GUARD_HANDGUN)
    assets.append(archive_file("models/handgun.b3d", weapon_mesh(guard).b3d_bytes("handgun")))
    assets.append(archive_file("models/knife.b3d", knife().b3d_bytes("knife")))
    assets.append(archive_file("models/grenade.b3d", grenade().b3d_bytes("grenade")))
    assets.append(archive_file("models/explosive.b3d", explosive_charge().b3d_bytes("explosive")))
    assets.append(archive_file("models/empty.b3d", empty_model()))
    for part in ("suppressor", "laser", "scope"):
        assets.append(archive_file(f"models/{part}.b3d", accessory(part).b3d_bytes(part)))
    for name, look in FINISHES.items():
        assets.append(archive_file(f"textures/{name}.png", png_bytes(finish_texture(name, *look))))
    return assets


__all__ = ["WEAPONS", "generate", "variant_names", "weapon_mesh"]
