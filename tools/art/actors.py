"""The ship, the pirates' ship, the sheep and the catapult.

The ships have no clips: their code rocks "Board", swells "Sails" and waves "Flag"; the pirates' is the hero's hull
under black sails with a skull and a black flag. The sheep walks while "Move" is
set. The catapult throws on the trigger "Fire": OnFire at the release, OnFireComplete when the arm is back.

blender -b --factory-startup -P tools/art/actors.py -- [OUT_FOLDER [NAME...]]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import figures as fg  # noqa: E402
import lowpoly as lp  # noqa: E402

C = lp.COMMON
SHADOW = (0.05, 0.08, 0.12, 0.35)


def hull_rings(length, width, height, bow=0.35, keel=0.7):
    """Deck and keel outlines of a boat pointing +x."""
    def ring(y, scale):
        hw = width / 2 * scale
        back, front = -length / 2 * scale, length / 2 - bow
        return [(back, y, -hw), (front, y, -hw), (length / 2 * (0.9 + 0.1 * scale), y, 0), (front, y, hw),
                (back, y, hw)]
    return [ring(0.0, keel), ring(height * 0.6, 0.95), ring(height, 1.0)]


def ship(name, sail=C["white"], emblem=None, banner=lp.OWNERS["hero"]["banner"], wood=C["wood"],
         dark=C["wood_dark"]):
    m = lp.Model(name)
    shadow = m.part("Shadow", None, (0, 0, 0))  # flat under the hull, not turned
    m.plate(shadow, [(-0.65, -0.3), (0.55, -0.3), (0.85, 0), (0.55, 0.3), (-0.65, 0.3)], SHADOW, y=0.005)
    # Turned a little toward the viewer like the figures; the code rocks Board and swells Sails under it.
    view = m.turn(m.part("View", None, (0, 0, 0)), (0, -20, 0))
    board = m.part("Board", view, (0, 0.1, 0))
    m.loft(board, [[(x, y + 0.02, z) for x, y, z in r] for r in hull_rings(1.4, 0.5, 0.32)], wood,
           colors=[dark, wood, wood])
    m.box(board, (0, 0.345, 0), (1.25, 0.02, 0.44), lp.hexcolor("b88a56"))  # deck
    m.box(board, (-0.6, 0.42, 0), (0.22, 0.16, 0.5), dark)  # stern castle
    m.box(board, (-0.6, 0.51, 0), (0.24, 0.02, 0.52), C["gold"])
    for i in range(3):
        m.box(board, (-0.2 + i * 0.25, 0.25, 0.255), (0.05, 0.05, 0.01), C["black"])  # oar ports
    m.prism(board, (0.05, 0.85, 0), 0.025, 1.0, dark, sides=5)  # mast
    m.box(board, (0.05, 1.1, 0), (0.03, 0.03, 0.62), dark)  # yard
    m.box(board, (0.72, 0.45, 0), (0.35, 0.025, 0.025), dark, rot=(0, 0, 20))  # bowsprit
    # A square sail bellied toward the bow, and a jib before the mast: both show broadside in profile.
    sails = m.part("Sails", board, (0.05, 1.1, 0))
    m.loft(sails, [[(0.0, 1.08, -0.05), (-0.5, 1.08, -0.05), (-0.46, 0.5, -0.05), (0.0, 0.5, -0.05)],
                   [(0.02, 1.08, 0.0), (-0.48, 1.06, 0.02), (-0.44, 0.52, 0.02), (0.02, 0.52, 0.0)]], sail)
    if emblem:
        emblem(m, sails)
    else:
        m.box(sails, (-0.24, 0.8, 0.02), (0.16, 0.16, 0.02), C["red"])  # an emblem
    m.slab(sails, [(0.12, 1.22), (0.12, 0.42), (0.62, 0.42)], 0.015, lp.shade(sail, 0.92), center=(0, 0, 0.01))
    flag = m.part("Flag", board, (0.05, 1.35, 0))
    m.slab(flag, [(0, 0), (0.22, -0.03), (0.18, -0.07), (0.22, -0.12), (0, -0.12)], 0.01, banner,
           center=(0.06, 1.35, 0))
    return m


def skull(m, sails):
    """A white skull over crossed bones on the sail, its eyes dark."""
    bone = C["white"]
    for turn in (35, -35):
        m.box(sails, (-0.24, 0.72, 0.03), (0.26, 0.035, 0.01), bone, rot=(0, 0, turn))
    m.box(sails, (-0.24, 0.84, 0.035), (0.15, 0.13, 0.01), bone)  # cranium
    m.box(sails, (-0.24, 0.76, 0.035), (0.09, 0.05, 0.01), bone)  # jaw
    for dx in (-0.035, 0.035):
        m.box(sails, (-0.24 + dx, 0.84, 0.042), (0.04, 0.04, 0.005), C["black"])


def pirate_ship(name):
    return ship(name, sail=lp.hexcolor("2b2b33"), emblem=skull, banner=C["black"], wood=lp.hexcolor("6e4a2c"),
                dark=lp.hexcolor("3f2818"))


def sheep(name):
    m = lp.Model(name)
    wool = lp.hexcolor("f0ece0")
    r = fg.quadruped(m, 0.55, coat=wool, legs=C["black"], hooves=C["black"], length=0.9, height=0.8)
    bl, bh, bd, lh = r.body
    # Woolly bumps and a black face.
    for dx in (-0.08, 0.05):
        m.box(r["Body"], (dx, lh + bh + 0.01, 0), (0.12, 0.05, 0.12), lp.shade(wool, 0.95))
    nb = r.neck_base
    m.box(r["Head"], (nb[0] + 0.06, nb[1] + 0.02, 0), (0.1, 0.09, 0.08), C["black"], rot=(0, 0, -20))
    for z in (1, -1):
        m.box(r["Head"], (nb[0] + 0.03, nb[1] + 0.06, z * 0.05), (0.04, 0.02, 0.03), C["black"])
    m.box(r["Head"], (nb[0] + 0.02, nb[1] + 0.065, 0), (0.06, 0.04, 0.07), wool)
    m.param("Move", "bool")
    c = m.clip("idle", 3.0, loop=True, default=True)
    # Grazing: the head dips to the grass and comes up.
    c.key("Head", 0.8, rot=(0, 0, -45)).key("Head", 1.2, rot=(0, 0, -40)).key("Head", 1.6, rot=(0, 0, -46))
    c.key("Head", 2.2, rot=(0, 0, 0))
    fg.walk(m, r, length=0.45, swing=22, bob=0.02, step=False)
    return m


def catapult(name):
    m = lp.Model(name)
    wood, dark = C["wood"], C["wood_dark"]
    frame = m.part("Frame", None, (0, 0, 0))
    for z in (0.17, -0.17):
        m.box(frame, (0, 0.12, z), (0.8, 0.06, 0.05), wood)
        m.box(frame, (0.05, 0.3, z), (0.05, 0.38, 0.05), wood, rot=(0, 0, -15))
        for x in (-0.28, 0.28):
            m.prism(frame, (x, 0.1, z + (0.03 if z > 0 else -0.03)), 0.1, 0.04, dark, sides=8, rot=(90, 0, 0))
    for x in (-0.35, 0.35):
        m.box(frame, (x, 0.12, 0), (0.05, 0.05, 0.34), wood)
    m.box(frame, (0.1, 0.48, 0), (0.06, 0.06, 0.4), dark)  # stop bar the arm strikes
    m.box(frame, (-0.2, 0.2, 0), (0.2, 0.12, 0.2), C["stone_dark"])  # counterweight box
    arm = m.part("Arm", frame, (-0.05, 0.22, 0))
    # At rest the arm lies back along the frame; its cup is at the rear.
    m.box(arm, (-0.25, 0.25, 0), (0.55, 0.045, 0.045), wood, rot=(0, 0, 10))
    m.prism(arm, (-0.52, 0.3, 0), 0.07, 0.05, dark, sides=6, top=0.09)
    stone = m.part("Stone", arm, (-0.52, 0.36, 0))
    m.sphere(stone, (-0.52, 0.36, 0), 0.06, C["stone"], sides=5, rings=3)
    m.point("MountPoint", arm, (-0.52, 0.36, 0))
    m.param("Fire", "trigger")
    idle = m.clip("idle", 1.0, loop=True, default=True)
    idle.key("Arm", 0.5, rot=(0, 0, 0))
    c = m.clip("fire", 1.6, trigger="Fire")
    # Wind down a little, throw over the top, bounce on the stop bar, lower back.
    c.key("Arm", 0.3, rot=(0, 0, 6)).key("Arm", 0.5, rot=(0, 0, -95)).key("Arm", 0.6, rot=(0, 0, -110))
    c.key("Arm", 0.7, rot=(0, 0, -100)).key("Arm", 1.5, rot=(0, 0, -4))
    c.key("Frame", 0.5, rot=(0, 0, -2)).key("Frame", 0.6, rot=(0, 0, 1)).key("Frame", 0.7, rot=(0, 0, 0))
    # The stone leaves the cup at the release and a new one is in it when the arm is down.
    c.key("Stone", 0.0, scale=1.0, step=True).key("Stone", 0.5, scale=0.0, step=True)
    c.key("Stone", 1.5, scale=1.0, step=True)
    c.event(0.5, "OnFire")
    c.event(1.6, "OnFireComplete")
    return m


BUILDERS = [("Ship", ship), ("PirateShip", pirate_ship), ("Sheep", sheep), ("Catapult", catapult)]

if __name__ == "__main__":
    lp.run(BUILDERS)
