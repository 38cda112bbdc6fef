"""Trees, rocks, props, reefs and the dig heap of the world map.

Trees and rocks have a creeped look (NAME_villain). A tree's crown hangs on "Crown", which its idle clip sways;
trees stay under 100 triangles, because a world has thousands of them.

blender -b --factory-startup -P tools/art/nature.py -- [OUT_FOLDER [NAME...]]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import lowpoly as lp  # noqa: E402

C = lp.COMMON
O = lp.OWNERS


def sway(m, length, angle):
    c = m.clip("idle", length, loop=True, default=True)
    c.key("Crown", length / 4, rot=(angle * 0.4, 0, -angle)).key("Crown", 3 * length / 4, rot=(-angle * 0.4, 0, angle))


def tree(name, kind, creeped):
    m = lp.Model(name)
    trunk_c = lp.hexcolor("3d3040") if creeped else C["wood"]
    leaf = lp.hexcolor("6a4a7a") if creeped else C["leaf"]
    dark = lp.hexcolor("4a3458") if creeped else C["leaf_dark"]
    trunk = m.part("Trunk", None, (0, 0, 0))
    crown = m.part("Crown", trunk, (0, 0.15, 0))
    if kind == 0:  # broadleaf: a round crown of two lumps
        m.prism(trunk, (0, 0.12, 0), 0.045, 0.24, trunk_c, sides=4, top=0.035)
        m.sphere(crown, (0, 0.4, 0), 0.22, leaf, sides=5, rings=3, scale=(1.0, 0.9, 1.0))
        m.sphere(crown, (0.1, 0.3, 0.06), 0.13, dark, sides=5, rings=3)
    elif kind == 1:  # pine: stacked cones
        m.prism(trunk, (0, 0.08, 0), 0.04, 0.16, trunk_c, sides=4)
        for i, (y, r) in enumerate(((0.3, 0.22), (0.48, 0.17), (0.64, 0.11))):
            m.prism(crown, (0, y, 0), r, 0.26, dark if i % 2 else leaf, sides=5, top=0.0)
    elif kind == 2:  # birch: a thin pale trunk, a tall crown
        m.prism(trunk, (0, 0.16, 0), 0.03, 0.32, lp.hexcolor("8a8a8a") if creeped else C["white"], sides=4)
        m.box(trunk, (0.0, 0.16, 0.031), (0.02, 0.02, 0.01), C["black"])
        m.sphere(crown, (0, 0.5, 0), 0.17, leaf, sides=5, rings=3, scale=(0.85, 1.3, 0.85))
    else:  # palm: a bent trunk and fronds
        m.prism(trunk, (0.03, 0.2, 0), 0.035, 0.4, trunk_c, sides=4, top=0.025, rot=(0, 0, -8))
        for a in range(0, 360, 72):
            r = math.radians(a)
            m.box(crown, (0.06 + 0.13 * math.cos(r), 0.4, 0.13 * math.sin(r)), (0.26, 0.02, 0.07), leaf,
                  rot=(0, -a, -20))
    if creeped:
        m.box(trunk, (0.0, 0.1, 0.045), (0.03, 0.03, 0.01), O["villain"]["glow"])
    sway(m, 3.0 + kind * 0.4, 2.5)
    return m


def rock(name, kind, creeped):
    m = lp.Model(name)
    stone = O["villain"]["stone"] if creeped else C["stone"]
    body = m.part("Stone", None, (0, 0, 0))
    shapes = [
        [(-0.3, 0.0, 0.2), (0.25, 0.0, 0.25), (0.32, 0.0, -0.15), (-0.2, 0.0, -0.25)],
        [(-0.2, 0.0, 0.15), (0.2, 0.0, 0.18), (0.22, 0.0, -0.12), (-0.15, 0.0, -0.18)],
        [(-0.35, 0.0, 0.1), (0.1, 0.0, 0.25), (0.3, 0.0, 0.0), (0.0, 0.0, -0.25)],
    ]
    base = shapes[kind]
    heights = [0.35, 0.5, 0.28][kind]
    mid = [(x * 0.85 + 0.02, heights * 0.6, z * 0.85) for x, _, z in base]
    top = [(x * 0.35 - 0.03, heights, z * 0.4) for x, _, z in base]
    m.loft(body, [base, mid, top], stone, colors=[lp.shade(stone, 0.85), stone, lp.shade(stone, 1.1)])
    if kind == 0:
        m.loft(body, [[(x * 0.4 + 0.3, 0, z * 0.4 + 0.12) for x, _, z in base],
                      [(x * 0.2 + 0.3, 0.16, z * 0.2 + 0.12) for x, _, z in base]], lp.shade(stone, 0.95))
    if creeped:
        m.box(body, (0.05, heights * 0.6, 0.2), (0.05, 0.05, 0.02), O["villain"]["glow"])
    return m


def prop(name, kind):
    m = lp.Model(name)
    body = m.part("Prop", None, (0, 0, 0))
    if kind == "Haystack":
        m.prism(body, (0, 0.12, 0), 0.2, 0.24, C["straw"], sides=6, top=0.16)
        m.prism(body, (0, 0.3, 0), 0.16, 0.12, lp.shade(C["straw"], 1.08), sides=6, top=0.0)
    elif kind == "Fence":
        for x in (-0.3, 0.0, 0.3):
            m.box(body, (x, 0.1, 0), (0.04, 0.2, 0.04), C["wood"])
        for y in (0.07, 0.15):
            m.box(body, (0, y, 0.02), (0.66, 0.03, 0.02), lp.shade(C["wood"], 1.1))
    elif kind == "Crops":
        m.box(body, (0, 0.01, 0), (0.6, 0.02, 0.4), C["dirt"])
        for i in range(3):
            m.box(body, (0, 0.05, -0.13 + i * 0.13), (0.55, 0.06, 0.05), C["straw"] if i % 2 else C["grass"])
    elif kind == "Flowers":
        for i, (x, z) in enumerate(((-0.1, 0.05), (0.08, -0.06), (0.12, 0.1), (-0.05, -0.12))):
            m.box(body, (x, 0.04, z), (0.015, 0.08, 0.015), C["leaf_dark"])
            m.box(body, (x, 0.085, z), (0.05, 0.03, 0.05), [C["red"], C["gold"], C["white"], lp.hexcolor("b05ad0")][i])
    elif kind == "Stump":
        m.prism(body, (0, 0.06, 0), 0.09, 0.12, C["wood"], sides=6)
        m.prism(body, (0, 0.121, 0), 0.075, 0.005, C["straw"], sides=6)
        m.box(body, (0.16, 0.04, 0.05), (0.22, 0.07, 0.07), C["wood_dark"], rot=(0, 20, 0))
    elif kind == "Well":
        m.prism(body, (0, 0.08, 0), 0.14, 0.16, C["stone"], sides=8)
        m.prism(body, (0, 0.161, 0), 0.11, 0.005, C["water"], sides=8)
        for x in (-0.13, 0.13):
            m.box(body, (x, 0.24, 0), (0.03, 0.2, 0.03), C["wood"])
        m.loft(body, [[(-0.18, 0.32, -0.12), (-0.18, 0.32, 0.12), (-0.18, 0.42, 0)],
                      [(0.18, 0.32, -0.12), (0.18, 0.32, 0.12), (0.18, 0.42, 0)]], C["red"])
    return m


def reef(name, kind):
    m = lp.Model(name)
    body = m.part("Reef", None, (0, 0, 0))
    foam = (0.85, 0.95, 1.0, 0.7)
    spots = [((-0.1, 0.05), 0.16, 0.18), ((0.15, -0.08), 0.1, 0.12)] if kind == 0 else \
        [((0.0, 0.0), 0.2, 0.12), ((-0.2, 0.12), 0.08, 0.1), ((0.2, 0.1), 0.07, 0.16)]
    if kind == 2:
        spots = [((-0.15, -0.05), 0.12, 0.22), ((0.1, 0.05), 0.14, 0.14), ((0.25, -0.12), 0.06, 0.08)]
    for (x, z), r, h in spots:
        m.prism(body, (x, h / 2 - 0.03, z), r, h, C["stone_dark"], sides=5, top=r * 0.4)
        m.prism(body, (x, 0.005, z), r * 1.35, 0.01, foam, sides=6)
    return m


def heap(name):
    m = lp.Model(name)
    body = m.part("Pile", None, (0, 0, 0))
    # A dug hole with the earth thrown beside it and a spade in the pile.
    m.prism(body, (0, 0.005, 0.05), 0.16, 0.01, lp.shade(C["dirt"], 0.5), sides=7)
    m.prism(body, (-0.15, 0.06, -0.05), 0.14, 0.12, C["dirt"], sides=6, top=0.04)
    m.box(body, (-0.1, 0.18, -0.05), (0.02, 0.22, 0.02), C["wood"], rot=(0, 0, -20))
    m.box(body, (-0.14, 0.07, -0.05), (0.06, 0.08, 0.01), C["steel"], rot=(0, 0, -20))
    return m


BUILDERS = (
    [(f"Tree{k}" + ("_villain" if c else ""), (lambda k, c: lambda n: tree(n, k, c))(k, c))
     for c in (False, True) for k in range(4)]
    + [(f"Rock{k}" + ("_villain" if c else ""), (lambda k, c: lambda n: rock(n, k, c))(k, c))
       for c in (False, True) for k in range(3)]
    + [(k, (lambda k: lambda n: prop(n, k))(k)) for k in ("Haystack", "Fence", "Crops", "Flowers", "Stump", "Well")]
    + [(f"Reef{k}", (lambda k: lambda n: reef(n, k))(k)) for k in range(3)]
    + [("Heap", heap)]
)

if __name__ == "__main__":
    lp.run(BUILDERS)
