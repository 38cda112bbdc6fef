"""The battlefield: ground tiles, obstacles and backdrops of the six settings, and the constructions.

Settings: Forest, Creep, Castle, CastleCreep, Dungeon, Ship. Per setting S: BattleTileS (a hex of ground, flat in
the map's plane), BattlePropS0..2 (obstacles standing on a hex) and BattleBackdropS (scenery along the top of the
field, about 14 units wide). Constructions: CastleWall, CastleTower and CastleGate with their Ruin and Scheme
(the flat outline) meshes, dark looks (_villain) for the creeped castle, CryptFence, ShipDeckA and ShipDeckB,
BattleBarrelLeft and BattleBarrelRight.

blender -b --factory-startup -P tools/art/battlefield.py -- [OUT_FOLDER [NAME...]]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import lowpoly as lp  # noqa: E402

C = lp.COMMON
V = lp.OWNERS["villain"]
SETTINGS = ["Forest", "Creep", "Castle", "CastleCreep", "Dungeon", "Ship"]
HEX_R = 0.5 / math.cos(math.radians(30))

GROUND = {
    "Forest": (C["grass"], lp.hexcolor("5a8a30"), C["leaf_dark"]),
    "Creep": (lp.hexcolor("4a3a52"), lp.hexcolor("5a4662"), lp.hexcolor("7a3a8a")),
    "Castle": (lp.hexcolor("8a9a50"), lp.hexcolor("a0a070"), C["dirt"]),
    "CastleCreep": (lp.hexcolor("4e4650"), lp.hexcolor("5e5460"), lp.hexcolor("6a3a7a")),
    "Dungeon": (lp.hexcolor("5a5248"), lp.hexcolor("6a6258"), lp.hexcolor("3e3832")),
    "Ship": (lp.hexcolor("b08a58"), lp.hexcolor("9a7648"), lp.hexcolor("6a4a2a")),
}


def hexagon(r, cx=0.0, cy=0.0):
    return [(cx + r * math.cos(math.radians(30 + 60 * i)), cy + r * math.sin(math.radians(30 + 60 * i)))
            for i in range(6)]


def tile(name, setting):
    m = lp.Model(name)
    part = m.part("Ground", None, (0, 0, 0))
    base, light, speck = GROUND[setting]
    m.decal(part, hexagon(HEX_R), base)
    if setting == "Ship":
        for i in range(-2, 3):
            m.decal(part, [(-0.5, i * 0.2 - 0.006), (0.5, i * 0.2 - 0.006), (0.5, i * 0.2 + 0.006),
                           (-0.5, i * 0.2 + 0.006)], speck, z=0.002)  # plank seams
    else:
        for (x, y), r in (((-0.2, 0.15), 0.09), ((0.18, -0.1), 0.07), ((0.05, 0.3), 0.05)):
            m.decal(part, hexagon(r, x, y), light, z=0.002)
        m.decal(part, hexagon(0.035, -0.15, -0.25), speck, z=0.003)
    return m


# ----- obstacles


def prop(name, setting, k):
    m = lp.Model(name)
    part = m.part("Obstacle", None, (0, 0, 0))
    dark = setting in ("Creep", "CastleCreep")
    if setting in ("Forest", "Castle") and k == 0 or setting == "Creep" and k == 0:
        return _tree(m, part, dark)
    if setting in ("Forest", "Creep", "Castle", "CastleCreep") and k == 1:
        stone = V["stone"] if dark else C["stone"]
        m.loft(part, [[(-0.3, 0, 0.2), (0.28, 0, 0.22), (0.3, 0, -0.2), (-0.25, 0, -0.22)],
                      [(-0.2, 0.3, 0.1), (0.18, 0.32, 0.12), (0.2, 0.3, -0.1), (-0.15, 0.28, -0.12)],
                      [(-0.05, 0.42, 0.02), (0.05, 0.44, 0.02), (0.06, 0.4, -0.02), (-0.04, 0.4, -0.02)]], stone,
               colors=[lp.shade(stone, 0.9), stone, lp.shade(stone, 1.1)])
        return m
    if setting == "Forest" and k == 2:
        m.prism(part, (0, 0.1, 0), 0.14, 0.2, C["wood"], sides=6, top=0.12)
        m.prism(part, (0, 0.201, 0), 0.12, 0.004, C["straw"], sides=6)
        m.sphere(part, (0.2, 0.12, 0.1), 0.14, C["leaf_dark"], sides=5, rings=3)
        return m
    if setting == "Castle" and k == 2 or setting == "CastleCreep" and k == 0:
        # A cart of supplies.
        wood = lp.shade(C["wood"], 0.7 if dark else 1.0)
        m.box(part, (0, 0.22, 0), (0.5, 0.14, 0.32), wood)
        m.box(part, (-0.05, 0.36, 0), (0.3, 0.14, 0.26), C["cloth"] if not dark else V["wall"])
        for x in (-0.16, 0.16):
            m.prism(part, (x, 0.12, 0.18), 0.12, 0.04, C["wood_dark"], sides=8, rot=(90, 0, 0))
        m.box(part, (0.35, 0.2, 0), (0.3, 0.03, 0.03), wood, rot=(0, 0, -15))
        return m
    if setting in ("Creep", "CastleCreep") and k in (0, 2):
        # Crystals of the creep: tall shards that glow.
        for (x, z, h, a) in ((0, 0, 0.55, 0), (0.15, 0.08, 0.35, -20), (-0.14, 0.05, 0.3, 18)):
            m.prism(part, (x, h / 2, z), 0.07, h, V["glow"] + (1.0,), sides=4, top=0.0, rot=(0, 0, a))
        m.prism(part, (0, 0.03, 0), 0.22, 0.06, V["stone"], sides=6)
        return m
    if setting == "Dungeon":
        if k == 0:  # a stalagmite
            m.prism(part, (0, 0.3, 0), 0.16, 0.6, lp.hexcolor("7a7064"), sides=5, top=0.0)
            m.prism(part, (0.15, 0.15, 0.05), 0.08, 0.3, lp.hexcolor("6a6054"), sides=5, top=0.0)
        elif k == 1:  # a broken pillar
            m.prism(part, (0, 0.25, 0), 0.13, 0.5, lp.hexcolor("8a8478"), sides=8)
            m.prism(part, (0, 0.03, 0), 0.18, 0.06, lp.hexcolor("8a8478"), sides=8)
            m.box(part, (0.25, 0.05, 0.1), (0.22, 0.1, 0.12), lp.hexcolor("7a7468"), rot=(0, 30, 0))
        else:  # bones
            for a, x in ((20, -0.1), (-35, 0.08), (70, 0.0)):
                m.box(part, (x, 0.03, 0), (0.28, 0.035, 0.035), C["bone"], rot=(0, a, 0))
            m.sphere(part, (0.12, 0.07, 0.06), 0.07, C["bone"], sides=5, rings=3)
        return m
    # Ship: crates, a coil of rope, the mainmast.
    if k == 0:
        m.box(part, (0, 0.15, 0), (0.3, 0.3, 0.3), C["wood"])
        m.box(part, (0.12, 0.4, -0.05), (0.2, 0.2, 0.2), lp.shade(C["wood"], 1.1), rot=(0, 20, 0))
    elif k == 1:
        m.prism(part, (0, 0.04, 0), 0.18, 0.08, C["straw"], sides=8)
        m.prism(part, (0, 0.081, 0), 0.08, 0.004, C["wood_dark"], sides=8)
    else:
        m.prism(part, (0, 1.0, 0), 0.07, 2.0, C["wood_dark"], sides=6)
        m.prism(part, (0, 0.08, 0), 0.14, 0.16, C["wood"], sides=6)
    return m


def _tree(m, part, dark):
    trunk = lp.hexcolor("3d3040") if dark else C["wood"]
    leaf = lp.hexcolor("5a4a66") if dark else C["leaf"]
    m.prism(part, (0, 0.2, 0), 0.07, 0.4, trunk, sides=5, top=0.05)
    if dark:
        for a in (-40, 30, 70):
            m.box(part, (0.1 * math.sin(math.radians(a)), 0.5, 0), (0.03, 0.3, 0.03), trunk, rot=(0, 0, a))
    else:
        m.sphere(part, (0, 0.65, 0), 0.32, leaf, sides=6, rings=3)
        m.sphere(part, (0.15, 0.5, 0.1), 0.18, C["leaf_dark"], sides=5, rings=3)
    return m


# ----- backdrops


def backdrop(name, setting):
    m = lp.Model(name)
    part = m.part("Scenery", None, (0, 0, 0))
    width = 14.0
    base, light, speck = GROUND[setting]
    if setting in ("Forest", "Creep", "Castle", "CastleCreep"):
        dark = setting.endswith("Creep") or setting == "Creep"
        hill = lp.shade(base, 0.8)
        m.loft(part, [[(-width / 2, 0, -0.3), (width / 2, 0, -0.3), (width / 2, 0, -0.8), (-width / 2, 0, -0.8)],
                      [(-width / 2, 0.5, -0.55), (width / 2, 0.7, -0.55), (width / 2, 0.7, -0.6), (-width / 2, 0.5, -0.6)]],
               hill)
        for i in range(15):
            x = -width / 2 + 0.5 + i * (width - 1) / 14
            h = 0.9 + 0.35 * math.sin(i * 2.3)
            leaf = (lp.hexcolor("4a3a58") if dark else (C["leaf_dark"] if i % 2 else C["leaf"]))
            m.prism(part, (x, 0.5 + h / 2, -0.7), 0.05, h, lp.hexcolor("3d3040") if dark else C["wood_dark"], sides=4)
            if setting in ("Forest", "Castle"):
                m.prism(part, (x, 0.75 + h * 0.6, -0.65), 0.32, h * 0.9, leaf, sides=5, top=0.0)
            else:
                m.box(part, (x + 0.1, 0.5 + h * 0.8, -0.7), (0.03, 0.3, 0.03), lp.hexcolor("3d3040"), rot=(0, 0, -40))
        if setting.startswith("Castle"):
            stone = V["stone"] if dark else C["stone"]
            m.box(part, (0, 1.1, -0.9), (5.0, 1.2, 0.3), stone)
            for x in (-2.5, 2.5):
                m.prism(part, (x, 1.4, -0.9), 0.35, 1.8, stone, sides=6)
                m.prism(part, (x, 2.6, -0.9), 0.45, 0.7, V["roof"] if dark else lp.OWNERS["none"]["roof"], sides=6,
                        top=0.0)
    elif setting == "Dungeon":
        wall = lp.hexcolor("4a4238")
        m.loft(part, [[(-width / 2, 0, -0.3), (width / 2, 0, -0.3), (width / 2, 0, -0.9), (-width / 2, 0, -0.9)],
                      [(-width / 2, 1.6, -0.6), (width / 2, 1.4, -0.6), (width / 2, 1.4, -0.9), (-width / 2, 1.6, -0.9)]],
               wall, colors=[wall, lp.shade(wall, 1.15)])
        for i in range(9):
            x = -width / 2 + 1 + i * 1.5
            m.prism(part, (x, 1.2, -0.35), 0.12, 0.6, lp.hexcolor("6a6054"), sides=5, top=0.0, rot=(0, 0, 180))
            if i % 3 == 1:
                m.box(part, (x + 0.4, 0.8, -0.3), (0.08, 0.12, 0.02), (1.0, 0.7, 0.3, 1.0))  # a torch
    else:
        sea = C["water"]
        m.decal(part, [(-width / 2, 0.0), (width / 2, 0.0), (width / 2, 0.9), (-width / 2, 0.9)], sea, z=-0.9)
        for i in range(12):
            x = -width / 2 + 0.6 + i * 1.15
            m.decal(part, [(x, 0.3), (x + 0.5, 0.3), (x + 0.25, 0.38)], (0.85, 0.95, 1.0, 1.0), z=-0.88)
        m.box(part, (0, 0.15, -0.3), (width, 0.08, 0.06), C["wood_dark"])  # the rail
        for i in range(15):
            m.box(part, (-width / 2 + 0.5 + i * 0.93, 0.08, -0.3), (0.05, 0.16, 0.05), C["wood"])
    return m


# ----- constructions


def castle_piece(name, kind, state, dark):
    """kind: Wall, Tower or Gate; state: "" (standing), "Ruin" or "Scheme" (the flat outline of the piece)."""
    m = lp.Model(name)
    part = m.part("Piece", None, (0, 0, 0))
    stone = V["stone"] if dark else C["stone"]
    roof = V["roof"] if dark else lp.OWNERS["none"]["roof"]
    if state == "Scheme":
        # The footprint as a flat, see-through shape: what the siege view shows of a wall section.
        color = (V["glow"] if dark else lp.hexcolor("f4f4f0")) + (0.5,)
        if kind == "Tower":
            m.decal(part, [(0.4 * math.cos(2 * math.pi * i / 8), 0.4 * math.sin(2 * math.pi * i / 8)) for i in range(8)],
                    color)
        else:
            m.decal(part, [(-0.3, 0.0), (0.3, 0.0), (0.3, 1.0), (-0.3, 1.0)], color)
        return m
    ruined = state == "Ruin"
    if kind == "Tower":
        h = 0.6 if ruined else 1.5
        m.prism(part, (0, h / 2, 0), 0.4, h, stone, sides=8, phase=0.5)
        if ruined:
            for a in range(0, 360, 90):
                r = math.radians(a)
                m.box(part, (0.3 * math.cos(r), h + 0.08, 0.3 * math.sin(r)), (0.15, 0.16 + 0.1 * (a % 180 == 0), 0.15),
                      stone, rot=(0, 0, 15))
            m.box(part, (0.5, 0.06, 0.3), (0.2, 0.12, 0.16), lp.shade(stone, 0.85), rot=(0, 30, 0))
        else:
            m.prism(part, (0, h + 0.05, 0), 0.46, 0.1, stone, sides=8, phase=0.5)
            m.prism(part, (0, h + 0.45, 0), 0.5, 0.7, roof, sides=8, top=0.0, phase=0.5)
            m.box(part, (0, h * 0.65, 0.4), (0.12, 0.2, 0.02), C["black"])
    else:
        h = 0.45 if ruined else 1.0
        m.box(part, (0, h / 2, 0), (0.6, h, 0.5), stone)
        if kind == "Gate" and not ruined:
            m.box(part, (0.0, 0.3, 0.255), (0.45, 0.6, 0.02), C["wood_dark"])
            for x in (-0.12, 0.0, 0.12):
                m.box(part, (x, 0.3, 0.27), (0.025, 0.58, 0.01), C["black"])
        if ruined:
            for x, hh in ((-0.2, 0.2), (0.02, 0.1), (0.2, 0.25)):
                m.box(part, (x, h + hh / 2, 0.0), (0.18, hh, 0.45), stone, rot=(0, 0, 15))
            m.box(part, (0.45, 0.07, 0.2), (0.2, 0.14, 0.2), lp.shade(stone, 0.85), rot=(0, 25, 0))
        else:
            for x in (-0.225, 0.0, 0.225):
                m.box(part, (x, h + 0.08, 0.0), (0.13, 0.16, 0.5), stone)
            for y in (0.3, 0.6):
                m.box(part, (0.0, y, 0.251), (0.6, 0.012, 0.005), lp.shade(stone, 0.8))
    return m


def crypt_fence(name):
    m = lp.Model(name)
    part = m.part("Fence", None, (0, 0, 0))
    iron = lp.hexcolor("3a3a44")
    m.box(part, (0, 0.06, 0), (0.2, 0.12, 1.0), C["stone_dark"])
    for z in (-0.4, -0.2, 0.0, 0.2, 0.4):
        m.box(part, (0, 0.4, z), (0.03, 0.6, 0.03), iron)
        m.prism(part, (0, 0.74, z), 0.03, 0.08, iron, sides=4, top=0.0)
    m.box(part, (0, 0.6, 0), (0.025, 0.03, 1.0), iron)
    return m


def deck(name, side):
    m = lp.Model(name)
    part = m.part("Deck", None, (0, 0, 0))
    # The deck of one ship: planks across 6 columns by 9 rows of cells, a rail on the sea side.
    w, h = 6.0, 9.0
    planks = lp.hexcolor("b08a58")
    m.decal(part, [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)], planks)
    for i in range(1, 12):
        x = -w / 2 + i * w / 12
        m.decal(part, [(x - 0.01, -h / 2), (x + 0.01, -h / 2), (x + 0.01, h / 2), (x - 0.01, h / 2)],
                lp.hexcolor("6a4a2a"), z=0.002)
    rail_x = -w / 2 if side == "A" else w / 2
    m.box(part, (rail_x, 0, 0.0), (0.15, h, 0.15), C["wood_dark"])
    for i in range(9):
        m.box(part, (rail_x, -h / 2 + 0.5 + i, 0.1), (0.1, 0.1, 0.2), C["wood"])
    return m


def battle_barrel(name, facing):
    m = lp.Model(name)
    part = m.part("Barrel", None, (0, 0, 0))
    # Lying on its side, the lid toward facing (+1 right, -1 left).
    rings = []
    for t, r in ((-0.25, 0.16), (0.0, 0.2), (0.25, 0.16)):
        rings.append([(t * facing, 0.2 + r * math.cos(2 * math.pi * i / 8), r * math.sin(2 * math.pi * i / 8))
                      for i in range(8)])
    m.loft(part, rings, C["wood"])
    for t in (-0.15, 0.15):
        m.prism(part, (t * facing, 0.2, 0), 0.19, 0.03, C["stone_dark"], sides=8, rot=(0, 0, 90))
    m.prism(part, (0.252 * facing, 0.2, 0), 0.12, 0.01, C["wood_dark"], sides=8, rot=(0, 0, 90))
    return m


BUILDERS = (
    [(f"BattleTile{s}", (lambda s: lambda n: tile(n, s))(s)) for s in SETTINGS]
    + [(f"BattleProp{s}{k}", (lambda s, k: lambda n: prop(n, s, k))(s, k)) for s in SETTINGS for k in range(3)]
    + [(f"BattleBackdrop{s}", (lambda s: lambda n: backdrop(n, s))(s)) for s in SETTINGS]
    + [(f"Castle{k}{st}{'_villain' if d else ''}", (lambda k, st, d: lambda n: castle_piece(n, k, st, d))(k, st, d))
       for d in (False, True) for k in ("Wall", "Tower", "Gate") for st in ("", "Ruin", "Scheme")]
    + [("CryptFence", crypt_fence), ("ShipDeckA", lambda n: deck(n, "A")), ("ShipDeckB", lambda n: deck(n, "B")),
       ("BattleBarrelLeft", lambda n: battle_barrel(n, -1)), ("BattleBarrelRight", lambda n: battle_barrel(n, 1))]
)

if __name__ == "__main__":
    lp.run(BUILDERS)
