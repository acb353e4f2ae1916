#!/usr/bin/env python3
"""Writes the car models as small Wavefront OBJ files into this folder.

Every model fills the unit box (-0.5..0.5 on each axis, or radius 1 for the round parts) so the
code scales it to the size of the shape it replaces. No normals are written: the game computes
smooth normals per file position, so each part written with its own vertices keeps hard edges.
Run it again after changing a shape: `python3 assets/models/make_models.py`.

  car_body.obj    lower body shell: rounded edges, nose and tail, wheel arches at z = +-0.34
  car_body_low.obj  the same shell with a tenth of the faces, for its shadow (a caster that moves
                  is drawn into the shadow map every frame, where its curves are finer than a texel)
  car_cabin.obj   the cabin: sloped windscreen, rear window and sides
  car_glass.obj   the cabin's windows, just outside its faces
  spoiler.obj     a wing on two struts with end plates, standing on y = -0.5
  tyre.obj        a tyre around the X axis: outer radius 1, open inside radius 0.66, width 1
  tyre_low.obj    the same with half the sides and a plainer profile, for a car seen from the
                  driving camera and further (its outline strays by under half a pixel there)
  rim_barrel.obj  rim lip, barrel, dish and hub around the X axis (radius 1), face at x = -0.5
  rim_barrel_low.obj  the same with half the sides, beside tyre_low.obj
  rim_spoke.obj   one spoke along +Y on the rim's face (the code repeats it round the axle)
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


class Obj:
    def __init__(self, comment):
        self.comment = comment
        self.v, self.vt, self.f = [], [], []

    def vert(self, p, uv=(0, 0)):
        self.v.append(p)
        self.vt.append(uv)
        return len(self.v)  # 1-based

    def face(self, ids, outward):
        """A polygon turned so that it faces `outward` (counter-clockwise seen from there)."""
        p = [self.v[i - 1] for i in ids]
        n = [0, 0, 0]
        for i in range(len(p)):
            c = cross(p[i], p[(i + 1) % len(p)])
            n = [n[k] + c[k] for k in range(3)]
        if dot(n, outward) < 0:
            ids = ids[::-1]
        self.f.append(ids)

    def polygon(self, points, outward, uv=None):
        ids = [self.vert(q, uv(q) if uv else (0, 0)) for q in points]
        self.face(ids, outward)

    def write(self, name):
        with open(os.path.join(HERE, name), "w") as out:
            out.write(f"# {self.comment}\n# Written by make_models.py.\n")
            for p in self.v:
                out.write("v %.4f %.4f %.4f\n" % tuple(p))
            for t in self.vt:
                out.write("vt %.4f %.4f\n" % tuple(t))
            for ids in self.f:
                out.write("f " + " ".join(f"{i}/{i}" for i in ids) + "\n")


def grid(obj, rows, outward_of, uv_of, closed):
    """Quads between consecutive rows of points (each row a loop when `closed`)."""
    ids = [[obj.vert(p, uv_of(r, c, p)) for c, p in enumerate(row)] for r, row in enumerate(rows)]
    for r in range(len(rows) - 1):
        n = len(rows[r])
        for c in range(n if closed else n - 1):
            d = (c + 1) % n
            quad = [ids[r][c], ids[r][d], ids[r + 1][d], ids[r + 1][c]]
            centre = [sum(obj.v[i - 1][k] for i in quad) / 4 for k in range(3)]
            obj.face(quad, outward_of(centre))
    return ids


# ---------------------------------------------------------------------------------------------
def rounded_rect(half_w, bottom, top, top_r, bottom_r, steps=4):
    """A cross-section loop in x-y: radii (rx, ry) at the top and bottom corners."""
    h = top - bottom
    trx, try_ = top_r[0], min(top_r[1], h * 0.45)
    brx, bry = bottom_r[0], min(bottom_r[1], h * 0.3)
    pts = []
    corners = [(half_w - trx, top - try_, trx, try_, 0.0), (-half_w + trx, top - try_, trx, try_, 90.0),
               (-half_w + brx, bottom + bry, brx, bry, 180.0), (half_w - brx, bottom + bry, brx, bry, 270.0)]
    for cx, cy, rx, ry, start in corners:
        for s in range(steps + 1):
            a = math.radians(start + 90.0 * s / steps)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def car_body(name="car_body.obj", rows_along=40, corner_steps=4):
    obj = Obj("Car body shell, unit box; wheel arches at z = +-0.34"
              + ("" if name == "car_body.obj" else "; few faces, to cast its shadow"))
    zs = sorted(set([round(-0.5 + i / rows_along, 4) for i in range(rows_along + 1)] + [0.44, -0.44, 0.47, -0.47, 0.49, -0.49]))

    def shape(z):
        end = max(0.0, (abs(z) - 0.42) / 0.08)
        half_w = 0.5 - 0.07 * end * end
        # The top stays flat under the hood and trunk lids (to z = +-0.47) and only then rounds off.
        top_end = max(0.0, (abs(z) - 0.46) / 0.04)
        top = 0.5 - 0.12 * top_end * top_end
        bottom = -0.5 + 0.18 * end * end
        for zc in (0.34, -0.34):
            u = (z - zc) / 0.105
            if abs(u) < 1:
                bottom = max(bottom, -0.5 + 0.5 * math.sqrt(1 - u * u))
        return half_w, bottom, top

    rows, centres = [], []
    for z in zs:
        hw, b, t = shape(z)
        rows.append([(x, y, z) for x, y in rounded_rect(hw, b, t, (0.1, 0.22), (0.04, 0.08), corner_steps)])
        centres.append((b + t) / 2)

    def outward(c):
        z = c[2]
        hw, b, t = shape(z)
        return sub(c, [0, (b + t) / 2, z])

    grid(obj, rows, outward, lambda r, c, p: (p[2] + 0.5, p[1] + 0.5), True)
    for row, sign in ((rows[0], -1), (rows[-1], 1)):  # nose and tail caps, flat
        obj.polygon(row, [0, 0, sign], lambda p: (p[0] + 0.5, p[1] + 0.5))
    obj.write(name)


def cabin_corners():
    # Bottom x +-0.5, z -0.5..0.5; roof x +-0.4, z -0.3..0.15: windscreen and rear window slope.
    b = [(-0.5, -0.5, -0.5), (0.5, -0.5, -0.5), (0.5, -0.5, 0.5), (-0.5, -0.5, 0.5)]
    t = [(-0.4, 0.5, -0.3), (0.4, 0.5, -0.3), (0.4, 0.5, 0.15), (-0.4, 0.5, 0.15)]
    return b, t


def cabin_faces():
    b, t = cabin_corners()
    return {
        "roof": [t[0], t[1], t[2], t[3]],
        "front": [b[3], b[2], t[2], t[3]],
        "back": [b[1], b[0], t[0], t[1]],
        "left": [b[0], b[3], t[3], t[0]],
        "right": [b[2], b[1], t[1], t[2]],
    }


def car_cabin():
    obj = Obj("Car cabin, unit box")
    for name, quad in cabin_faces().items():
        centre = [sum(p[k] for p in quad) / 4 for k in range(3)]
        obj.polygon(quad, centre, lambda p: (p[0] + 0.5, p[2] + 0.5))
    obj.write("car_cabin.obj")


def car_glass():
    obj = Obj("Car windows on the cabin's faces, unit box")
    for name, quad in cabin_faces().items():
        if name == "roof":
            continue
        centre = [sum(p[k] for p in quad) / 4 for k in range(3)]
        n = cross(sub(quad[1], quad[0]), sub(quad[3], quad[0]))
        if dot(n, centre) < 0:
            n = [-x for x in n]
        ln = math.sqrt(dot(n, n))
        n = [x / ln for x in n]
        # A window inset from the face's edges, above the belt line, lifted just off the face.
        def at(u, v):
            lo = [quad[0][j] + (quad[1][j] - quad[0][j]) * u for j in range(3)]
            hi = [quad[3][j] + (quad[2][j] - quad[3][j]) * u for j in range(3)]
            return [lo[j] + (hi[j] - lo[j]) * v + n[j] * 0.006 for j in range(3)]

        inner = [at(0.07, 0.3), at(0.93, 0.3), at(0.93, 0.9), at(0.07, 0.9)]
        obj.polygon(inner, n)
    obj.write("car_glass.obj")


def box(obj, lo, hi, taper=None):
    """A box from corner lo to hi; taper (z half-size at hi.y) narrows its top in z."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    zc = (z0 + z1) / 2
    tz = taper if taper is not None else (z1 - z0) / 2

    def p(x, y, z):
        if y == y1:
            z = zc + (tz if z > zc else -tz)
        return (x, y, z)

    centre = [(x0 + x1) / 2, (y0 + y1) / 2, zc]
    faces = [
        [p(x0, y0, z0), p(x1, y0, z0), p(x1, y0, z1), p(x0, y0, z1)],
        [p(x0, y1, z0), p(x1, y1, z0), p(x1, y1, z1), p(x0, y1, z1)],
        [p(x0, y0, z0), p(x1, y0, z0), p(x1, y1, z0), p(x0, y1, z0)],
        [p(x0, y0, z1), p(x1, y0, z1), p(x1, y1, z1), p(x0, y1, z1)],
        [p(x0, y0, z0), p(x0, y0, z1), p(x0, y1, z1), p(x0, y1, z0)],
        [p(x1, y0, z0), p(x1, y0, z1), p(x1, y1, z1), p(x1, y1, z0)],
    ]
    for quad in faces:
        fc = [sum(q[k] for q in quad) / 4 for k in range(3)]
        obj.polygon(quad, sub(fc, centre), lambda q: (q[0] + 0.5, q[2] + 0.5))


def spoiler():
    obj = Obj("Rear wing on two struts, unit box, standing on y = -0.5")
    # The wing: thin at its leading edge (+z), thick and raised at the trailing edge.
    section = [(0.5, 0.30), (0.5, 0.38), (0.0, 0.46), (-0.5, 0.50), (-0.5, 0.26), (0.0, 0.27)]  # (z, y) loop
    rows = [[(x, y, z) for z, y in section] for x in (-0.47, 0.47)]
    grid(obj, rows, lambda c: sub(c, [c[0], 0.36, 0.0]), lambda r, c, p: (p[0] + 0.5, p[2] + 0.5), True)
    for x, sign in ((-0.47, -1), (0.47, 1)):
        obj.polygon([(x, y, z) for z, y in section], [sign, 0, 0])
    for sign in (-1, 1):
        box(obj, (sign * 0.5 - 0.03 if sign > 0 else -0.5, 0.12, -0.5), (0.5 if sign > 0 else -0.47, 0.52, 0.5))
        box(obj, (sign * 0.3 - 0.025, -0.5, -0.15), (sign * 0.3 + 0.025, 0.3, 0.15), taper=0.08)
    obj.write("spoiler.obj")


def revolve(obj, profile, segments, inward=False, u_repeat=1.0):
    """Turns a profile of (x, r) points round the X axis; faces point away from (or at) the axis
    by the 2-D normal of each profile segment, given as (nx, nr) after the points."""
    rows = []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        rows.append([(x, r * math.cos(a), r * math.sin(a)) for x, r in profile["points"]])
    ids = [[obj.vert(p, (u_repeat * i / segments, j / max(1, len(row) - 1))) for j, p in enumerate(row)] for i, row in enumerate(rows)]
    normals = profile["normals"]
    for i in range(segments):
        a = 2 * math.pi * (i + 0.5) / segments
        for j in range(len(profile["points"]) - 1):
            nx, nr = normals[j]
            want = [nx, nr * math.cos(a), nr * math.sin(a)]
            obj.face([ids[i][j], ids[i + 1][j], ids[i + 1][j + 1], ids[i][j + 1]], want)


def profile_normals(points, centre):
    """2-D normals of a closed convex profile, pointing away from `centre`."""
    out = []
    for j in range(len(points) - 1):
        (x0, r0), (x1, r1) = points[j], points[j + 1]
        nx, nr = -(r1 - r0), (x1 - x0)
        mx, mr = (x0 + x1) / 2 - centre[0], (r0 + r1) / 2 - centre[1]
        if nx * mx + nr * mr < 0:
            nx, nr = -nx, -nr
        out.append((nx, nr))
    return out


def tyre(name="tyre.obj", segments=36):
    low = name != "tyre.obj"
    obj = Obj("Tyre round the X axis: outer radius 1, inner radius 0.66, width 1" + ("; few faces, seen from afar" if low else ""))
    if low:
        pts = [(-0.42, 1.0), (0.42, 1.0), (0.5, 0.9), (0.44, 0.68), (0.38, 0.66), (-0.38, 0.66), (-0.44, 0.68), (-0.5, 0.9),
               (-0.42, 1.0)]
    else:
        pts = [(-0.42, 1.0), (0.0, 1.01), (0.42, 1.0), (0.48, 0.97), (0.5, 0.9), (0.49, 0.76), (0.44, 0.68), (0.38, 0.66),
               (-0.38, 0.66), (-0.44, 0.68), (-0.49, 0.76), (-0.5, 0.9), (-0.48, 0.97), (-0.42, 1.0)]
        pts = [(x, r / 1.01) for x, r in pts]
    revolve(obj, {"points": pts, "normals": profile_normals(pts, (0.0, 0.83))}, segments, u_repeat=6.0)
    obj.write(name)


def rim_barrel(name="rim_barrel.obj", segments=32):
    obj = Obj("Rim round the X axis: radius 1, width 1, face at x = -0.5" + ("" if name == "rim_barrel.obj" else "; few faces, seen from afar"))
    parts = [
        # lip: outer face, then the outer rim edge
        ([(-0.5, 0.86), (-0.5, 1.0)], [(-1, 0)]),
        ([(-0.5, 1.0), (0.5, 1.0)], [(0, 1)]),
        # barrel inside, seen through the spokes, and the dish at its back
        ([(-0.5, 0.86), (0.3, 0.86)], [(0, -1)]),
        ([(0.3, 0.86), (0.3, 0.0)], [(-1, 0)]),
        # hub
        ([(0.3, 0.2), (-0.42, 0.2)], [(0, 1)]),
        ([(-0.42, 0.2), (-0.48, 0.14), (-0.48, 0.0)], [(-1, 1), (-1, 0)]),
    ]
    for points, normals in parts:
        revolve(obj, {"points": points, "normals": normals}, segments)
    obj.write(name)


def rim_spoke():
    obj = Obj("One rim spoke along +Y, on the face of rim_barrel.obj")
    box(obj, (-0.46, 0.17, -0.08), (-0.3, 0.88, 0.08), taper=0.045)
    obj.write("rim_spoke.obj")


if __name__ == "__main__":
    car_body()
    car_body("car_body_low.obj", rows_along=10, corner_steps=1)
    car_cabin()
    car_glass()
    spoiler()
    tyre()
    tyre("tyre_low.obj", 18)
    rim_barrel()
    rim_barrel("rim_barrel_low.obj", 16)
    rim_spoke()
