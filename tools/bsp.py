"""Quake 3 BSP files (IBSP version 46): a writer for the level generator and
a reader that checks a file the way the game's own loader must before the
engine follows any of its offsets (the engine's loader checks none of them).

The engine uses only the entities, shaders, models, vertexes, meshverts,
effects, faces and lightmaps lumps; the others are written empty."""

import struct
from dataclasses import dataclass, field
from typing import List, Tuple

MAGIC = b"IBSP"
VERSION = 46

(ENTITIES, SHADERS, PLANES, NODES, LEAFS, LEAFFACES, LEAFBRUSHES, MODELS, BRUSHES,
 BRUSHSIDES, VERTEXES, MESHVERTS, EFFECTS, FACES, LIGHTMAPS, LIGHTGRID, VISDATA) = range(17)
LUMP_COUNT = 17
# The engine reads an 18th directory entry (used only by another variant of
# the format), so the header it reads is 152 bytes and the first lump
# starts after that.
HEADER_SIZE = 8 + 8 * LUMP_COUNT
READ_HEADER_SIZE = HEADER_SIZE + 8

LIGHTMAP_SIZE = 128
LIGHTMAP_BYTES = LIGHTMAP_SIZE * LIGHTMAP_SIZE * 3

SHADER = struct.Struct("<64sii")
MODEL = struct.Struct("<6f4i")
VERTEX = struct.Struct("<3f2f2f3f4B")
MESHVERT = struct.Struct("<i")
EFFECT = struct.Struct("<64sii")
FACE = struct.Struct("<12i12f2i")

# Record size of every lump; entities are text, visdata a header and bits.
RECORD_SIZES = {
    SHADERS: 72, PLANES: 16, NODES: 36, LEAFS: 48, LEAFFACES: 4, LEAFBRUSHES: 4,
    MODELS: 40, BRUSHES: 12, BRUSHSIDES: 8, VERTEXES: 44, MESHVERTS: 4, EFFECTS: 72,
    FACES: 104, LIGHTMAPS: LIGHTMAP_BYTES, LIGHTGRID: 8,
}

# The shader name field holds 63 characters and a NUL.
MAX_SHADER_NAME = 63
# ioquake3's limit on the entity text.
MAX_ENTITY_TEXT = 0x40000

FACE_POLYGON, FACE_PATCH, FACE_MESH, FACE_BILLBOARD = 1, 2, 3, 4

CONTENTS_SOLID = 1


@dataclass(frozen=True)
class Vertex:
    position: Tuple[float, float, float]
    st: Tuple[float, float]
    lightmap_uv: Tuple[float, float]
    normal: Tuple[float, float, float]
    colour: Tuple[int, int, int, int] = (255, 255, 255, 255)


@dataclass(frozen=True)
class Polygon:
    """One type-1 face: its own vertices and triangles (indices into them).

    lightmap_rect is (x, y, width, height) in the lightmap, and lightmap_origin
    with lightmap_vecs the world position of its first luxel and the world
    step per luxel; the engine ignores these, other tools read them."""
    texture: int
    lightmap: int
    vertices: Tuple[Vertex, ...]
    indices: Tuple[int, ...]
    normal: Tuple[float, float, float]
    lightmap_rect: Tuple[int, int, int, int] = (0, 0, 0, 0)
    lightmap_origin: Tuple[float, float, float] = (0.0, 0.0, 0.0)
    lightmap_vecs: Tuple[Tuple[float, float, float], Tuple[float, float, float]] = (
        (0.0, 0.0, 0.0), (0.0, 0.0, 0.0))


def entity_text(entities):
    """The entities lump from a list of key/value lists: braces on lines of
    their own and one pair per line, as the engine's parser needs."""
    lines = []
    for pairs in entities:
        lines.append("{")
        for key, value in pairs:
            if '"' in key + value or "\n" in key + value:
                raise ValueError(f"entity key or value {key!r} {value!r} cannot be quoted")
            lines.append(f'"{key}" "{value}"')
        lines.append("}")
    return ("\n".join(lines) + "\n").encode("ascii") + b"\0"


def _bounds(polygons):
    points = [v.position for p in polygons for v in p.vertices]
    if not points:
        return (0.0, 0.0, 0.0), (0.0, 0.0, 0.0)
    return (tuple(min(p[i] for p in points) for i in range(3)),
            tuple(max(p[i] for p in points) for i in range(3)))


def _align(size):
    return (size + 3) & ~3


def pack(lumps):
    """A whole file from a {lump number: bytes} map (missing lumps empty).
    Lumps follow the header in directory order, each 4-byte aligned."""
    offset = READ_HEADER_SIZE
    directory = []
    body = b""
    for number in range(LUMP_COUNT):
        data = lumps.get(number, b"")
        directory.append((offset, len(data)))
        padded = data + b"\0" * (_align(len(data)) - len(data))
        body += padded
        offset += len(padded)
    header = MAGIC + struct.pack("<i", VERSION)
    header += b"".join(struct.pack("<ii", o, n) for o, n in directory)
    header += struct.pack("<ii", 0, 0)
    return header + body


def world(entities, shaders, polygons, lightmaps):
    """A level whose world model holds every polygon.

    shaders: names (no extension); polygons: Polygon records; lightmaps:
    128x128 RGB pages as bytes, rows top to bottom."""
    shader_lump = b""
    for name in shaders:
        encoded = name.encode("ascii")
        if len(encoded) > MAX_SHADER_NAME:
            raise ValueError(f"shader name {name!r} is longer than {MAX_SHADER_NAME} characters")
        shader_lump += SHADER.pack(encoded, 0, CONTENTS_SOLID)
    vertex_lump, meshvert_lump, face_lump = [], [], []
    first_vertex = first_meshvert = 0
    for polygon in polygons:
        if any(not 0 <= i < len(polygon.vertices) for i in polygon.indices):
            raise ValueError("polygon index outside its vertices")
        for v in polygon.vertices:
            vertex_lump.append(VERTEX.pack(*v.position, *v.st, *v.lightmap_uv, *v.normal,
                                           *v.colour))
        meshvert_lump.extend(MESHVERT.pack(i) for i in polygon.indices)
        x, y, w, h = polygon.lightmap_rect
        face_lump.append(FACE.pack(
            polygon.texture, -1, FACE_POLYGON, first_vertex, len(polygon.vertices),
            first_meshvert, len(polygon.indices), polygon.lightmap, x, y, w, h,
            *polygon.lightmap_origin, *polygon.lightmap_vecs[0], *polygon.lightmap_vecs[1],
            *polygon.normal, 0, 0))
        first_vertex += len(polygon.vertices)
        first_meshvert += len(polygon.indices)
    for page in lightmaps:
        if len(page) != LIGHTMAP_BYTES:
            raise ValueError(f"a lightmap is {LIGHTMAP_BYTES} bytes, not {len(page)}")
    mins, maxs = _bounds(polygons)
    model = MODEL.pack(*mins, *maxs, 0, len(polygons), 0, 0)
    return pack({
        ENTITIES: entity_text(entities),
        SHADERS: shader_lump,
        MODELS: model,
        VERTEXES: b"".join(vertex_lump),
        MESHVERTS: b"".join(meshvert_lump),
        FACES: b"".join(face_lump),
        LIGHTMAPS: b"".join(lightmaps),
    })


# --- reading ---------------------------------------------------------------

@dataclass
class Face:
    texture: int
    fog: int
    type: int
    first_vertex: int
    num_vertices: int
    first_meshvert: int
    num_meshverts: int
    lightmap: int
    lightmap_rect: Tuple[int, int, int, int]
    normal: Tuple[float, float, float]
    patch_size: Tuple[int, int]


@dataclass
class Level:
    directory: List[Tuple[int, int]]
    entities: bytes = b""
    shaders: List[str] = field(default_factory=list)
    models: List[tuple] = field(default_factory=list)
    vertices: List[Vertex] = field(default_factory=list)
    meshverts: List[int] = field(default_factory=list)
    effects: int = 0
    faces: List[Face] = field(default_factory=list)
    lightmaps: List[bytes] = field(default_factory=list)


class BadLevel(Exception):
    """The file cannot be read at all (no header, wrong magic or version)."""


def _records(data, entry, record):
    offset, length = entry
    return [record.unpack_from(data, offset + i * record.size)
            for i in range(length // record.size)]


def _lump_problems(data):
    problems = []
    for number in range(LUMP_COUNT):
        offset, length = struct.unpack_from("<ii", data, 8 + 8 * number)
        if offset < 0 or length < 0 or offset + length > len(data):
            problems.append(f"lump {number} ({offset}, {length}) lies outside the "
                            f"{len(data)}-byte file")
        elif number in RECORD_SIZES and length % RECORD_SIZES[number]:
            problems.append(f"lump {number} is {length} bytes, not a multiple of its "
                            f"{RECORD_SIZES[number]}-byte records")
    return problems


def read(data):
    """Every lump the engine uses, parsed; raises BadLevel when the header
    is unusable or any lump is out of bounds. Check the indices with
    problems() before trusting them."""
    if len(data) < READ_HEADER_SIZE:
        raise BadLevel(f"{len(data)} bytes is shorter than the {READ_HEADER_SIZE}-byte header")
    if data[:4] != MAGIC:
        raise BadLevel(f"magic {data[:4]!r} is not {MAGIC!r}")
    version = struct.unpack_from("<i", data, 4)[0]
    if version != VERSION:
        raise BadLevel(f"version {version} is not {VERSION}")
    lump_problems = _lump_problems(data)
    if lump_problems:
        raise BadLevel("; ".join(lump_problems))
    directory = [struct.unpack_from("<ii", data, 8 + 8 * n) for n in range(LUMP_COUNT)]
    level = Level(directory)
    offset, length = directory[ENTITIES]
    level.entities = data[offset:offset + length]
    level.shaders = [name.split(b"\0", 1)[0].decode("latin-1")
                     for name, _, _ in _records(data, directory[SHADERS], SHADER)]
    level.models = _records(data, directory[MODELS], MODEL)
    level.vertices = [Vertex(r[0:3], r[3:5], r[5:7], r[7:10], r[10:14])
                      for r in _records(data, directory[VERTEXES], VERTEX)]
    level.meshverts = [r[0] for r in _records(data, directory[MESHVERTS], MESHVERT)]
    level.effects = directory[EFFECTS][1] // EFFECT.size
    level.faces = [Face(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8:12],
                        r[21:24], r[24:26])
                   for r in _records(data, directory[FACES], FACE)]
    offset, length = directory[LIGHTMAPS]
    level.lightmaps = [data[offset + i:offset + i + LIGHTMAP_BYTES]
                       for i in range(0, length, LIGHTMAP_BYTES)]
    return level


def _face_problems(number, face, level):
    problems = []
    where = f"face {number}"
    if not 0 <= face.texture < len(level.shaders):
        problems.append(f"{where}: texture {face.texture} not in 0..{len(level.shaders) - 1}")
    if face.lightmap != -1 and not 0 <= face.lightmap < len(level.lightmaps):
        problems.append(f"{where}: lightmap {face.lightmap} is neither -1 nor one of "
                        f"{len(level.lightmaps)}")
    if face.fog != -1 and not 0 <= face.fog < level.effects:
        problems.append(f"{where}: fog {face.fog} is neither -1 nor one of {level.effects}")
    if face.type not in (FACE_POLYGON, FACE_PATCH, FACE_MESH, FACE_BILLBOARD):
        problems.append(f"{where}: unknown type {face.type}")
    if (face.first_vertex < 0 or face.num_vertices < 0
            or face.first_vertex + face.num_vertices > len(level.vertices)):
        problems.append(f"{where}: vertices {face.first_vertex}+{face.num_vertices} outside "
                        f"the {len(level.vertices)} of the file")
    if (face.first_meshvert < 0 or face.num_meshverts < 0
            or face.first_meshvert + face.num_meshverts > len(level.meshverts)):
        problems.append(f"{where}: meshverts {face.first_meshvert}+{face.num_meshverts} "
                        f"outside the {len(level.meshverts)} of the file")
    elif face.type in (FACE_POLYGON, FACE_MESH):
        if face.num_meshverts % 3:
            problems.append(f"{where}: {face.num_meshverts} meshverts is not whole triangles")
        used = level.meshverts[face.first_meshvert:face.first_meshvert + face.num_meshverts]
        bad = [i for i in used if not 0 <= i < face.num_vertices]
        if bad:
            problems.append(f"{where}: meshvert {bad[0]} not below its {face.num_vertices} "
                            "vertices")
    if face.type == FACE_PATCH:
        w, h = face.patch_size
        if w < 3 or h < 3 or w % 2 == 0 or h % 2 == 0:
            problems.append(f"{where}: patch size {w}x{h} is not odd and at least 3")
        elif w * h != face.num_vertices:
            problems.append(f"{where}: patch {w}x{h} does not match its {face.num_vertices} "
                            "vertices")
    return problems


def problems(data):
    """Everything that makes the file unsafe for the engine, as sentences;
    an empty list for a sound file."""
    try:
        level = read(data)
    except BadLevel as error:
        return [str(error)]
    found = []
    if not level.entities.endswith(b"\0") or b"\0" in level.entities[:-1]:
        found.append("the entity text does not end with its only NUL")
    if len(level.entities) > MAX_ENTITY_TEXT:
        found.append(f"the entity text is longer than {MAX_ENTITY_TEXT} bytes")
    offset, length = level.directory[VISDATA]
    if length:
        if length < 8:
            found.append("visdata is shorter than its 8-byte header")
        else:
            clusters, per_cluster = struct.unpack_from("<ii", data, offset)
            if clusters < 0 or per_cluster < 0 or 8 + clusters * per_cluster != length:
                found.append(f"visdata of {clusters}x{per_cluster} does not fill its "
                             f"{length} bytes")
    if not level.models:
        found.append("there is no model 0 (the world)")
    for number, model in enumerate(level.models):
        first, count = model[6], model[7]
        if first < 0 or count < 0 or first + count > len(level.faces):
            found.append(f"model {number}: faces {first}+{count} outside the "
                         f"{len(level.faces)} of the file")
    for number, face in enumerate(level.faces):
        found.extend(_face_problems(number, face, level))
    return found


__all__ = ["Polygon", "Vertex", "world", "pack", "read", "problems", "entity_text",
           "BadLevel", "LIGHTMAP_SIZE", "LIGHTMAP_BYTES"]
