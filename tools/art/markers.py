"""Path markers, hex highlights and the battle cursor: flat shapes in the map's plane, facing the viewer, drawn
unlit in pure colours so they read over any ground.

Path markers (one world cell): PathPoint, PathCross, PathArrow (points +x; the code turns it), PathSword.
Hex highlights (one battle cell, pointy-top, 1 unit across the flats): HexNone, HexElement, HexPoint, HexTarget,
HexSelect. Cursors: CursorSword, CursorArrow, CursorBrokenArrow, CursorWand.

blender -b --factory-startup -P tools/art/markers.py -- [OUT_FOLDER [NAME...]]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import lowpoly as lp  # noqa: E402

C = lp.COMMON


def unlit(c, a=1.0):
    return tuple(c) + (a,)


OUTLINE = unlit(lp.hexcolor("1e1e22"))


def disc(r, n=8, cx=0.0, cy=0.0, phase=0.0):
    return [(cx + r * math.cos(2 * math.pi * (i + phase) / n), cy + r * math.sin(2 * math.pi * (i + phase) / n))
            for i in range(n)]


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def rotated(outline, deg, cx=0.0, cy=0.0):
    a = math.radians(deg)
    return [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a), cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a))
            for x, y in outline]


def grow(outline, d):
    """The outline pushed out from its centre by d (for the dark rim under a shape)."""
    cx = sum(x for x, _ in outline) / len(outline)
    cy = sum(y for _, y in outline) / len(outline)
    out = []
    for x, y in outline:
        dx, dy = x - cx, y - cy
        n = math.hypot(dx, dy) or 1.0
        out.append((x + dx / n * d, y + dy / n * d))
    return out


def rimmed(m, part, shapes, color, rim=0.025):
    """Shapes (convex outlines) over a dark rim: the rim keeps them visible on light and dark ground alike."""
    for s in shapes:
        m.decal(part, grow(s, rim), OUTLINE, z=0.0)
    for s in shapes:
        m.decal(part, s, color, z=0.003)


def sword_shapes(scale=1.0, angle=45.0):
    blade = [(-0.035, -0.05), (0.035, -0.05), (0.035, 0.28), (0.0, 0.34), (-0.035, 0.28)]
    guard = rect(-0.11, -0.09, 0.11, -0.05)
    grip = rect(-0.025, -0.2, 0.025, -0.09)
    pommel = disc(0.04, 6, 0, -0.22)
    return [rotated([(x * scale, y * scale) for x, y in s], -angle) for s in (blade, guard, grip, pommel)]


# ----- path markers


def path(name, kind):
    m = lp.Model(name)
    part = m.part("Marker", None, (0, 0, 0))
    gold = unlit(lp.hexcolor("f4d040"))
    red = unlit(lp.hexcolor("e8402e"))
    if kind == "Point":
        rimmed(m, part, [disc(0.07, 8)], gold)
    elif kind == "Cross":
        bar = rect(-0.16, -0.04, 0.16, 0.04)
        rimmed(m, part, [rotated(bar, 45), rotated(bar, -45)], red)
    elif kind == "Arrow":
        rimmed(m, part, [rect(-0.16, -0.04, 0.04, 0.04), [(0.02, -0.12), (0.2, 0.0), (0.02, 0.12)]], gold)
    else:
        rimmed(m, part, sword_shapes(0.9), red)
    return m


# ----- hex highlights


def hexagon(r, inset=0.0):
    return disc(r - inset, 6, phase=0.5)  # corners at 30° + k·60°: a point at the top


def hex_ring(m, part, r, width, color, z):
    outer, inner = hexagon(r), hexagon(r - width)
    for i in range(6):
        j = (i + 1) % 6
        m.decal(part, [outer[i], outer[j], inner[j], inner[i]], color, z=z)


def highlight(name, kind):
    m = lp.Model(name)
    part = m.part("Cell", None, (0, 0, 0))
    r = 0.5 / math.cos(math.radians(30))  # pointy-top: 1 unit between the flat sides
    if kind == "None":
        hex_ring(m, part, r * 0.97, 0.025, unlit((0.0, 0.0, 0.0), 0.25), 0.0)
    elif kind == "Element":
        m.decal(part, hexagon(r * 0.95), unlit(lp.hexcolor("5ac85a"), 0.3))
        hex_ring(m, part, r * 0.95, 0.05, unlit(lp.hexcolor("5ac85a"), 0.85), 0.002)
    elif kind == "Point":
        m.decal(part, hexagon(r * 0.95), unlit(lp.hexcolor("f4f4f0"), 0.22))
        hex_ring(m, part, r * 0.95, 0.04, unlit(lp.hexcolor("f4f4f0"), 0.7), 0.002)
    elif kind == "Target":
        m.decal(part, hexagon(r * 0.95), unlit(lp.hexcolor("e8402e"), 0.3))
        hex_ring(m, part, r * 0.95, 0.05, unlit(lp.hexcolor("e8402e"), 0.9), 0.002)
    else:
        m.decal(part, hexagon(r * 0.95), unlit(lp.hexcolor("f4d040"), 0.35))
        hex_ring(m, part, r * 0.95, 0.07, unlit(lp.hexcolor("f4d040"), 0.95), 0.002)
    return m


# ----- cursors


def cursor(name, kind):
    m = lp.Model(name)
    part = m.part("Icon", None, (0, 0, 0))
    white = unlit(lp.hexcolor("f4f4f0"))
    if kind == "Sword":
        rimmed(m, part, sword_shapes(1.0, 45.0), white, rim=0.03)
    elif kind in ("Arrow", "BrokenArrow"):
        shaft = rect(-0.2, -0.02, 0.16, 0.02)
        head = [(0.14, -0.08), (0.3, 0.0), (0.14, 0.08)]
        tail = [(-0.3, -0.07), (-0.2, -0.02), (-0.16, -0.02), (-0.22, -0.07)]
        tail2 = [(x, -y) for x, y in tail][::-1]
        shapes = [shaft, head, tail, tail2]
        if kind == "BrokenArrow":
            # The shaft snaps in the middle and the halves bend apart: out of range.
            shapes = [rotated(rect(-0.2, -0.02, -0.02, 0.02), -15, -0.02, 0), rotated(tail, -15, -0.02, 0),
                      rotated(tail2, -15, -0.02, 0), rotated(rect(0.02, -0.02, 0.16, 0.02), 15, 0.02, 0),
                      rotated(head, 15, 0.02, 0)]
        rimmed(m, part, [rotated(s, 45) for s in shapes], white if kind == "Arrow" else unlit(lp.hexcolor("e8402e")),
               rim=0.03)
    else:
        staff = rotated(rect(-0.025, -0.28, 0.025, 0.16), -35)
        star = []
        for i in range(10):
            rr = 0.11 if i % 2 == 0 else 0.05
            a = math.pi / 2 + i * math.pi / 5
            star.append((0.12 + rr * math.cos(a), 0.2 + rr * math.sin(a)))
        # The star is not convex: draw it as five points around a hub.
        hub = disc(0.05, 5, 0.12, 0.2, phase=0.25)
        points = [[star[(2 * i + 9) % 10], star[2 * i], star[2 * i + 1]] for i in range(5)]
        rimmed(m, part, [staff], unlit(lp.hexcolor("b07a3a")), rim=0.03)
        rimmed(m, part, [hub] + points, unlit(lp.hexcolor("8ad8ff")), rim=0.02)
    return m


BUILDERS = (
    [(f"Path{k}", (lambda k: lambda n: path(n, k))(k)) for k in ("Point", "Cross", "Arrow", "Sword")]
    + [(f"Hex{k}", (lambda k: lambda n: highlight(n, k))(k)) for k in ("None", "Element", "Point", "Target", "Select")]
    + [(f"Cursor{k}", (lambda k: lambda n: cursor(n, k))(k)) for k in ("Sword", "Arrow", "BrokenArrow", "Wand")]
)

if __name__ == "__main__":
    lp.run(BUILDERS)
