"""Character models: the hero in every outfit and the human characters, as
skinned Blitz3D meshes (models/<name>.b3d) built from data/models/.

The rig is a humanoid of boxes. The game looks up some of its joints by
name and plays fixed frame ranges on it, so both are listed below with
what uses them; the build stops when a model lacks one of the joints or
when a frame the game plays has no pose.

data/models/ holds (names with spaces in double quotes, '#' starts a
comment):

rig.txt, the skeleton, in model units (feet on the ground at y 0, facing
+z, x to the character's right; the game shows models at scale 12):

    rig <name>                          a joint layout (hero, human)
    bone <name> <parent>|- <x> <y> <z>  joint, placed from its parent's joint
    box <bone> <x> <y> <z> <w> <h> <d> <rrggbb>
                                        a box carried by the bone: centre from the
                                        joint, size, colour
    ball <bone> <x> <y> <z> <w> <h> <d> <rrggbb>
                                        a rounded part: the ball that fills such a
                                        box (a head, a belly, a mound of slime)
    axes <rig> <bone> <rx> <ry> <rz>    the joint's own axes in that rig, as a scene
                                        node rotation in degrees (default none)
    level <bone> <bone> ...             unless a pose turns the first bone, it tips
                                        back as far as the others tip forward (feet
                                        stay flat when the knees bend)

poses.txt, named key poses:

    pose <name> [<base> ...]            starts a pose, from earlier poses merged in
                                        order (a later turn of a bone wins, moves add)
    pose <name> mirror <base>           the base with right and left swapped
    turn <bone> <rx> <ry> <rz>          the bone's turn from rest, relative to its
                                        parent, in the body's axes
    move <bone> <x> <y> <z>             the bone's joint shifted, in its parent's axes

anim_<rig>.txt, the frame ranges of a rig, in the game's frame numbers:

    <first> <last> <pose> [<pose> ...]  the poses spread evenly from first to last

characters.txt:

    model <name> <rig>                  models/<name>.b3d
    colour <rrggbb> <rrggbb>            this model's parts of the rig's first colour
                                        take the second (the coat, the trousers...)
    box <bone> <x> <y> <z> <w> <h> <d> <rrggbb>
                                        a part of this model's own (a vest, a mask,
                                        a hat), as a box of rig.txt

The lines after a `model` line shape that model: outfits that share one skin
texture differ by their parts and colours.

The joint axes differ between the two rigs because the game's code was made
for them: the hero's arms turn about x to aim (rotation (a, 0, 180) points
an arm forward at a = 90) and his holsters sit at -z on "Corps", while a
human's hit boxes and blood jets put the front of "Corps" and "Tete" at -z
and his head turns with a rotation (0, 180 + angle, 0)."""

import os
import re
import shlex
from dataclasses import dataclass, field

import b3d
import meshkit
from buildlib import BuildError, archive_file

MODELS_DIR = "models"
RIG_FILE = "rig.txt"
POSES_FILE = "poses.txt"
CHARACTERS_FILE = "characters.txt"
ANIMATION_FPS = 25.0

NAME = re.compile(r"[a-z0-9_]+$")
COLOUR = re.compile(r"[0-9a-fA-F]{6}$")

# Joints the game finds by name (exact case) on the hero's model.
HERO_JOINTS = (
    "Corps",    # carries the holstered weapons and the weapon models at load
    "Bras .R",  # holds the drawn weapon and the knife; turns to aim
    "Bras .L",  # steadies a long gun while aiming
    "Tete",     # follows the camera's pitch while aiming
)

# Joints the game finds by name on a human character's model.
HUMAN_JOINTS = (
    "Tete",      # head and throat hit boxes, head turn, blood, the blue cloud
    "Corps",     # armour, vest and back hit boxes, blood, the green cloud
    "Bras .L",   # left arm hit box, blood
    "Bras .R",   # right arm hit box, the carried weapon, blood, cut-scene props
    "Jambe .L",  # left leg hit box, blood
    "Jambe .R",  # right leg hit box, blood
)

# Kinds of range: "still" shows one frame; "once" plays through and stops;
# "cycle" loops and must join up; "repeat" loops without having to join
# (recoil, cowering).
STILL, ONCE, CYCLE, REPEAT = "still", "once", "cycle", "repeat"

# Frame ranges the game plays on the hero's model (first, last, kind, use).
HERO_RANGES = (
    (1, 7, CYCLE, "standing with nothing in hand, also while aiming; a new hero's loop"),
    (10, 28, CYCLE, "walking with nothing in hand, or strafing with it while aiming"),
    (30, 48, CYCLE, "running with nothing in hand"),
    (39, 48, ONCE, "landing of a running jump, running on"),
    (50, 50, STILL, "standing with a long gun"),
    (51, 68, CYCLE, "walking with a long gun"),
    (70, 73, ONCE, "take-off of a standing or walking jump"),
    (73, 77, ONCE, "flight of a standing or walking jump"),
    (78, 78, STILL, "falling"),
    (79, 82, ONCE, "landing after a fall"),
    (79, 84, ONCE, "landing of a standing or walking jump"),
    (90, 95, ONCE, "take-off of a running jump"),
    (95, 101, ONCE, "flight of a running jump"),
    (110, 118, ONCE, "putting a carried body down; kneeling to plant an explosive charge"),
    (118, 118, STILL, "crouching, also while aiming with nothing in hand"),
    (120, 138, CYCLE, "strafing while aiming a handgun"),
    (140, 140, STILL, "lying down with a handgun or nothing in hand"),
    (140, 158, CYCLE, "crawling with a handgun or nothing in hand"),
    (160, 160, STILL, "back to a wall without a long gun"),
    (163, 180, CYCLE, "walking with a handgun"),
    (182, 182, STILL, "standing with a handgun"),
    (184, 202, CYCLE, "running with a handgun"),
    (204, 204, STILL, "back to a wall with a long gun"),
    (210, 211, REPEAT, "automatic pistol recoil, standing"),
    (210, 213, ONCE, "handgun recoil, standing"),
    (213, 213, STILL, "aiming a handgun, standing"),
    (220, 238, ONCE, "reloading, standing"),
    (240, 240, STILL, "aiming a long gun, standing; planting a charge on a wall"),
    (240, 258, CYCLE, "strafing while aiming a long gun"),
    (280, 288, REPEAT, "shotgun and long gun recoil, standing"),
    (290, 308, CYCLE, "running with a long gun"),
    (311, 328, CYCLE, "sneaking with a handgun or nothing in hand"),
    (331, 348, CYCLE, "sneaking with a long gun"),
    (350, 368, ONCE, "dying"),
    (370, 377, ONCE, "lifting a body onto the shoulder"),
    (380, 380, STILL, "standing with a body on the shoulder"),
    (380, 398, CYCLE, "walking with a body on the shoulder"),
    (400, 424, ONCE, "knife takedown from the front"),
    (439, 442, REPEAT, "shotgun and long gun recoil, crouched"),
    (442, 442, STILL, "aiming a long gun, crouched"),
    (444, 447, REPEAT, "shotgun and long gun recoil, lying down"),
    (447, 447, STILL, "aiming a long gun, lying down"),
    (449, 452, REPEAT, "handgun recoil, crouched"),
    (452, 452, STILL, "aiming a handgun, crouched"),
    (454, 457, REPEAT, "handgun recoil, lying down"),
    (457, 457, STILL, "aiming a handgun, lying down"),
    (459, 459, STILL, "aiming a handgun over a hostage"),
    (459, 462, REPEAT, "handgun recoil over a hostage"),
    (480, 492, ONCE, "knife takedown from behind, at the throat"),
    (498, 508, ONCE, "takedown from behind, at the neck"),
    (510, 517, ONCE, "knock-out punch"),
    (520, 528, ONCE, "grabbing a hostage"),
    (530, 530, STILL, "holding a hostage"),
    (530, 548, CYCLE, "walking with a hostage"),
    (550, 563, ONCE, "knifing a hostage"),
    (570, 581, ONCE, "knocking a hostage out"),
    (583, 598, ONCE, "knocking a hostage out against a wall"),
    (600, 624, ONCE, "knifing a hostage against a wall"),
    (626, 644, CYCLE, "walking with a hostage while aiming"),
    (646, 656, ONCE, "knock-out with a blow to the neck"),
    (660, 678, ONCE, "reloading while walking"),
    (680, 687, ONCE, "throwing a grenade"),
    (692, 712, ONCE, "seizing with both hands, the pull at 701: shaking a tree, catching an iargn"),
    (721, 735, ONCE, "takedown of a guard on the ground, from the front"),
    (738, 772, ONCE, "knife takedown of a guard on the ground, from behind"),
    (775, 789, ONCE, "knock-out of a guard on the ground"),
    (792, 811, ONCE, "reloading, crouched"),
    (814, 833, ONCE, "reloading, lying down"),
    (836, 836, STILL, "lying down with a long gun"),
    (836, 854, CYCLE, "crawling with a long gun"),
    (860, 912, ONCE, "two punches, then the knife (the takedown's 426-478 on the human)"),
)

# Frame ranges the game plays on a human character's model.
HUMAN_RANGES = (
    (1, 8, CYCLE, "standing with a handgun or unarmed; a loaded human's loop"),
    (10, 28, CYCLE, "walking with a handgun"),
    (30, 38, ONCE, "staggering back when hit"),
    (40, 48, ONCE, "falling dead, or knocked out"),
    (48, 48, STILL, "a body put down"),
    (50, 50, STILL, "standing hurt"),
    (50, 68, CYCLE, "walking hurt"),
    (51, 68, REPEAT, "searching, hurt"),
    (80, 98, CYCLE, "searching with a handgun"),
    (101, 118, CYCLE, "searching with a long gun"),
    (120, 138, CYCLE, "running with a long gun"),
    (160, 178, CYCLE, "running with a handgun"),
    (180, 198, CYCLE, "running away scared"),
    (214, 215, REPEAT, "cowering"),
    (227, 227, STILL, "Lyria looking at the hero in the base's cut-scene"),
    (235, 235, STILL, "the companion cowering while the hero aims"),
    (241, 241, STILL, "firing crouched"),
    (245, 245, STILL, "Arc on his guard at the start of the village fight"),
    (247, 247, STILL, "Lyria standing and talking in the base's cut-scene"),
    (250, 250, STILL, "aiming a handgun"),
    (250, 268, CYCLE, "moving while aiming a handgun"),
    (270, 270, STILL, "aiming a handgun, hurt"),
    (270, 288, CYCLE, "moving while aiming a handgun, hurt"),
    (290, 290, STILL, "standing with a long gun"),
    (290, 308, CYCLE, "walking with a long gun"),
    (310, 310, STILL, "aiming a long gun"),
    (310, 328, CYCLE, "moving while aiming a long gun"),
    (330, 337, ONCE, "surprised"),
    (330, 346, ONCE, "surprised, then looking around"),
    (337, 346, ONCE, "looking around"),
    (370, 377, ONCE, "a body lifted onto the hero's shoulder"),
    (380, 380, STILL, "a body on the shoulder of a standing hero"),
    (380, 398, CYCLE, "a body on the shoulder of a walking hero"),
    (400, 424, ONCE, "knifed from the front"),
    (426, 478, ONCE, "punched twice, then knifed"),
    (480, 492, ONCE, "throat cut from behind"),
    (498, 516, ONCE, "neck broken from behind"),
    (520, 528, ONCE, "grabbed as a hostage"),
    (530, 530, STILL, "held as a hostage"),
    (530, 548, CYCLE, "held as a hostage by a walking hero"),
    (550, 563, ONCE, "a hostage knifed"),
    (570, 581, ONCE, "a hostage knocked out"),
    (583, 598, ONCE, "a hostage knocked out against a wall"),
    (600, 624, ONCE, "a hostage knifed against a wall"),
    (626, 626, STILL, "held as a hostage while the hero aims"),
    (626, 644, CYCLE, "held as a hostage while the hero aims and walks"),
    (646, 684, ONCE, "knocked out by a blow to the neck"),
    (686, 697, ONCE, "killed by a shot in the back"),
    (699, 710, ONCE, "killed by a shot in the throat"),
    (712, 738, ONCE, "thrown by an explosion"),
    (745, 757, ONCE, "dodging with a side step"),
    (761, 778, ONCE, "dodging with a step back"),
    (870, 870, STILL, "Lyria watching through binoculars in the forest"),
    (870, 883, ONCE, "Lyria lowering her binoculars"),
    (901, 901, STILL, "standing on a wounded leg with a handgun"),
    (901, 919, CYCLE, "limping with a handgun"),
    (922, 922, STILL, "standing on a wounded leg with a long gun"),
    (922, 940, CYCLE, "limping with a long gun"),
    (943, 943, STILL, "standing with a wounded left arm"),
    (943, 961, CYCLE, "walking with a wounded left arm"),
    (964, 964, STILL, "standing with a wounded right arm"),
    (964, 982, CYCLE, "walking with a wounded right arm"),
    (985, 985, STILL, "standing on a wounded leg with a wounded left arm"),
    (985, 1003, CYCLE, "limping with a wounded left arm"),
    (1006, 1006, STILL, "standing on a wounded leg with a wounded right arm"),
    (1006, 1024, CYCLE, "limping with a wounded right arm"),
    (1027, 1045, CYCLE, "running with a wounded left arm"),
    (1048, 1066, CYCLE, "running with a wounded right arm"),
    (1069, 1087, CYCLE, "crawling on both legs wounded"),
    (1090, 1101, ONCE, "dying on both legs wounded"),
    (1101, 1101, STILL, "lying on both legs wounded, unarmed"),
    (1104, 1116, ONCE, "killed by a head shot from the front"),
    (1119, 1134, ONCE, "thrown back by a shotgun"),
    (1136, 1136, STILL, "firing a long gun from the ground"),
    (1138, 1138, STILL, "firing a handgun from the ground"),
    (1141, 1152, ONCE, "rolling onto the back with a long gun"),
    (1155, 1166, ONCE, "rolling onto the back with a handgun"),
    (1169, 1174, ONCE, "dying on the back"),
    (1177, 1208, ONCE, "knifed on the ground from behind"),
    (1211, 1227, ONCE, "knocked out on the ground"),
    (1230, 1242, ONCE, "killed on the ground from the front"),
)

RIG_NEEDS = {"hero": (HERO_JOINTS, HERO_RANGES), "human": (HUMAN_JOINTS, HUMAN_RANGES)}


def highest_frame(ranges):
    return max(last for _, last, _, _ in ranges)


# --- description ---------------------------------------------------------------

@dataclass
class Box:
    centre: tuple
    size: tuple
    colour: tuple
    round: bool = False


@dataclass
class Bone:
    name: str
    parent: str          # None: the model's root node
    offset: tuple        # joint from the parent's joint, model axes at rest
    boxes: list = field(default_factory=list)


@dataclass
class Pose:
    name: str
    turns: dict = field(default_factory=dict)   # bone -> (rx, ry, rz)
    moves: dict = field(default_factory=dict)   # bone -> (x, y, z)


@dataclass
class Look:
    """What sets one model apart from the others of its rig."""
    colours: dict = field(default_factory=dict)  # rig colour -> the model's
    boxes: list = field(default_factory=list)    # (bone, Box)


@dataclass
class Description:
    bones: dict          # name -> Bone, in file order
    rigs: dict           # rig -> {bone: (rx, ry, rz)}
    levels: dict         # bone -> the bones whose tilt it undoes
    poses: dict          # name -> Pose
    timelines: dict      # rig -> Timeline
    models: list         # (name, rig)
    looks: dict = field(default_factory=dict)   # model name -> Look


def _lines(path):
    """(line number, words) of a description file."""
    try:
        with open(path, encoding="utf-8") as handle:
            text = handle.read()
    except OSError as error:
        raise BuildError(f"cannot read {path}: {error.strerror}") from None
    for number, raw in enumerate(text.splitlines(), start=1):
        try:
            words = shlex.split(raw, comments=True)
        except ValueError as error:
            raise BuildError(f"{path}:{number}: {error}") from None
        if words:
            yield number, words


def _numbers(words, count, where):
    if len(words) != count:
        raise BuildError(f"{where}: expected {count} numbers, got {len(words)}")
    try:
        return tuple(float(word) for word in words)
    except ValueError:
        raise BuildError(f"{where}: not a number in {' '.join(words)!r}") from None


def _colour(word, where):
    if not COLOUR.match(word):
        raise BuildError(f"{where}: colour {word!r} is not rrggbb")
    return tuple(int(word[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (1.0,)


def _box(args, bones, where, round_=False):
    """The bone and Box of a 'box' (or 'ball') line's words."""
    if args[0] not in bones:
        raise BuildError(f"{where}: unknown bone {args[0]!r}")
    centre_size = _numbers(args[1:7], 6, where)
    if min(centre_size[3:]) <= 0:
        raise BuildError(f"{where}: a box needs a positive size")
    return args[0], Box(centre_size[:3], centre_size[3:], _colour(args[7], where), round_)


def read_rig(path):
    bones, rigs, levels = {}, {}, {}
    for number, words in _lines(path):
        where = f"{path}:{number}"
        kind, args = words[0], words[1:]
        if kind == "rig" and len(args) == 1:
            rigs.setdefault(args[0], {})
        elif kind == "bone" and len(args) == 5:
            name, parent = args[0], args[1]
            if name in bones:
                raise BuildError(f"{where}: bone {name!r} defined twice")
            if parent != "-" and parent not in bones:
                raise BuildError(f"{where}: parent {parent!r} is not an earlier bone")
            bones[name] = Bone(name, None if parent == "-" else parent,
                               _numbers(args[2:], 3, where))
        elif kind in ("box", "ball") and len(args) == 8:
            bone, box = _box(args, bones, where, kind == "ball")
            bones[bone].boxes.append(box)
        elif kind == "axes" and len(args) == 5:
            if args[0] not in rigs:
                raise BuildError(f"{where}: rig {args[0]!r} is not declared")
            if args[1] not in bones:
                raise BuildError(f"{where}: unknown bone {args[1]!r}")
            rigs[args[0]][args[1]] = _numbers(args[2:], 3, where)
        elif kind == "level" and len(args) >= 2:
            unknown = [b for b in args if b not in bones]
            if unknown:
                raise BuildError(f"{where}: unknown bone {unknown[0]!r}")
            levels[args[0]] = tuple(args[1:])
        else:
            raise BuildError(f"{where}: cannot read {' '.join(words)!r}")
    if not bones:
        raise BuildError(f"{path}: no bones")
    return bones, rigs, levels


def mirrored_name(name):
    if name.endswith(".R"):
        return name[:-2] + ".L"
    if name.endswith(".L"):
        return name[:-2] + ".R"
    return name


def mirror(pose, name):
    """Right and left swapped: a turn (x, y, z) becomes (x, -y, -z) on the
    other side, a move (x, y, z) becomes (-x, y, z)."""
    return Pose(name,
                {mirrored_name(b): (x, -y, -z) for b, (x, y, z) in pose.turns.items()},
                {mirrored_name(b): (-x, y, z) for b, (x, y, z) in pose.moves.items()})


def read_poses(path, bones):
    poses = {}
    current = None
    for number, words in _lines(path):
        where = f"{path}:{number}"
        kind, args = words[0], words[1:]
        if kind == "pose" and args:
            name = args[0]
            if name in poses:
                raise BuildError(f"{where}: pose {name!r} defined twice")
            bases = args[1:]
            if len(bases) == 2 and bases[0] == "mirror":
                if bases[1] not in poses:
                    raise BuildError(f"{where}: unknown pose {bases[1]!r}")
                current = mirror(poses[bases[1]], name)
                strays = [b for b in list(current.turns) + list(current.moves) if b not in bones]
                if strays:
                    raise BuildError(f"{where}: the mirror of {bases[1]!r} turns {strays[0]!r}, "
                                     "which is not a bone")
            else:
                current = Pose(name)
                for base in bases:
                    if base not in poses:
                        raise BuildError(f"{where}: unknown pose {base!r}")
                    current.turns.update(poses[base].turns)
                    for bone, move in poses[base].moves.items():
                        current.moves[bone] = b3d.add(current.moves.get(bone, (0, 0, 0)), move)
            poses[name] = current
        elif kind in ("turn", "move") and len(args) == 4:
            if current is None:
                raise BuildError(f"{where}: {kind} outside a pose")
            if args[0] not in bones:
                raise BuildError(f"{where}: unknown bone {args[0]!r}")
            values = _numbers(args[1:], 3, where)
            (current.turns if kind == "turn" else current.moves)[args[0]] = values
        else:
            raise BuildError(f"{where}: cannot read {' '.join(words)!r}")
    return poses


@dataclass
class Timeline:
    keys: dict           # frame -> (pose name, line number)
    spans: list          # (first, last) of every range described


def read_timeline(path, poses):
    """The key frames and ranges of one rig."""
    timeline = Timeline({}, [])
    for number, words in _lines(path):
        where = f"{path}:{number}"
        if len(words) < 3:
            raise BuildError(f"{where}: expected '<first> <last> <pose> ...'")
        try:
            first, last = int(words[0]), int(words[1])
        except ValueError:
            raise BuildError(f"{where}: frames must be whole numbers") from None
        names = words[2:]
        if first < 0 or last < first:
            raise BuildError(f"{where}: bad frame range {first}-{last}")
        if first == last and len(names) != 1:
            raise BuildError(f"{where}: a single frame takes one pose")
        for name in names:
            if name not in poses:
                raise BuildError(f"{where}: unknown pose {name!r}")
        if len(names) == 1:
            names = names * 2
        steps = len(names) - 1
        for index, name in enumerate(names):
            frame = first + int((last - first) * index / steps + 0.5)
            known = timeline.keys.get(frame)
            if known and known[0] != name:
                raise BuildError(f"{where}: frame {frame} is already {known[0]!r} "
                                 f"(line {known[1]})")
            timeline.keys[frame] = (name, number)
        timeline.spans.append((first, last))
    if not timeline.keys:
        raise BuildError(f"{path}: no frames")
    return timeline


def read_description(data_dir):
    folder = os.path.join(data_dir, MODELS_DIR)
    bones, rigs, levels = read_rig(os.path.join(folder, RIG_FILE))
    poses = read_poses(os.path.join(folder, POSES_FILE), bones)
    timelines = {rig: read_timeline(os.path.join(folder, f"anim_{rig}.txt"), poses)
                 for rig in rigs}
    models, looks = read_characters(os.path.join(folder, CHARACTERS_FILE), bones, rigs)
    return Description(bones, rigs, levels, poses, timelines, models, looks)


def read_characters(path, bones, rigs):
    """The models, and the look each one's lines give it."""
    models, looks = [], {}
    rig_colours = {box.colour for bone in bones.values() for box in bone.boxes}
    for number, words in _lines(path):
        where = f"{path}:{number}"
        kind, args = words[0], words[1:]
        if kind == "model" and len(args) == 2:
            name, rig = args
            if not NAME.match(name):
                raise BuildError(f"{where}: model name {name!r} must be lower-case letters, "
                                 "digits and '_'")
            if rig not in rigs:
                raise BuildError(f"{where}: rig {rig!r} is not declared in {RIG_FILE}")
            if name in looks:
                raise BuildError(f"{where}: model {name!r} listed twice")
            models.append((name, rig))
            looks[name] = Look()
        elif kind in ("colour", "box") and not models:
            raise BuildError(f"{where}: {kind} before the first model")
        elif kind == "colour" and len(args) == 2:
            old = _colour(args[0], where)
            if old not in rig_colours:
                raise BuildError(f"{where}: no part of the rig has the colour {args[0]}")
            looks[models[-1][0]].colours[old] = _colour(args[1], where)
        elif kind == "box" and len(args) == 8:
            looks[models[-1][0]].boxes.append(_box(args, bones, where))
        else:
            raise BuildError(f"{where}: expected 'model <name> <rig>', 'colour <rrggbb> "
                             "<rrggbb>' or 'box <bone> <x> <y> <z> <w> <h> <d> <rrggbb>'")
    return models, looks


# --- checks against what the game plays ----------------------------------------------

def check_rig(description, rig, needs=None):
    """Every joint the game looks up exists, every frame it plays lies in a
    described range, stills fall on a key, cycles join up. `needs` is the
    (joints, ranges) of the rig, the hero's or a human's by default."""
    joints, ranges = needs or RIG_NEEDS.get(rig, ((), ()))
    missing = [j for j in joints if j not in description.bones]
    if missing:
        raise BuildError(f"rig {rig!r} lacks the joints {', '.join(map(repr, missing))}")
    timeline = description.timelines[rig]
    keys = timeline.keys
    problems = []
    for first, last, kind, use in ranges:
        gaps = [f for f in range(first, last + 1)
                if not any(a <= f <= b for a, b in timeline.spans)]
        if gaps:
            problems.append(f"{first}-{last} ({use}): no pose for frames {gaps[0]}-{gaps[-1]}")
        elif kind == STILL and first not in keys:
            problems.append(f"{first} ({use}): a still must be a key frame")
        elif kind == CYCLE:
            ends = [keys.get(first), keys.get(last)]
            if None in ends or not same_pose(description.poses[ends[0][0]],
                                             description.poses[ends[1][0]]):
                problems.append(f"{first}-{last} ({use}): a cycle must start and end on "
                                "the same pose")
    if problems:
        raise BuildError(f"anim_{rig}.txt: " + "; ".join(problems))


def same_pose(a, b):
    def close(x, y):
        bones = set(x) | set(y)
        return all(max(abs(p - q) for p, q in zip(x.get(n, (0, 0, 0)), y.get(n, (0, 0, 0))))
                   < 1e-6 for n in bones)
    return close(a.turns, b.turns) and close(a.moves, b.moves)


# --- the model -------------------------------------------------------------------

# The six faces of a box: outward normal and the four corners in the order
# that winds both triangles outward, as the engine's loader shows them.
FACES = (
    ((1, 0, 0), ((1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1))),
    ((-1, 0, 0), ((-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1))),
    ((0, 1, 0), ((-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1))),
    ((0, -1, 0), ((-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1))),
    ((0, 0, 1), ((1, -1, 1), (1, 1, 1), (-1, 1, 1), (-1, -1, 1))),
    ((0, 0, -1), ((-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1))),
)
FACE_UVS = ((0, 1), (0, 0), (1, 0), (1, 1))


def children_of(bones, parent):
    return [b for b in bones.values() if b.parent == parent]


def rest_positions(bones):
    """Each joint's place in the model at rest."""
    places = {}
    for bone in bones.values():   # parents come first in the file
        base = places[bone.parent] if bone.parent else (0.0, 0.0, 0.0)
        places[bone.name] = b3d.add(base, bone.offset)
    return places


def dressed(bones, look):
    """Each bone's boxes in a model's look: the rig's, recoloured, then the
    model's own."""
    boxes = {name: [Box(b.centre, b.size, look.colours.get(b.colour, b.colour), b.round)
                    for b in bone.boxes] for name, bone in bones.items()}
    for name, box in look.boxes:
        boxes[name].append(box)
    return boxes


# A ball's rings from pole to pole and its segments around.
BALL_RINGS, BALL_SEGMENTS = 8, 12


def ball_mesh(centre, size, colour, vertices, triangles):
    """The ball filling a box (meshkit's sphere), appended to the mesh; the
    ids of its vertices. Only the vertices its triangles use are kept: the
    engine's loader wants every weighted vertex in a triangle."""
    ball = meshkit.Mesh()
    ball.sphere(centre, 0.5, colour, BALL_RINGS, BALL_SEGMENTS, stretch=size)
    used = sorted({i for triangle in ball.triangles for i in triangle})
    index = {}
    for i in used:
        index[i] = len(vertices)
        vertices.append(ball.vertices[i])
    triangles += [tuple(index[i] for i in triangle) for triangle in ball.triangles]
    return [index[i] for i in used]


def build_mesh(bones, places, boxes):
    """Vertices (position, normal, colour, uv), triangles, and the vertex
    ids of each bone, from the boxes each bone carries."""
    vertices, triangles, owned = [], [], {}
    for bone in bones.values():
        ids = []
        for box in boxes[bone.name]:
            centre = b3d.add(places[bone.name], box.centre)
            if box.round:
                ids += ball_mesh(centre, box.size, box.colour, vertices, triangles)
                continue
            for normal, corners in FACES:
                base = len(vertices)
                for corner, uv in zip(corners, FACE_UVS):
                    position = tuple(c + s * h / 2 for c, s, h in zip(centre, corner, box.size))
                    vertices.append((position, normal, box.colour, uv))
                triangles += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
                ids += range(base, base + 4)
        owned[bone.name] = ids
    return vertices, triangles, owned


def pose_turn(bone, pose, levels):
    if bone.name in pose.turns or bone.name not in levels:
        return pose.turns.get(bone.name, (0, 0, 0))
    return (-sum(pose.turns.get(other, (0, 0, 0))[0] for other in levels[bone.name]), 0, 0)


def local_transform(bone, axes, pose=None, levels=None):
    """The bone's place and rotation relative to its parent joint, at rest
    or in a pose: a pose's turn is given in the body's axes, so it is seen
    from the parent's own axes."""
    parent_axes = b3d.euler(*axes.get(bone.parent, (0, 0, 0))) if bone.parent else b3d.IDENTITY
    own_axes = b3d.euler(*axes.get(bone.name, (0, 0, 0)))
    turn = b3d.IDENTITY
    offset = bone.offset
    if pose is not None:
        turn = b3d.euler(*pose_turn(bone, pose, levels or {}))
        offset = b3d.add(offset, pose.moves.get(bone.name, (0, 0, 0)))
    back = b3d.transpose(parent_axes)
    return b3d.apply(back, offset), unmirrored(b3d.mul(back, b3d.mul(turn, own_axes)))


# The engine reads a joint's scale off its matrix, and takes a half turn
# about one axis (a diagonal matrix with two -1) for a mirror: the joint's
# scene node then gets a scale of -1 on two axes and no turn, so whatever
# the game hangs on it lands on the wrong side. A hundredth of a degree more
# keeps such a turn a turn.
HALF_TURN_NUDGE = b3d.euler(0.01, 0, 0)


def unmirrored(m):
    off_diagonal = max(abs(m[i][j]) for i in range(3) for j in range(3) if i != j)
    if off_diagonal < 1e-5 and min(m[i][i] for i in range(3)) < 0:
        return b3d.mul(m, HALF_TURN_NUDGE)
    return m


def bone_keys(bone, axes, poses, levels, timeline):
    """(file frame, position, file rotation) for every key, with one spare
    key after the last frame, since the engine's node never reaches a
    mesh's final key; runs of equal keys keep only their ends."""
    frames = sorted(timeline.keys)
    frames.append(frames[-1] + 1)
    values = []
    previous = None
    for frame in frames:
        name = timeline.keys[frame][0] if frame in timeline.keys else timeline.keys[frames[-2]][0]
        position, rotation = local_transform(bone, axes, poses[name], levels)
        q = b3d.file_quaternion(rotation)
        if previous is not None and sum(a * b for a, b in zip(q, previous)) < 0:
            q = tuple(-c for c in q)   # keep neighbours on one side so blends go the short way
        previous = q
        values.append((frame + 1, tuple(round(c, 6) for c in position),
                       tuple(round(c, 6) for c in q)))
    kept = [v for i, v in enumerate(values)
            if i in (0, len(values) - 1)
            or v[1:] != values[i - 1][1:] or v[1:] != values[i + 1][1:]]
    return kept


def rig_keys(rig, description):
    """Each joint's keys in a rig, the same for every model of it."""
    axes = description.rigs[rig]
    return {bone.name: b3d.keys(bone_keys(bone, axes, description.poses, description.levels,
                                          description.timelines[rig]))
            for bone in description.bones.values()}


def rig_bytes(rig, description, keys, look):
    """Everything under a model's root node: the mesh of the model's look
    and the joints with the rig's keys."""
    bones = description.bones
    axes = description.rigs[rig]
    timeline = description.timelines[rig]
    places = rest_positions(bones)
    vertices, triangles, owned = build_mesh(bones, places, dressed(bones, look))

    def joint(bone):
        position, rotation = local_transform(bone, axes)
        body = b3d.bone(owned[bone.name]) + keys[bone.name]
        for child in children_of(bones, bone.name):
            body += joint(child)
        return b3d.node(bone.name, position, b3d.file_quaternion(rotation), body)

    # Vertex colours light the body parts; the game puts the skin texture
    # on every material itself.
    body = b3d.mesh(0, vertices, triangles) + b3d.anim(max(timeline.keys) + 2, ANIMATION_FPS)
    for bone in children_of(bones, None):
        body += joint(bone)
    return body


def model_bytes(name, body):
    return b3d.file(b3d.brush(name, 2) + b3d.node(name, (0, 0, 0), (1, 0, 0, 0), body))


def generate(context):
    description = read_description(context.data_dir)
    for rig in description.rigs:
        check_rig(description, rig)
    keys = {rig: rig_keys(rig, description) for rig in {r for _, r in description.models}}
    return [archive_file(f"{MODELS_DIR}/{name}.b3d",
                         model_bytes(name, rig_bytes(rig, description, keys[rig],
                                                     description.looks[name])))
            for name, rig in description.models]


__all__ = ["HERO_JOINTS", "HERO_RANGES", "HUMAN_JOINTS", "HUMAN_RANGES", "generate",
           "highest_frame", "read_description"]
