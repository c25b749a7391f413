"""Blitz3D (.b3d) chunks as the engine's loader reads them, and the rotation
arithmetic in the engine's own terms.

Rotations are 3x3 matrices acting on column vectors (v' = M v), with the
engine's axes: x right, y up, z forward. `euler(x, y, z)` is the matrix of
a scene node rotation of (x, y, z) degrees (x applied first, then y, then
z). The loader builds a key's matrix from the transposed quaternion, so the
quaternion written to the file is the conjugate of the rotation's own;
`file_quaternion` does that, checked against the engine: a key of
(cos 45, 0, 0, sin 45) turns +y onto +x."""

import math
import struct


# --- rotations ---------------------------------------------------------------

IDENTITY = ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))


def mul(a, b):
    """a b: b applied first."""
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3))
                 for i in range(3))


def transpose(m):
    return tuple(tuple(m[j][i] for j in range(3)) for i in range(3))


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def _axis(axis, degrees):
    c = math.cos(math.radians(degrees))
    s = math.sin(math.radians(degrees))
    if axis == 0:
        return ((1.0, 0.0, 0.0), (0.0, c, -s), (0.0, s, c))
    if axis == 1:
        return ((c, 0.0, s), (0.0, 1.0, 0.0), (-s, 0.0, c))
    return ((c, -s, 0.0), (s, c, 0.0), (0.0, 0.0, 1.0))


def euler(x, y, z):
    """The engine's setRotation((x, y, z)) in degrees."""
    return mul(_axis(2, z), mul(_axis(1, y), _axis(0, x)))


def quaternion(m):
    """(w, x, y, z) of a rotation matrix, w >= 0."""
    trace = m[0][0] + m[1][1] + m[2][2]
    if trace > 0:
        s = 2.0 * math.sqrt(trace + 1.0)
        q = (0.25 * s, (m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s)
    elif m[0][0] > m[1][1] and m[0][0] > m[2][2]:
        s = 2.0 * math.sqrt(1.0 + m[0][0] - m[1][1] - m[2][2])
        q = ((m[2][1] - m[1][2]) / s, 0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s)
    elif m[1][1] > m[2][2]:
        s = 2.0 * math.sqrt(1.0 + m[1][1] - m[0][0] - m[2][2])
        q = ((m[0][2] - m[2][0]) / s, (m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s)
    else:
        s = 2.0 * math.sqrt(1.0 + m[2][2] - m[0][0] - m[1][1])
        q = ((m[1][0] - m[0][1]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s)
    length = math.sqrt(sum(c * c for c in q))
    q = tuple(c / length for c in q)
    return q if q[0] >= 0 else tuple(-c for c in q)


def file_quaternion(m):
    """What to write in a NODE or KEYS chunk for the rotation m."""
    w, x, y, z = quaternion(m)
    return (w, -x, -y, -z)


def matrix_from_file_quaternion(q):
    """The rotation the loader makes of a written (w, x, y, z)."""
    w, x, y, z = q
    x, y, z = -x, -y, -z
    return ((1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)),
            (2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)),
            (2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)))


# --- writing -----------------------------------------------------------------

def chunk(tag, payload):
    return tag + struct.pack("<i", len(payload)) + payload


def cstring(text):
    data = text.encode("latin-1")
    if b"\0" in data:
        raise ValueError(f"NUL in name {text!r}")
    return data + b"\0"


def node(name, position, rotation, children=b""):
    """A NODE: its place and rotation relative to the parent node, scale 1."""
    return chunk(b"NODE", cstring(name) + struct.pack("<3f3f4f", *position, 1, 1, 1, *rotation)
                 + children)


def brush(name, fx):
    """One BRUS chunk holding a single untextured brush (white, opaque)."""
    return chunk(b"BRUS", struct.pack("<i", 0) + cstring(name)
                 + struct.pack("<5fii", 1, 1, 1, 1, 0, 1, fx))


def mesh(brush_id, vertices, triangles):
    """MESH with normals, RGBA colours and one set of texture corners.

    vertices: (position, normal, rgba, uv); triangles: index triples."""
    vrts = struct.pack("<iii", 1 | 2, 1, 2) + b"".join(
        struct.pack("<3f3f4f2f", *p, *n, *c, *uv) for p, n, c, uv in vertices)
    tris = struct.pack("<i", brush_id) + b"".join(struct.pack("<3i", *t) for t in triangles)
    return chunk(b"MESH", struct.pack("<i", brush_id) + chunk(b"VRTS", vrts) + chunk(b"TRIS", tris))


def bone(vertex_ids):
    return chunk(b"BONE", b"".join(struct.pack("<if", v, 1.0) for v in vertex_ids))


def keys(frames):
    """Position and rotation keys: (file frame >= 1, position, rotation)."""
    return chunk(b"KEYS", struct.pack("<i", 1 | 4) + b"".join(
        struct.pack("<i3f4f", frame, *position, *rotation) for frame, position, rotation in frames))


def anim(frames, fps):
    return chunk(b"ANIM", struct.pack("<iif", 0, frames, fps))


def file(children):
    return chunk(b"BB3D", struct.pack("<i", 1) + children)


# --- reading (for checks) --------------------------------------------------------

class Node:
    def __init__(self, name, position, rotation):
        self.name = name
        self.position = position
        self.rotation = rotation
        self.children = []
        self.bone = []        # vertex ids
        self.keys = []        # (frame, position, rotation)
        self.vertex_count = 0
        self.triangles = []
        self.anim = None      # (frames, fps)

    def walk(self):
        """This node and every node below it, depth first as the loader numbers joints."""
        yield self
        for child in self.children:
            yield from child.walk()


def _chunks(data, start, end):
    pos = start
    while pos < end:
        if pos + 8 > end:
            raise ValueError(f"truncated chunk header at {pos}")
        tag = data[pos:pos + 4]
        (size,) = struct.unpack_from("<i", data, pos + 4)
        if size < 0 or pos + 8 + size > end:
            raise ValueError(f"chunk {tag!r} at {pos} of {size} bytes overruns its parent")
        yield tag, pos + 8, pos + 8 + size
        pos += 8 + size


def _node(data, start, end):
    name_end = data.index(b"\0", start, end)
    fields = struct.unpack_from("<3f3f4f", data, name_end + 1)
    result = Node(data[start:name_end].decode("latin-1"), fields[0:3], fields[6:10])
    for tag, body, stop in _chunks(data, name_end + 41, end):
        if tag == b"NODE":
            result.children.append(_node(data, body, stop))
        elif tag == b"BONE":
            result.bone = [struct.unpack_from("<if", data, p)[0] for p in range(body, stop, 8)]
        elif tag == b"KEYS":
            (flags,) = struct.unpack_from("<i", data, body)
            if flags != 1 | 4:
                raise ValueError(f"unexpected key flags {flags}")
            for p in range(body + 4, stop, 32):
                values = struct.unpack_from("<i3f4f", data, p)
                result.keys.append((values[0], values[1:4], values[4:8]))
        elif tag == b"MESH":
            for inner, ibody, istop in _chunks(data, body + 4, stop):
                if inner == b"VRTS":
                    flags, sets, size = struct.unpack_from("<iii", data, ibody)
                    floats = 3 + (3 if flags & 1 else 0) + (4 if flags & 2 else 0) + sets * size
                    stride = 4 * floats
                    result.vertex_count = (istop - ibody - 12) // stride
                elif inner == b"TRIS":
                    result.triangles += [struct.unpack_from("<3i", data, p)
                                         for p in range(ibody + 4, istop, 12)]
        elif tag == b"ANIM":
            result.anim = struct.unpack_from("<iif", data, body)[1:3]
    return result


def parse(data):
    """The root NODE of a file, with its tree of joints; raises ValueError
    when a chunk does not fit in its parent."""
    top = list(_chunks(data, 0, len(data)))
    if len(top) != 1 or top[0][0] != b"BB3D":
        raise ValueError("not a single BB3D chunk")
    _, body, stop = top[0]
    roots = [_node(data, b, s) for tag, b, s in _chunks(data, body + 4, stop) if tag == b"NODE"]
    if len(roots) != 1:
        raise ValueError(f"{len(roots)} top-level nodes")
    return roots[0]
