"""Static meshes built from solid parts (boxes, cylinders, spheres, extruded
outlines, lathed profiles), written as one-node Blitz3D files.

Every part carries its vertex colour, which the game's materials multiply
with the texture it puts on the node, so one light, grainy texture serves a
whole model while the parts keep their own colours. Texture corners are
projected from the part's own faces at TEXEL_SCALE texture repeats per
model unit, so a tiling texture keeps one grain size over every part.

Axes as the engine's: x right, y up, z forward. Triangles are wound the way
the engine's loader shows them, (v1 - v0) x (v2 - v0) pointing out of the
part; every face is given its outward normal and the kit orders its
corners to match."""

import math

import b3d

TEXEL_SCALE = 1.0


def rgba(colour, alpha=1.0):
    """'rrggbb' or (r, g, b) in 0..255 as the file's floats."""
    if isinstance(colour, str):
        colour = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    return tuple(c / 255 for c in colour[:3]) + (alpha,)


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def _unit(v):
    length = math.sqrt(_dot(v, v))
    return tuple(c / length for c in v) if length > 1e-12 else (0.0, 1.0, 0.0)


def _planar_uv(point, normal):
    """Texture corners of a point on a face: the two axes across the face."""
    ax = max(range(3), key=lambda i: abs(normal[i]))
    u_axis, v_axis = [(2, 1), (0, 2), (0, 1)][ax]
    return (point[u_axis] * TEXEL_SCALE, -point[v_axis] * TEXEL_SCALE)


def frame(axis):
    """Two unit vectors across an axis, with the axis a right-handed frame."""
    axis = _unit(axis)
    helper = (0.0, 1.0, 0.0) if abs(axis[1]) < 0.9 else (1.0, 0.0, 0.0)
    across = _unit(_cross(helper, axis))
    return across, _cross(axis, across)


def triangulate(points):
    """Ear clipping of a simple polygon given in its own 2D plane (either
    winding); triples of indices wound counter-clockwise."""
    area = sum(points[i][0] * points[(i + 1) % len(points)][1]
               - points[(i + 1) % len(points)][0] * points[i][1] for i in range(len(points)))
    order = list(range(len(points))) if area > 0 else list(reversed(range(len(points))))
    triangles = []

    def inside(p, a, b, c):
        def side(p1, p2, p3):
            return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])
        d1, d2, d3 = side(p, a, b), side(p, b, c), side(p, c, a)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))

    guard = 0
    while len(order) > 3 and guard < 10000:
        guard += 1
        for k in range(len(order)):
            i, j, m = order[k - 1], order[k], order[(k + 1) % len(order)]
            a, b, c = points[i], points[j], points[m]
            convex = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) > 1e-12
            if convex and not any(inside(points[o], a, b, c) for o in order
                                  if o not in (i, j, m)):
                triangles.append((i, j, m))
                del order[k]
                break
        else:
            break
    if len(order) == 3:
        triangles.append(tuple(order))
    return triangles


class Mesh:
    """Vertices (position, normal, rgba, uv) and triangles of one buffer."""

    def __init__(self, uv_map=None):
        self.vertices = []
        self.triangles = []
        # position -> uv for the parts drawn from here on; None projects
        # each face on its own plane.
        self.uv_map = uv_map

    # --- faces -----------------------------------------------------------

    def _vertex(self, position, normal, colour, uv=None):
        if uv is None:
            uv = self.uv_map(position) if self.uv_map else _planar_uv(position, normal)
        self.vertices.append((tuple(position), tuple(normal), colour, uv))
        return len(self.vertices) - 1

    def _triangle(self, a, b, c, outward):
        pa, pb, pc = (self.vertices[i][0] for i in (a, b, c))
        cross = _cross(b3d.sub(pb, pa), b3d.sub(pc, pa))
        self.triangles.append((a, b, c) if _dot(cross, outward) >= 0 else (a, c, b))

    def face(self, corners, normal, colour, uvs=None):
        """A flat convex face (3 or more corners in order around it)."""
        normal = _unit(normal)
        ids = [self._vertex(p, normal, colour, uvs[i] if uvs else None)
               for i, p in enumerate(corners)]
        for k in range(1, len(ids) - 1):
            self._triangle(ids[0], ids[k], ids[k + 1], normal)

    # --- parts -----------------------------------------------------------

    def box(self, centre, size, colour, turn=b3d.IDENTITY):
        """A box: centre, size along its own axes, turned by a matrix."""
        hx, hy, hz = (s / 2 for s in size)
        for axis in range(3):
            for sign in (1, -1):
                normal = [0, 0, 0]
                normal[axis] = sign
                u_axis, v_axis = [(1, 2), (0, 2), (0, 1)][axis]
                corners = []
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    local = [0.0, 0.0, 0.0]
                    local[axis] = sign * (hx, hy, hz)[axis]
                    local[u_axis] = du * (hx, hy, hz)[u_axis]
                    local[v_axis] = dv * (hx, hy, hz)[v_axis]
                    corners.append(b3d.add(centre, b3d.apply(turn, local)))
                self.face(corners, b3d.apply(turn, normal), colour)

    def tube(self, start, end, radius, colour, sides=12, radius_end=None, caps=(True, True),
             inner=None):
        """A cylinder (or cone) from start to end, smooth round its side;
        with inner, a pipe of that inner radius open along its bore."""
        radius_end = radius if radius_end is None else radius_end
        axis = b3d.sub(end, start)
        length = math.sqrt(_dot(axis, axis))
        across, up = frame(axis)
        direction = _unit(axis)
        slope = (radius - radius_end) / length if length else 0.0

        def ring(centre, r, k):
            angle = 2 * math.pi * k / sides
            out = tuple(math.cos(angle) * x + math.sin(angle) * y for x, y in zip(across, up))
            return b3d.add(centre, tuple(r * c for c in out)), out

        def side(r0, r1, facing):
            first = len(self.vertices)
            for k in range(sides + 1):
                p0, out = ring(start, r0, k)
                p1, _ = ring(end, r1, k)
                normal = _unit(tuple(facing * (o + slope * d) for o, d in zip(out, direction)))
                u = k / sides * 2 * math.pi * max(r0, r1) * TEXEL_SCALE
                self._vertex(p0, normal, colour, (u, 0))
                self._vertex(p1, normal, colour, (u, length * TEXEL_SCALE))
            for k in range(sides):
                a, b, c, d = (first + 2 * k, first + 2 * k + 1, first + 2 * k + 3,
                              first + 2 * k + 2)
                mid = self.vertices[a][1]
                self._triangle(a, b, c, mid)
                self._triangle(a, c, d, mid)

        side(radius, radius_end, 1)
        if inner is not None:
            side(inner, inner * radius_end / radius, -1)
        for centre, r, cap, normal in ((start, radius, caps[0], tuple(-c for c in direction)),
                                       (end, radius_end, caps[1], direction)):
            if not cap or r <= 0:
                continue
            outer = [ring(centre, r, k)[0] for k in range(sides)]
            if inner is None:
                self.face(outer, normal, colour)
            else:
                hole = [ring(centre, inner * r / radius, k)[0] for k in range(sides)]
                for k in range(sides):
                    n = (k + 1) % sides
                    self.face([outer[k], outer[n], hole[n], hole[k]], normal, colour)

    def lathe(self, axis_start, axis_end, profile, colour, sides=16):
        """A solid of revolution: profile is (t, radius) pairs, t from 0 at
        axis_start to 1 at axis_end, radius 0 closing an end."""
        axis = b3d.sub(axis_end, axis_start)
        for (t0, r0), (t1, r1) in zip(profile, profile[1:]):
            start = b3d.add(axis_start, tuple(c * t0 for c in axis))
            end = b3d.add(axis_start, tuple(c * t1 for c in axis))
            if _dot(b3d.sub(end, start), axis) <= 0:
                continue
            self.tube(start, end, r0, colour, sides, radius_end=r1, caps=(False, False))
        for t, r in (profile[0], profile[-1]):
            if r > 0:
                centre = b3d.add(axis_start, tuple(c * t for c in axis))
                normal = tuple(-c for c in axis) if t == profile[0][0] else axis
                across, up = frame(axis)
                self.face([b3d.add(centre, tuple(r * (math.cos(a) * x + math.sin(a) * y)
                                                 for x, y in zip(across, up)))
                           for a in (2 * math.pi * k / sides for k in range(sides))],
                          normal, colour)

    def sphere(self, centre, radius, colour, rings=8, sides=12, stretch=(1, 1, 1)):
        """A sphere (an ellipsoid with stretch), smooth."""
        first = len(self.vertices)
        for i in range(rings + 1):
            theta = math.pi * i / rings
            for k in range(sides + 1):
                phi = 2 * math.pi * k / sides
                unit = (math.sin(theta) * math.cos(phi), math.cos(theta),
                        math.sin(theta) * math.sin(phi))
                p = tuple(c + radius * s * u for c, s, u in zip(centre, stretch, unit))
                n = _unit(tuple(u / s for u, s in zip(unit, stretch)))
                self._vertex(p, n, colour, (k / sides * 2 * math.pi * radius * TEXEL_SCALE,
                                            i / rings * math.pi * radius * TEXEL_SCALE))
        row = sides + 1
        for i in range(rings):
            for k in range(sides):
                a, b = first + i * row + k, first + i * row + k + 1
                c, d = first + (i + 1) * row + k + 1, first + (i + 1) * row + k
                if i > 0:
                    self._triangle(a, b, c, self.vertices[a][1])
                if i < rings - 1:
                    self._triangle(a, c, d, self.vertices[c][1])

    def extrude(self, outline, axis, near, far, colour):
        """A slab: a simple polygon drawn in the plane across axis ('x', 'y'
        or 'z'), as (first, second) coordinates of the two other axes in
        order (x: (z, y); y: (x, z); z: (x, y)), from near to far along it."""
        index = "xyz".index(axis)
        others = {0: (2, 1), 1: (0, 2), 2: (0, 1)}[index]

        def point(p, depth):
            v = [0.0, 0.0, 0.0]
            v[index] = depth
            v[others[0]], v[others[1]] = p
            return tuple(v)

        front = [point(p, far) for p in outline]
        back = [point(p, near) for p in outline]
        normal_far = [0.0, 0.0, 0.0]
        normal_far[index] = 1.0
        for caps, normal in ((front, normal_far), (back, [-c for c in normal_far])):
            ids = [self._vertex(p, normal, colour) for p in caps]
            for a, b, c in triangulate(outline):
                self._triangle(ids[a], ids[b], ids[c], normal)
        # Each side faces away from the slab: the outline's winding tells
        # which side of an edge is out, concave or not.
        count = len(outline)
        area = sum(outline[i][0] * outline[(i + 1) % count][1]
                   - outline[(i + 1) % count][0] * outline[i][1] for i in range(count))
        for k in range(count):
            n = (k + 1) % count
            edge = (outline[n][0] - outline[k][0], outline[n][1] - outline[k][1])
            out2 = (edge[1], -edge[0]) if area > 0 else (-edge[1], edge[0])
            normal = point(out2, 0.0)
            if _dot(normal, normal) < 1e-12:
                continue
            self.face([back[k], back[n], front[n], front[k]], normal, colour)

    def torus(self, centre, axis, radius, thickness, colour, sides=12, pipe=6):
        across, up = frame(axis)
        axis = _unit(axis)
        first = len(self.vertices)
        for i in range(sides + 1):
            a = 2 * math.pi * i / sides
            out = tuple(math.cos(a) * x + math.sin(a) * y for x, y in zip(across, up))
            for k in range(pipe + 1):
                b = 2 * math.pi * k / pipe
                n = tuple(math.cos(b) * o + math.sin(b) * w for o, w in zip(out, axis))
                p = tuple(c + radius * o + thickness * m for c, o, m in zip(centre, out, n))
                self._vertex(p, n, colour, (i / sides, k / pipe))
        row = pipe + 1
        for i in range(sides):
            for k in range(pipe):
                a, b = first + i * row + k, first + i * row + k + 1
                c, d = first + (i + 1) * row + k + 1, first + (i + 1) * row + k
                self._triangle(a, b, c, self.vertices[a][1])
                self._triangle(a, c, d, self.vertices[a][1])

    def merge(self, other, turn=b3d.IDENTITY, offset=(0, 0, 0)):
        """Another mesh's parts, turned and moved into this one."""
        base = len(self.vertices)
        for p, n, c, uv in other.vertices:
            self.vertices.append((b3d.add(b3d.apply(turn, p), offset), b3d.apply(turn, n), c, uv))
        self.triangles += [(a + base, b + base, c + base) for a, b, c in other.triangles]

    # --- results ---------------------------------------------------------

    def bounds(self):
        points = [v[0] for v in self.vertices]
        return (tuple(min(p[i] for p in points) for i in range(3)),
                tuple(max(p[i] for p in points) for i in range(3)))

    def b3d_bytes(self, name, fx=2):
        """The model file: one node, one brush that lets the vertex colours
        through (fx 2), no texture (the game sets it)."""
        vertices = [(tuple(round(c, 5) for c in p), tuple(round(c, 5) for c in n), col,
                     tuple(round(c, 5) for c in uv)) for p, n, col, uv in self.vertices]
        body = b3d.mesh(0, vertices, self.triangles)
        return b3d.file(b3d.brush(name, fx) + b3d.node(name, (0, 0, 0), (1, 0, 0, 0), body))


__all__ = ["Mesh", "TEXEL_SCALE", "frame", "rgba", "triangulate"]
