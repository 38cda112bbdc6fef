"""The people of the world map: the two heroes, the four land gangs, the fallen knight and the final villain.

They walk ("Move"), scale with "Speed" and play one gesture on the trigger "Action", which ends with
OnActionComplete. Gangs raise OnStepAnimation on their walk; heroes and knights play their footsteps from code.

blender -b --factory-startup -P tools/art/characters.py -- [OUT_FOLDER [NAME...]]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import creatures as cr  # noqa: E402
import figures as fg  # noqa: E402
import lowpoly as lp  # noqa: E402

C = lp.COMMON
HERO = lp.OWNERS["hero"]
VILLAIN = lp.OWNERS["villain"]
NONE = lp.OWNERS["none"]


def clips(m, r, steps, gesture=None, walk_length=0.6):
    fg.standard_params(m, triggers=("Action",))
    fg.idle(m, r)
    fg.walk(m, r, length=walk_length, step=steps)
    (gesture or (lambda: fg.action(m, r)))()


# ----- heroes (hero palette)


def knight(name):
    m = lp.Model(name)
    r = fg.humanoid(m, 1.0, torso=C["steel"], legs=C["steel"], arms=C["steel"], boots=lp.shade(C["steel"], 0.7),
                    broad=1.15)
    hc, hs = r.head_center, r.head_size
    # An open helmet: the face shows, a gold crest on top.
    m.box(r["Head"], (hc[0] - 0.02, hc[1] + hs * 0.2, 0), (hs * 1.05, hs * 0.75, hs * 1.05), C["steel"])
    m.box(r["Head"], (hc[0] - 0.02, r.head_top + 0.03, 0), (hs * 0.9, 0.05, 0.03), C["gold"])
    m.box(r["Body"], (0.125, r.hand[1] + 0.42, 0), (0.02, 0.24, 0.17), HERO["banner"])  # tabard
    m.box(r["Body"], (0.133, r.hand[1] + 0.45, 0), (0.01, 0.05, 0.1), C["gold"])
    cape = m.part("Cape", r["Body"], (-0.12, r.hand[1] + 0.56, 0))
    r.parts["Cape"] = cape
    m.box(cape, (-0.15, r.hand[1] + 0.3, 0), (0.04, 0.52, 0.28), HERO["banner"], taper=(1, 0.8))
    cr.blade(m, r["ArmR"], r.hand, 0.5, C["steel"], width=0.06)
    cr.shield(m, r["ArmL"], r.far_hand, 0.15, HERO["banner"], emblem=C["gold"])

    def gesture():
        c = fg.action(m, r, length=1.0)
        c.key("Cape", 0.55, rot=(0, 0, -20))

    clips(m, r, steps=False, gesture=gesture)
    m.clips[1].key("Cape", 0.3, rot=(0, 0, -15))
    return m


def wizard(name):
    m = lp.Model(name)
    robe = HERO["banner"]
    r = fg.humanoid(m, 1.0, torso=robe, legs=robe, arms=robe, robe=robe, boots=C["wood_dark"])
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] + hs * 0.35, hc[1] - hs * 0.5, 0), (hs * 0.45, hs * 1.1, hs * 0.8), C["white"],
          taper=(0.4, 0.6))
    # A tall pointed hat with stars: the wizard's silhouette.
    m.prism(r["Head"], (hc[0] - 0.01, r.head_top + 0.005, 0), hs * 0.95, 0.025, robe, sides=8)
    m.prism(r["Head"], (hc[0] - 0.03, r.head_top + 0.14, 0), hs * 0.55, 0.26, robe, sides=6, top=0.0,
            rot=(0, 0, 12))
    m.box(r["Head"], (hc[0] + 0.02, r.head_top + 0.09, hs * 0.42), (0.03, 0.03, 0.01), C["gold"], rot=(0, 0, 45))
    m.box(r["Body"], (0, r.hand[1] + 0.3, 0), (0.21, 0.04, 0.23), C["gold"])
    top = cr.pole(m, r["ArmR"], r.hand, 0.95, C["wood"], up=0.66, lean=5, radius=0.02)
    m.sphere(r["ArmR"], (top[0], top[1] + 0.04, top[2]), 0.055, (0.75, 0.9, 1.0, 1.0), sides=5, rings=3)
    clips(m, r, steps=False, gesture=lambda: fg.action(m, r, length=1.2, raise_to=170))
    return m


# ----- land gangs (no owner: earthy, each with its own mark)


def bandit(name):
    m = lp.Model(name)
    r = fg.humanoid(m, 0.95, torso=lp.hexcolor("6b5a44"), legs=lp.hexcolor("4a3e30"), arms=lp.hexcolor("6b5a44"))
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] - 0.015, hc[1] + 0.02, 0), (hs * 1.12, hs * 1.08, hs * 1.1), lp.hexcolor("3e6b3a"))
    m.box(r["Head"], (hc[0] + hs * 0.3, hc[1] - hs * 0.22, 0), (hs * 0.55, hs * 0.35, hs * 1.0), lp.hexcolor("3e6b3a"))
    m.box(r["Body"], (0, r.hand[1] + 0.3, 0), (0.21, 0.04, 0.23), C["black"])
    m.box(r["Body"], (-0.13, r.hand[1] + 0.36, 0), (0.1, 0.14, 0.12), C["cloth"])  # loot sack
    # A cudgel: thicker at the end.
    m.prism(r["ArmR"], (r.hand[0] + 0.02, r.hand[1] + 0.16, r.hand[2] + 0.03), 0.022, 0.34, C["wood"], sides=5,
            top=0.045, rot=(0, 0, -15))
    clips(m, r, steps=True, gesture=lambda: fg.action(m, r, length=0.9))
    return m


def barbarian(name):
    m = lp.Model(name)
    skin = lp.hexcolor("d9a07a")
    fur = lp.hexcolor("8a6a4a")
    r = fg.humanoid(m, 1.05, skin=skin, torso=skin, legs=fur, arms=skin, boots=fur, broad=1.3)
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] - 0.03, hc[1] + 0.03, 0), (hs * 0.9, hs * 1.0, hs * 1.05), lp.hexcolor("c46a2a"))
    for z in (1, -1):
        m.prism(r["Head"], (hc[0] - 0.01, hc[1] + hs * 0.5, z * hs * 0.6), 0.03, 0.14, C["bone"], sides=4, top=0.0,
                rot=(z * 50, 0, 0))
    m.box(r["Body"], (0, r.hand[1] + 0.56, 0), (0.3, 0.1, 0.31), fur)  # fur mantle
    m.box(r["Body"], (0, r.hand[1] + 0.3, 0), (0.28, 0.1, 0.3), fur)
    top = cr.pole(m, r["ArmR"], r.hand, 0.6, C["wood_dark"], up=0.7, lean=0, radius=0.022)
    m.slab(r["ArmR"], [(0, -0.05), (0.13, -0.12), (0.16, 0), (0.13, 0.12), (0, 0.05)], 0.025, C["steel"],
           center=(top[0] + 0.01, top[1] - 0.06, top[2]))
    clips(m, r, steps=True, gesture=lambda: fg.action(m, r, length=1.0, raise_to=170))
    return m


def brigand(name):
    m = lp.Model(name)
    coat = lp.hexcolor("8a2a2a")
    r = fg.humanoid(m, 0.98, torso=coat, legs=lp.hexcolor("3a3a4a"), arms=coat, boots=C["black"])
    hc, hs = r.head_center, r.head_size
    # A wide-brimmed hat with a feather and a long sword.
    m.prism(r["Head"], (hc[0], r.head_top + 0.01, 0), hs * 1.0, 0.02, C["black"], sides=8)
    m.prism(r["Head"], (hc[0], r.head_top + 0.05, 0), hs * 0.5, 0.08, C["black"], sides=6, top=hs * 0.42)
    m.box(r["Head"], (hc[0] - 0.06, r.head_top + 0.09, 0), (0.02, 0.12, 0.02), C["white"], rot=(0, 0, 35))
    m.box(r["Head"], (hc[0] + hs * 0.25, hc[1] - hs * 0.3, 0), (hs * 0.55, hs * 0.2, hs * 0.9), C["hair"])
    m.box(r["Body"], (0, r.hand[1] + 0.42, 0), (0.22, 0.03, 0.24), C["gold"], rot=(0, 0, 40))  # bandolier
    cr.blade(m, r["ArmR"], r.hand, 0.45, C["steel"], width=0.04)
    clips(m, r, steps=True, gesture=lambda: fg.action(m, r, length=0.9))
    return m


def warlock(name):
    m = lp.Model(name)
    robe = lp.hexcolor("3a4a3a")
    r = fg.humanoid(m, 1.0, torso=robe, legs=robe, arms=robe, robe=robe)
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] - 0.015, hc[1] + 0.025, 0), (hs * 1.12, hs * 1.08, hs * 1.12), robe)
    m.box(r["Head"], (hc[0] - 0.02, hc[1] + hs * 0.7, 0), (hs * 0.6, hs * 0.35, hs * 0.6), robe, taper=(0.2, 0.2),
          rot=(0, 0, 25))
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] + hs * 0.1, 0.03), (0.014, 0.02, 0.035), (0.7, 1.0, 0.3, 1.0))
    top = cr.pole(m, r["ArmR"], r.hand, 0.9, C["black"], up=0.66, lean=5, radius=0.02)
    m.sphere(r["ArmR"], (top[0], top[1] + 0.03, top[2]), 0.05, (0.6, 1.0, 0.3, 1.0), sides=4, rings=3)
    m.box(r["ArmR"], (top[0], top[1] - 0.02, top[2]), (0.03, 0.08, 0.09), C["bone"])  # a skull below the orb
    clips(m, r, steps=True, gesture=lambda: fg.action(m, r, length=1.1, raise_to=170))
    return m


# ----- villains (villain palette)


def fallen_knight(name):
    m = lp.Model(name)
    armour = lp.hexcolor("3a3440")
    r = fg.humanoid(m, 1.1, torso=armour, legs=armour, arms=armour, boots=C["black"], broad=1.25, skin=armour)
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] + 0.01, 0), (0.014, 0.025, hs * 0.8), (1.0, 0.25, 0.2, 1.0))
    for z in (1, -1):
        m.prism(r["Head"], (hc[0] - 0.02, hc[1] + hs * 0.55, z * hs * 0.45), 0.03, 0.16, C["black"], sides=4,
                top=0.0, rot=(z * 30, 0, 20))
    for z in (1, -1):
        m.box(r["Body"], (0, r.hand[1] + 0.56, z * 0.14), (0.12, 0.08, 0.1), VILLAIN["banner"], taper=(0.7, 0.7))
    cape = m.part("Cape", r["Body"], (-0.12, r.hand[1] + 0.56, 0))
    r.parts["Cape"] = cape
    m.box(cape, (-0.15, r.hand[1] + 0.3, 0), (0.04, 0.55, 0.3), VILLAIN["banner"], taper=(1, 0.7))
    cr.blade(m, r["ArmR"], r.hand, 0.6, lp.hexcolor("5a5068"), width=0.07, hilt=VILLAIN["banner"])
    cr.shield(m, r["ArmL"], r.far_hand, 0.16, C["black"], boss=VILLAIN["banner"], sides=5)
    clips(m, r, steps=False, gesture=lambda: fg.action(m, r, length=1.0, raise_to=165), walk_length=0.7)
    return m


def morthane(name):
    m = lp.Model(name)
    robe = lp.hexcolor("2a1a34")
    r = fg.humanoid(m, 1.35, skin=lp.hexcolor("b8b0c8"), torso=robe, legs=robe, arms=robe, robe=robe, broad=1.2)
    hc, hs = r.head_center, r.head_size
    # Crown of spikes, glowing eyes, a high collar and a great staff: the largest figure of the world map.
    for i, x in enumerate((-0.05, -0.015, 0.02, 0.05)):
        m.prism(r["Head"], (hc[0] + x * 1.3, r.head_top + 0.05, 0), 0.025, 0.12 + 0.03 * (i % 2), C["gold"], sides=4,
                top=0.0)
    for z in (0.035, -0.035):
        m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] + hs * 0.12, z), (0.014, 0.025, 0.035), VILLAIN["glow"] + (1.0,))
    m.box(r["Body"], (-0.02, r.hand[1] + 0.72, 0), (0.14, 0.18, 0.36), VILLAIN["banner"], taper=(1.2, 1.2))
    cape = m.part("Cape", r["Body"], (-0.14, r.hand[1] + 0.7, 0))
    r.parts["Cape"] = cape
    m.box(cape, (-0.19, r.hand[1] + 0.35, 0), (0.05, 0.75, 0.44), robe, taper=(1, 0.7))
    top = cr.pole(m, r["ArmR"], r.hand, 1.2, C["black"], up=0.66, lean=4, radius=0.025)
    m.sphere(r["ArmR"], (top[0], top[1] + 0.05, top[2]), 0.075, VILLAIN["glow"] + (1.0,), sides=5, rings=3)
    for a in (-30, 30):
        m.box(r["ArmR"], (top[0], top[1] - 0.01, top[2]), (0.16, 0.025, 0.025), C["gold"], rot=(0, 0, a))

    def gesture():
        c = fg.action(m, r, length=1.2, raise_to=170)
        c.key("Cape", 0.4, rot=(0, 0, -25))
        c.key("ArmL", 0.36, rot=(0, 0, 150)).key("ArmL", 0.66, rot=(0, 0, 60))

    clips(m, r, steps=False, gesture=gesture, walk_length=0.8)
    return m


BUILDERS = [
    ("Knight", knight), ("Wizard", wizard),
    ("Bandit", bandit), ("Barbarian", barbarian), ("Brigand", brigand), ("Warlock", warlock),
    ("FallenKnight", fallen_knight), ("Morthane", morthane),
]

if __name__ == "__main__":
    lp.run(BUILDERS)
