"""The buildings of the world map, the treasures and the fallen capital.

Buildings that change hands come in one file per owner: NAME (no owner), NAME_hero and NAME_villain (creeped).
They face the viewer (+z) and stand on their cell's centre. Animated parts: the castle's and capital's "Flag", the
village's "Fan" (its idle clip turns it).

blender -b --factory-startup -P tools/art/buildings.py -- [OUT_FOLDER [NAME...]]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import lowpoly as lp  # noqa: E402

C = lp.COMMON
O = lp.OWNERS


# ----- pieces


def house(m, part, at, w, d, h, wall, roof, roof_h=None, door=True, windows=1, chimney=False):
    """A box house with a gable roof running along x; at is the centre of its footprint."""
    x, y, z = at
    roof_h = h * 0.7 if roof_h is None else roof_h
    m.box(part, (x, y + h / 2, z), (w, h, d), wall)
    e = 0.04
    m.loft(part, [[(x - w / 2 - e, y + h, z - d / 2 - e), (x - w / 2 - e, y + h, z + d / 2 + e),
                   (x - w / 2 - e, y + h + roof_h, z)],
                  [(x + w / 2 + e, y + h, z - d / 2 - e), (x + w / 2 + e, y + h, z + d / 2 + e),
                   (x + w / 2 + e, y + h + roof_h, z)]], roof)
    if door:
        m.box(part, (x, y + h * 0.28, z + d / 2), (w * 0.22, h * 0.55, 0.02), C["wood_dark"])
    for i in range(windows):
        wx = x + (i + 1) * w / (windows + 1) - w / 2
        if door and abs(wx - x) < w * 0.15:
            wx += w * 0.25
        m.box(part, (wx, y + h * 0.65, z + d / 2), (w * 0.14, h * 0.2, 0.02), O["none"]["glow"])
    if chimney:
        m.box(part, (x + w * 0.3, y + h + roof_h * 0.7, z - d * 0.15), (0.06, roof_h * 0.8, 0.06), C["stone_dark"])


def tower(m, part, at, r, h, wall, roof, sides=6, cone=True, battlements=False):
    x, y, z = at
    m.prism(part, (x, y + h / 2, z), r, h, wall, sides=sides, phase=0.5)
    if cone:
        m.prism(part, (x, y + h + r * 0.9, z), r * 1.25, r * 1.8, roof, sides=sides, top=0.0, phase=0.5)
    if battlements:
        m.prism(part, (x, y + h + 0.03, z), r * 1.12, 0.06, wall, sides=sides, phase=0.5)
        for i in range(sides):
            a = 2 * math.pi * (i + 0.5) / sides
            m.box(part, (x + r * math.cos(a), y + h + 0.09, z + r * math.sin(a)), (0.05, 0.06, 0.05), wall)
    m.box(part, (x, y + h * 0.7, z + r * 0.9), (r * 0.3, r * 0.4, 0.02), C["black"])


def wall(m, part, a, b, h, thick, color, merlons=4):
    """A straight wall from a to b (points on the ground, x and z) with merlons on top."""
    (ax, az), (bx, bz) = a, b
    length = math.hypot(bx - ax, bz - az)
    angle = math.degrees(math.atan2(bz - az, bx - ax))
    cx, cz = (ax + bx) / 2, (az + bz) / 2
    m.box(part, (cx, h / 2, cz), (length, h, thick), color, rot=(0, -angle, 0))
    for i in range(merlons):
        t = (i + 0.5) / merlons - 0.5
        m.box(part, (cx + t * (bx - ax), h + 0.04, cz + t * (bz - az)), (length / merlons * 0.5, 0.08, thick * 1.05),
              color, rot=(0, -angle, 0))


def flag(m, parent, at, color, height=0.35):
    x, y, z = at
    m.prism(parent, (x, y + height / 2, z), 0.012, height, C["wood_dark"], sides=4)
    f = m.part("Flag", parent, (x, y + height, z))
    m.slab(f, [(0, 0), (0.2, -0.02), (0.16, -0.06), (0.2, -0.1), (0, -0.1)], 0.01, color, center=(x + 0.01, y + height, z))
    return f


def ground(m, part, radius, color, sides=8, y=0.0):
    m.prism(part, (0, y + 0.015, 0), radius, 0.03, color, sides=sides, phase=0.5)


# ----- buildings, each built for an owner


def castle(name, owner):
    m = lp.Model(name)
    p = O[owner]
    base = m.part("Keep", None, (0, 0, 0))
    stone = p["stone"]
    ground(m, base, 0.8, lp.shade(p["ground"], 0.9))
    for a, b in (((-0.5, 0.35), (0.5, 0.35)), ((-0.5, -0.35), (0.5, -0.35)), ((-0.5, -0.35), (-0.5, 0.35)),
                 ((0.5, -0.35), (0.5, 0.35))):
        wall(m, base, a, b, 0.32, 0.07, stone)
    for x in (-0.5, 0.5):
        for z in (-0.35, 0.35):
            tower(m, base, (x, 0, z), 0.11, 0.5, stone, p["roof"])
    m.box(base, (0, 0.12, 0.39), (0.16, 0.24, 0.02), C["wood_dark"])  # gate
    tower(m, base, (0, 0, -0.05), 0.18, 0.8, lp.shade(stone, 1.08), p["roof"], sides=4, cone=True)
    flag(m, base, (0, 0.8 + 0.3, -0.05), p["banner"])
    return m


def capital(name, owner, fallen=False):
    m = lp.Model(name)
    p = O[owner]
    base = m.part("City", None, (0, 0, 0))
    stone = lp.shade(p["stone"], 1.15) if fallen else p["stone"]
    roof = lp.shade(p["roof"], 0.55) if fallen else p["roof"]
    ground(m, base, 1.35, lp.shade(p["ground"], 0.85), sides=10)
    pts = [(-1.0, 0.7), (1.0, 0.7), (1.1, -0.5), (-1.1, -0.5)]
    for a, b in zip(pts, pts[1:] + pts[:1]):
        wall(m, base, a, b, 0.22 if fallen else 0.38, 0.08, stone, merlons=0 if fallen else 6)
    for q in pts:
        tower(m, base, (q[0], 0, q[1]), 0.13, 0.3 if fallen else 0.6, stone, roof, cone=not fallen,
              battlements=fallen)
    m.box(base, (0, 0.14, 0.72), (0.22, 0.28, 0.02), C["black"] if fallen else C["wood_dark"])
    for i, (x, z) in enumerate(((-0.55, 0.2), (0.55, 0.15), (-0.5, -0.2), (0.5, -0.25))):
        house(m, base, (x, 0, z), 0.34, 0.26, 0.22 if not fallen else 0.12, p["wall"] if not fallen else stone, roof,
              windows=1)
    # The palace: a great hall under a central tower, the tallest thing on the map.
    m.box(base, (0, 0.3, -0.05), (0.55, 0.6, 0.45), lp.shade(p["wall"], 1.05) if not fallen else stone)
    if fallen:
        m.box(base, (0.1, 0.66, -0.05), (0.3, 0.12, 0.4), stone, rot=(0, 0, 12))
        m.box(base, (-0.3, 0.06, 0.45), (0.22, 0.12, 0.14), lp.shade(stone, 0.8), rot=(0, 30, 8))  # rubble
        m.box(base, (0.35, 0.05, 0.5), (0.16, 0.1, 0.12), lp.shade(stone, 0.75), rot=(0, -20, -10))
    else:
        m.loft(base, [[(-0.3, 0.6, 0.25), (0.3, 0.6, 0.25), (0.3, 0.6, -0.35), (-0.3, 0.6, -0.35)],
                      [(-0.1, 0.85, -0.05), (0.1, 0.85, -0.05), (0.1, 0.85, -0.05), (-0.1, 0.85, -0.05)]], roof)
        tower(m, base, (0, 0.6, -0.05), 0.12, 0.55, lp.shade(p["wall"], 1.05), roof, sides=6)
        flag(m, base, (0, 1.15 + 0.22, -0.05), p["banner"], height=0.3)
        for x in (-0.2, 0.0, 0.2):
            m.box(base, (x, 0.4, 0.175), (0.06, 0.14, 0.02), p["glow"])
    return m


def town(name, owner):
    m = lp.Model(name)
    p = O[owner]
    base = m.part("Houses", None, (0, 0, 0))
    ground(m, base, 0.85, lp.shade(p["ground"], 0.95))
    # A low palisade and houses of different heights around a chapel.
    for i in range(12):
        a = 2 * math.pi * i / 12
        if abs(math.sin(a) - 1) < 0.3:
            continue  # the gap of the gate faces the viewer
        m.box(base, (0.78 * math.cos(a), 0.1, 0.6 * math.sin(a)), (0.05, 0.2, 0.05), p["wood"])
    house(m, base, (-0.35, 0, -0.15), 0.36, 0.3, 0.28, p["wall"], p["roof"], chimney=True)
    house(m, base, (0.32, 0, -0.2), 0.4, 0.3, 0.22, p["wall"], lp.shade(p["roof"], 0.85), windows=2)
    house(m, base, (0.0, 0, 0.25), 0.32, 0.26, 0.2, p["wall"], p["roof"])
    tower(m, base, (0.05, 0, -0.35), 0.08, 0.55, p["stone"], p["roof"], sides=4)  # chapel spire
    flag(m, base, (0.05, 0.55 + 0.16, -0.35), p["banner"], height=0.2)
    return m


def village(name, owner):
    m = lp.Model(name)
    p = O[owner]
    base = m.part("Mill", None, (0, 0, 0))
    ground(m, base, 0.6, lp.shade(p["ground"], 1.0))
    thatch = C["straw"] if owner != "villain" else lp.shade(p["roof"], 1.2)
    house(m, base, (-0.22, 0, 0.12), 0.3, 0.24, 0.18, p["wall"], thatch)
    # The windmill: a tapered tower with a cap; its four sails turn on the Fan node.
    m.prism(base, (0.22, 0.25, -0.1), 0.12, 0.5, p["wall"], sides=6, top=0.08)
    m.prism(base, (0.22, 0.55, -0.1), 0.1, 0.12, thatch, sides=6, top=0.0)
    m.box(base, (0.22, 0.14, 0.01), (0.06, 0.14, 0.02), C["wood_dark"])
    fan = m.part("Fan", base, (0.22, 0.46, 0.04))
    for a in (0, 90, 180, 270):
        r = math.radians(a)
        cx, cy = 0.22 + 0.16 * math.cos(r), 0.46 + 0.16 * math.sin(r)
        m.box(fan, (cx, cy, 0.05), (0.32, 0.025, 0.015), p["wood"], rot=(0, 0, a))
        ox, oy = 0.22 + 0.2 * math.cos(r) - 0.035 * math.sin(r), 0.46 + 0.2 * math.sin(r) + 0.035 * math.cos(r)
        m.box(fan, (ox, oy, 0.06), (0.2, 0.06, 0.01), C["cloth"], rot=(0, 0, a))
    m.box(fan, (0.22, 0.46, 0.06), (0.04, 0.04, 0.03), C["wood_dark"])
    c = m.clip("idle", 4.0, loop=True, default=True)
    # A full turn in four linear quarters (a half turn or more would take the short way round).
    for i in range(1, 4):
        c.key("Fan", i * 1.0, rot=(0, 0, -90 * i))
    c.key("Fan", 0.0, rot=(0, 0, 0)).key("Fan", 4.0, rot=(0, 0, -360))
    return m


def tavern(name, owner, variant):
    m = lp.Model(name)
    p = O[owner]
    base = m.part("Inn", None, (0, 0, 0))
    ground(m, base, 0.55, lp.shade(p["ground"], 0.95))
    walls = [p["wall"], lp.hexcolor("c8a878"), lp.hexcolor("b8b0a0"), lp.hexcolor("d8c8a8")][variant]
    roofs = [p["roof"], lp.hexcolor("4a6a3a"), lp.hexcolor("5a4a6a"), lp.hexcolor("8a4a2a")][variant]
    if owner == "villain":
        walls, roofs = p["wall"], p["roof"]
    house(m, base, (0, 0, 0), 0.55, 0.36, 0.3, walls, roofs, windows=2, chimney=variant % 2 == 0)
    if variant >= 2:
        house(m, base, (-0.38, 0, -0.05), 0.22, 0.26, 0.2, walls, lp.shade(roofs, 0.85), door=False)
    # The hanging sign tells the taverns apart: a mug, a shield, a skull or a fish.
    m.box(base, (0.34, 0.32, 0.2), (0.12, 0.02, 0.02), C["wood_dark"])
    sign = [C["gold"], lp.hexcolor("3a6ac8"), C["bone"], lp.hexcolor("5aa8c8")][variant]
    m.box(base, (0.38, 0.25, 0.2), (0.1, 0.1, 0.015), C["wood"])
    m.box(base, (0.38, 0.25, 0.21), (0.06, 0.06, 0.01), sign)
    if variant == 1:
        m.prism(base, (-0.3, 0.1, 0.25), 0.07, 0.2, C["wood"], sides=6)  # a barrel by the door
    if variant == 3:
        m.box(base, (0.0, 0.05, 0.32), (0.4, 0.04, 0.1), C["wood"])  # a bench
    return m


def dungeon(name, owner, ruined=False):
    m = lp.Model(name)
    p = O[owner]
    base = m.part("Entrance", None, (0, 0, 0))
    rock = lp.shade(p["stone"], 0.85)
    # A rocky mound with a dark arched mouth, pillars and a lintel.
    m.loft(base, [[(-0.5, 0, 0.35), (0.5, 0, 0.35), (0.55, 0, -0.3), (-0.55, 0, -0.3)],
                  [(-0.35, 0.35, 0.2), (0.35, 0.35, 0.2), (0.4, 0.35, -0.2), (-0.4, 0.35, -0.2)],
                  [(-0.1, 0.5, 0.0), (0.15, 0.52, 0.0), (0.12, 0.5, -0.1), (-0.12, 0.48, -0.1)]], rock,
           colors=[rock, lp.shade(rock, 1.08), lp.shade(rock, 1.12)])
    m.box(base, (0, 0.14, 0.35), (0.24, 0.28, 0.04), C["black"])
    for x in (-0.15, 0.15):
        h = 0.34 if not (ruined and x > 0) else 0.16
        m.box(base, (x, h / 2, 0.38), (0.07, h, 0.07), p["stone"])
    if ruined:
        m.box(base, (-0.05, 0.36, 0.4), (0.3, 0.06, 0.08), p["stone"], rot=(0, 0, 18))
        m.box(base, (0.3, 0.04, 0.45), (0.1, 0.08, 0.1), p["stone"], rot=(0, 25, 0))
        m.box(base, (0.2, 0.03, 0.55), (0.08, 0.06, 0.08), lp.shade(p["stone"], 0.8), rot=(0, -15, 0))
    else:
        m.box(base, (0, 0.37, 0.38), (0.4, 0.06, 0.09), p["stone"])
        m.box(base, (0, 0.43, 0.4), (0.08, 0.06, 0.02), p["glow"])  # a rune over the door
    return m


def pointer(name, owner):
    m = lp.Model(name)
    p = O[owner]
    post = m.part("Post", None, (0, 0, 0))
    wood = p["wood"]
    m.prism(post, (0, 0.25, 0), 0.03, 0.5, lp.shade(wood, 0.85), sides=5)
    for y, a, color in ((0.42, 8, wood), (0.32, -10, lp.shade(wood, 1.1))):
        m.slab(post, [(-0.02, -0.04), (0.2, -0.04), (0.25, 0), (0.2, 0.04), (-0.02, 0.04)], 0.02, color,
               center=(0, y, 0.035), rot=(0, 0, a))
    m.prism(post, (0, 0.015, 0), 0.08, 0.03, lp.shade(p["ground"], 0.9), sides=6)
    if owner == "villain":
        m.box(post, (0.05, 0.2, 0.03), (0.06, 0.06, 0.01), p["glow"])  # a creep mark
    return m


def chest(name):
    m = lp.Model(name)
    body = m.part("Box", None, (0, 0, 0))
    m.box(body, (0, 0.09, 0), (0.32, 0.18, 0.22), C["wood"])
    lid = m.part("Lid", body, (0, 0.18, -0.11))
    m.loft(lid, [[(-0.165, 0.18, 0.115), (-0.165, 0.18, -0.115), (-0.165, 0.25, -0.07), (-0.165, 0.27, 0.0),
                  (-0.165, 0.25, 0.07)],
                 [(0.165, 0.18, 0.115), (0.165, 0.18, -0.115), (0.165, 0.25, -0.07), (0.165, 0.27, 0.0),
                  (0.165, 0.25, 0.07)]], C["wood_dark"])
    for x in (-0.11, 0.11):
        m.box(body, (x, 0.13, 0), (0.03, 0.27, 0.235), C["gold"])
    m.box(body, (0, 0.16, 0.115), (0.05, 0.06, 0.02), C["gold"])
    return m


def barrel(name):
    m = lp.Model(name)
    body = m.part("Staves", None, (0, 0, 0))
    m.loft(body, [[(0.11 * c, 0.0, 0.11 * s) for c, s in _ring(8)],
                  [(0.14 * c, 0.15, 0.14 * s) for c, s in _ring(8)],
                  [(0.11 * c, 0.3, 0.11 * s) for c, s in _ring(8)]], C["wood"])
    for y in (0.06, 0.24):
        m.prism(body, (0, y, 0), 0.132, 0.025, C["stone_dark"], sides=8)
    return m


def _ring(n):
    return [(math.cos(2 * math.pi * i / n), math.sin(2 * math.pi * i / n)) for i in range(n)]


def owned(base, fn, owners=lp.OWNER_ORDER):
    out = []
    for o in owners:
        nm = base if o == "none" else f"{base}_{o}"
        out.append((nm, (lambda f, ow: lambda n: f(n, ow))(fn, o)))
    return out


BUILDERS = (
    owned("Castle", castle) + owned("Capital", capital) + owned("Town", town) + owned("Village", village)
    + [(f"Tavern{v}", (lambda v: lambda n: tavern(n, "none", v))(v)) for v in range(4)]
    + [(f"Tavern{v}_villain", (lambda v: lambda n: tavern(n, "villain", v))(v)) for v in range(4)]
    + owned("Dungeon", dungeon, ("none", "villain"))
    + owned("DungeonRuins", lambda n, o: dungeon(n, o, ruined=True), ("none", "villain"))
    + owned("Pointer", pointer, ("none", "villain"))
    + [("CapitalFallen", lambda n: capital(n, "villain", fallen=True)), ("Chest", chest), ("Barrel", barrel)]
)

if __name__ == "__main__":
    lp.run(BUILDERS)
