"""The twenty battle creatures, five per faction, each with idle, move, attack or fire, damage and die.

blender -b --factory-startup -P tools/art/creatures.py -- [OUT_FOLDER [NAME...]]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import figures as fg  # noqa: E402
import lowpoly as lp  # noqa: E402

C = lp.COMMON
F = lp.FACTIONS


def params(m):
    fg.standard_params(m, triggers=("Attack", "Damage", "Die"))


def walker_clips(m, r, attack, **walk):
    params(m)
    fg.idle(m, r)
    fg.walk(m, r, **walk)
    attack()
    fg.damage(m, r)
    fg.die(m, r)


# ----- shared props held in the near hand (ArmR) unless said otherwise


def pole(m, part, hand, length, color, up=0.6, lean=8.0, radius=0.018):
    """A staff through the hand: `up` of its length above the grip."""
    cy = hand[1] + length * (up - 0.5)
    m.prism(part, (hand[0] + 0.01, cy, hand[2] + 0.03), radius, length, color, sides=4, rot=(0, 0, -lean))
    return (hand[0] + 0.01, hand[1] + length * up, hand[2] + 0.03)


def blade(m, part, hand, length, color, width=0.05, hilt=C["gold"], forward=15.0):
    """A sword held up from the hand."""
    z = hand[2] + 0.03
    m.box(part, (hand[0], hand[1] + 0.02, z), (0.1, 0.025, 0.04), hilt)
    m.slab(part, [(-width / 2, 0), (width / 2, 0), (width / 2, length * 0.85), (0, length), (-width / 2, length * 0.85)],
           0.015, color, center=(hand[0], hand[1] + 0.035, z), rot=(0, 0, -forward))


def bow(m, part, hand, height, color, string=C["white"]):
    """A bow standing in front of the far hand, drawn in the xy plane."""
    x, y, z = hand[0] + 0.05, hand[1], hand[2] - 0.02
    h = height / 2
    arc = [(0.0, -h), (0.05, -h * 0.6), (0.075, 0), (0.05, h * 0.6), (0.0, h), (0.03, h * 0.55), (0.045, 0),
           (0.03, -h * 0.55)]
    m.slab(part, arc, 0.025, color, center=(x, y, z))
    m.box(part, (x, y, z), (0.006, height * 0.98, 0.006), string)


def shield(m, part, hand, radius, color, boss=C["gold"], sides=6, emblem=None):
    x, y, z = hand[0] + 0.04, hand[1] + 0.05, hand[2] - 0.03
    m.prism(part, (x, y, z), radius, 0.03, color, sides=sides, rot=(90, 0, 0), phase=0.5)
    m.prism(part, (x, y, z + 0.02), radius * 0.3, 0.03, boss, sides=4, rot=(90, 0, 0), phase=0.5)
    if emblem:
        m.box(part, (x, y, z + 0.018), (radius * 0.25, radius * 1.3, 0.01), emblem)
        m.box(part, (x, y + radius * 0.15, z + 0.018), (radius * 1.1, radius * 0.25, 0.01), emblem)


def mount_point(m, r, where):
    m.point("MountPoint", r["Body"], where)


# ----- Human


def peasant(name):
    m = lp.Model(name)
    f = F["Human"]
    r = fg.humanoid(m, 0.78, torso=C["cloth"], legs=f["leather"], arms=C["cloth"])
    hc, hs = r.head_center, r.head_size
    # Straw hat: a wide brim and a low crown.
    m.prism(r["Head"], (hc[0], r.head_top + 0.005, 0), hs * 0.95, 0.02, C["straw"], sides=8)
    m.prism(r["Head"], (hc[0], r.head_top + 0.04, 0), hs * 0.45, 0.07, C["straw"], sides=6, top=hs * 0.3)
    m.box(r["Body"], (0, r.hand[1] + 0.3, 0), (0.17, 0.04, 0.18), f["primary"])  # belt sash
    top = pole(m, r["ArmR"], r.hand, 0.75, C["wood"], up=0.62, lean=10)
    for dz in (-0.04, 0, 0.04):
        m.box(r["ArmR"], (top[0] + 0.02, top[1] + 0.04, top[2] + dz), (0.012, 0.1, 0.012), C["steel"], rot=(0, 0, -10))
    m.box(r["ArmR"], (top[0] + 0.005, top[1] - 0.01, top[2]), (0.02, 0.02, 0.1), C["steel"])
    walker_clips(m, r, lambda: fg.melee(m, r, windup=120, hit=70))
    return m


def archer(name):
    m = lp.Model(name)
    f = F["Human"]
    r = fg.humanoid(m, 0.82, torso=f["primary"], legs=f["leather"], arms=f["secondary"])
    hc, hs = r.head_center, r.head_size
    # Hood with a point at the back.
    m.box(r["Head"], (hc[0] - 0.01, hc[1] + 0.02, 0), (hs * 1.12, hs * 1.05, hs * 1.1), f["primary"])
    m.box(r["Head"], (hc[0] - hs * 0.6, hc[1] - 0.01, 0), (0.06, 0.06, 0.06), f["primary"], rot=(0, 0, 40))
    m.box(r["Body"], (-0.12, r.hand[1] + 0.42, 0.0), (0.07, 0.24, 0.07), f["leather"], rot=(0, 0, -20))  # quiver
    for dz in (-0.015, 0.015):
        m.box(r["Body"], (-0.16, r.hand[1] + 0.58, dz), (0.015, 0.06, 0.015), C["white"], rot=(0, 0, -20))
    bow(m, r["ArmL"], r.far_hand, 0.5, C["wood"])
    m.point("MountPoint", r["ArmL"], (r.far_hand[0] + 0.1, r.far_hand[1], 0.0))
    walker_clips(m, r, lambda: fg.shoot_bow(m, r))
    return m


def pikeman(name):
    m = lp.Model(name)
    f = F["Human"]
    r = fg.humanoid(m, 0.86, torso=f["primary"], legs=C["dirt"], arms=C["steel"], boots=C["black"])
    hc, hs = r.head_center, r.head_size
    m.prism(r["Head"], (hc[0], hc[1] + hs * 0.42, 0), hs * 0.85, 0.025, C["steel"], sides=8)  # kettle brim
    m.prism(r["Head"], (hc[0], hc[1] + hs * 0.55, 0), hs * 0.52, 0.08, C["steel"], sides=6, top=hs * 0.35)
    m.box(r["Body"], (0.005, r.hand[1] + 0.42, 0), (0.23, 0.1, 0.25), f["trim"])  # gold yoke
    top = pole(m, r["ArmR"], r.hand, 1.05, C["wood"], up=0.7, lean=4, radius=0.015)
    m.prism(r["ArmR"], (top[0] - 0.005, top[1] + 0.06, top[2]), 0.03, 0.12, C["steel"], sides=4, top=0.0)
    walker_clips(m, r, lambda: fg.melee(m, r, windup=40, hit=95, lean=16, lunge=0.1))
    return m


def griffin(name):
    m = lp.Model(name)
    f = F["Human"]
    fur = lp.hexcolor("c9963e")
    r = fg.quadruped(m, 1.0, coat=fur, legs=fur, hooves=C["gold"], length=1.0, height=1.0)
    bl, bh, bd, lh = r.body
    nb = r.neck_base
    # Eagle head: white, yellow beak, on a feathered neck.
    m.box(r["Head"], (nb[0] + 0.06, nb[1] + 0.1, 0), (0.14, 0.2, 0.16), C["white"], rot=(0, 0, -20))
    m.box(r["Head"], (nb[0] + 0.13, nb[1] + 0.22, 0), (0.16, 0.13, 0.14), C["white"])
    m.box(r["Head"], (nb[0] + 0.24, nb[1] + 0.2, 0), (0.08, 0.06, 0.06), C["gold"], taper=(0.4, 0.6))
    m.box(r["Head"], (nb[0] + 0.17, nb[1] + 0.25, 0.07), (0.025, 0.025, 0.01), C["black"])
    tail = m.part("Tail", r["Body"], (-bl / 2, lh + bh * 0.7, 0))
    r.parts["Tail"] = tail
    m.box(tail, (-bl / 2 - 0.12, lh + bh * 0.55, 0), (0.24, 0.04, 0.04), fur, rot=(0, 0, 30))
    m.box(tail, (-bl / 2 - 0.23, lh + bh * 0.25, 0), (0.06, 0.08, 0.06), lp.shade(fur, 0.7))
    fg.wing_pair(m, r, r["Body"], (0.05, lh + bh * 0.95, 0), 0.75, lp.hexcolor("8a6a3a"), feather=f["secondary"],
                 tilt=25)
    params(m)
    fg.idle(m, r, flap=8)
    fg.walk(m, r, length=0.7, swing=25, flap=10)
    fg.melee(m, r, arm="Head", windup=25, hit=-30, lean=-18, lunge=0.12,
             extra=lambda c, w, s: [c.key("LegFR", w, rot=(0, 0, 70)).key("LegFR", s, rot=(0, 0, 20)),
                                    c.key("WingR", w, rot=(30, 0, 0)), c.key("WingL", w, rot=(-30, 0, 0))])
    fg.damage(m, r)
    fg.die(m, r, fall=85, lift=0.12, side=True)
    return m


def paladin(name):
    m = lp.Model(name)
    f = F["Human"]
    r = fg.humanoid(m, 0.98, torso=C["steel"], legs=C["steel"], arms=C["steel"], boots=lp.shade(C["steel"], 0.7),
                    broad=1.2, skin=C["steel"])
    hc, hs = r.head_center, r.head_size
    # Great helm with a visor slit and a blue plume.
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] + 0.01, 0), (0.012, 0.02, hs * 0.8), C["black"])
    m.box(r["Head"], (hc[0] - 0.02, r.head_top + 0.05, 0), (0.06, 0.1, 0.04), f["primary"], rot=(0, 0, 25))
    m.box(r["Body"], (0.11 * 1.2 + 0.005, r.hand[1] + 0.42, 0), (0.02, 0.22, 0.16), f["primary"])  # tabard
    m.box(r["Body"], (0.11 * 1.2 + 0.012, r.hand[1] + 0.45, 0), (0.01, 0.14, 0.04), f["trim"])
    cape = m.part("Cape", r["Body"], (-0.12, r.hand[1] + 0.55, 0))
    r.parts["Cape"] = cape
    m.box(cape, (-0.15, r.hand[1] + 0.32, 0), (0.04, 0.5, 0.26), f["primary"], taper=(1, 0.8))
    blade(m, r["ArmR"], r.hand, 0.55, C["steel"], width=0.06)
    shield(m, r["ArmL"], r.far_hand, 0.16, f["primary"], emblem=f["trim"])
    walker_clips(m, r, lambda: fg.melee(m, r, windup=160, hit=60, lean=14))
    return m


# ----- Nature


def sprite(name):
    m = lp.Model(name)
    f = F["Nature"]
    r = fg.hover(m, 0.85, height=0.4)
    s = r.s
    y0 = r.hover
    body = r["Body"]
    m.box(body, (0, y0 + 0.12 * s, 0), (0.12 * s, 0.24 * s, 0.12 * s), f["primary"], taper=(1.3, 1.3))
    m.box(body, (0, y0 - 0.02 * s, 0), (0.18 * s, 0.1 * s, 0.16 * s), f["secondary"], taper=(0.6, 0.6))  # petal skirt
    head = m.part("Head", body, (0, y0 + 0.24 * s, 0))
    r.parts["Head"] = head
    m.box(head, (0.01, y0 + 0.24 * s + 0.09 * s, 0), (0.17 * s, 0.17 * s, 0.16 * s), C["skin"])
    m.box(head, (0.01 + 0.085 * s, y0 + 0.36 * s, 0.03 * s), (0.01, 0.03 * s, 0.03 * s), C["black"])
    m.box(head, (-0.01, y0 + 0.44 * s, 0), (0.2 * s, 0.06 * s, 0.18 * s), f["trim"])  # flower-gold hair
    for side, z in (("R", 1), ("L", -1)):
        a = m.part("Arm" + side, body, (0, y0 + 0.22 * s, z * 0.08 * s))
        r.parts["Arm" + side] = a
        r.arms.append("Arm" + side)
        m.box(a, (0, y0 + 0.13 * s, z * 0.08 * s), (0.05 * s, 0.18 * s, 0.05 * s), C["skin"])
    # A glowing wand tip in the near hand.
    m.box(r["ArmR"], (0.02, y0 + 0.03 * s, 0.09 * s), (0.02, 0.14 * s, 0.02), C["wood"], rot=(0, 0, -20))
    m.sphere(r["ArmR"], (0.04, y0 + 0.1 * s, 0.09 * s), 0.03, (0.75, 1.0, 0.95, 1.0), sides=4, rings=3)
    wing = (0.55, 0.95, 1.0, 0.6)
    fg.wing_pair(m, r, body, (-0.03, y0 + 0.2 * s, 0), 0.45, wing, feather=(0.85, 1.0, 1.0, 0.55), tilt=30)
    params(m)
    c = fg.idle(m, r, length=0.8, bob=0.04, flap=30)
    c.key("WingR", 0.2, rot=(-10, 0, 0)).key("WingL", 0.2, rot=(10, 0, 0))
    fg.walk(m, r, length=0.4, bob=0.05, flap=35)
    fg.melee(m, r, windup=140, hit=40, lean=20, lunge=0.12)
    fg.damage(m, r)
    fg.die(m, r, fall=80, lift=-0.3)
    return m


def dwarf(name):
    m = lp.Model(name)
    f = F["Nature"]
    r = fg.humanoid(m, 0.8, torso=f["primary"], legs=C["dirt"], arms=f["primary"], broad=1.35, leg_len=0.65,
                    head=1.1)
    hc, hs = r.head_center, r.head_size
    beard = lp.hexcolor("c46a2a")
    m.box(r["Head"], (hc[0] + hs * 0.35, hc[1] - hs * 0.35, 0), (hs * 0.5, hs * 0.9, hs * 0.85), beard,
          taper=(0.6, 0.7))
    m.prism(r["Head"], (hc[0], hc[1] + hs * 0.45, 0), hs * 0.62, hs * 0.4, C["steel"], sides=6, top=hs * 0.45)
    for z in (-1, 1):
        m.box(r["Head"], (hc[0], hc[1] + hs * 0.6, z * hs * 0.55), (0.03, 0.1, 0.03), C["bone"], rot=(z * 30, 0, 0))
    m.box(r["Body"], (0, r.hand[1] + 0.23, 0), (0.29, 0.05, 0.31), f["leather"])  # belt
    top = pole(m, r["ArmR"], r.hand, 0.45, C["wood"], up=0.7, lean=0)
    m.slab(r["ArmR"], [(0, -0.07), (0.1, -0.09), (0.12, 0), (0.1, 0.09), (0, 0.07)], 0.02, C["steel"],
           center=(top[0] + 0.01, top[1] - 0.05, top[2]))
    walker_clips(m, r, lambda: fg.melee(m, r, windup=165, hit=50, lean=15), length=0.5, swing=24)
    return m


def elf(name):
    m = lp.Model(name)
    f = F["Nature"]
    r = fg.humanoid(m, 0.95, torso=f["primary"], legs=f["leather"], arms=f["secondary"], broad=0.85, leg_len=1.1)
    hc, hs = r.head_center, r.head_size
    hair = lp.hexcolor("f0dc8a")
    m.box(r["Head"], (hc[0] - 0.02, hc[1] + 0.02, 0), (hs * 0.95, hs * 1.1, hs * 1.05), hair)
    m.box(r["Head"], (hc[0] - hs * 0.45, hc[1] - hs * 0.6, 0), (0.05, hs * 1.1, hs * 0.7), hair)
    m.box(r["Head"], (hc[0] + hs * 0.05, hc[1] + hs * 0.2, hs * 0.55), (0.03, 0.09, 0.02), C["skin"],
          rot=(0, 0, 30))  # pointed ear
    cloak = m.part("Cape", r["Body"], (-0.09, r.hand[1] + 0.55, 0))
    r.parts["Cape"] = cloak
    m.box(cloak, (-0.11, r.hand[1] + 0.3, 0), (0.03, 0.5, 0.2), lp.shade(f["primary"], 0.75), taper=(1, 0.8))
    bow(m, r["ArmL"], r.far_hand, 0.62, f["trim"])
    m.point("MountPoint", r["ArmL"], (r.far_hand[0] + 0.1, r.far_hand[1], 0.0))
    walker_clips(m, r, lambda: fg.shoot_bow(m, r, release=0.55))
    return m


def druid(name):
    m = lp.Model(name)
    f = F["Nature"]
    robe = lp.hexcolor("6b5a2e")
    r = fg.humanoid(m, 0.92, torso=robe, legs=robe, arms=robe, robe=robe)
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] + hs * 0.35, hc[1] - hs * 0.45, 0), (hs * 0.45, hs * 1.0, hs * 0.8), C["white"],
          taper=(0.4, 0.6))  # long beard
    m.box(r["Head"], (hc[0] - 0.015, hc[1] + 0.025, 0), (hs * 1.1, hs * 1.05, hs * 1.12), f["primary"])  # hood
    m.box(r["Head"], (hc[0] - 0.02, hc[1] + hs * 0.65, 0), (hs * 0.6, hs * 0.3, hs * 0.6), f["primary"],
          taper=(0.3, 0.3))
    top = pole(m, r["ArmR"], r.hand, 0.9, C["wood_dark"], up=0.65, lean=6, radius=0.02)
    m.sphere(r["ArmR"], (top[0], top[1] + 0.03, top[2]), 0.05, (0.6, 1.0, 0.55, 1.0), sides=5, rings=3)
    for a in (-40, 40):
        m.box(r["ArmR"], (top[0], top[1] - 0.03, top[2]), (0.09, 0.03, 0.02), f["secondary"], rot=(0, 0, a))
    m.point("MountPoint", r["ArmR"], (top[0], top[1] + 0.03, top[2]))
    walker_clips(m, r, lambda: fg.shoot_cast(m, r, arms=("ArmR",)))
    return m


def unicorn(name):
    m = lp.Model(name)
    f = F["Nature"]
    r = fg.quadruped(m, 1.05, coat=C["white"], hooves=f["trim"], length=1.05, height=1.15)
    bl, bh, bd, lh = r.body
    nb = r.neck_base
    mane = f["accent"]
    m.box(r["Head"], (nb[0] + 0.05, nb[1] + 0.12, 0), (0.12, 0.26, 0.12), C["white"], rot=(0, 0, -25))
    m.box(r["Head"], (nb[0] + 0.15, nb[1] + 0.24, 0), (0.22, 0.1, 0.11), C["white"], rot=(0, 0, -15),
          taper=(0.8, 0.9))
    m.box(r["Head"], (nb[0] + 0.12, nb[1] + 0.29, 0.056), (0.022, 0.022, 0.01), C["black"])
    m.prism(r["Head"], (nb[0] + 0.14, nb[1] + 0.38, 0), 0.025, 0.2, f["trim"], sides=4, top=0.0, rot=(0, 0, -35))
    m.box(r["Head"], (nb[0] - 0.02, nb[1] + 0.16, 0), (0.06, 0.3, 0.06), mane, rot=(0, 0, -25))
    tail = m.part("Tail", r["Body"], (-bl / 2, lh + bh * 0.8, 0))
    r.parts["Tail"] = tail
    m.box(tail, (-bl / 2 - 0.06, lh + bh * 0.4, 0), (0.08, 0.3, 0.06), mane, rot=(0, 0, -20))
    params(m)
    fg.idle(m, r)
    fg.walk(m, r, length=0.6, swing=26)
    fg.melee(m, r, arm="Head", windup=20, hit=-35, lean=-6, lunge=0.18,
             extra=lambda c, w, s: [c.key("LegFR", w, rot=(0, 0, 55)), c.key("LegFL", w, rot=(0, 0, 45))])
    fg.damage(m, r)
    fg.die(m, r, fall=85, lift=0.12, side=True)
    return m


# ----- Mercenaries


def rouge(name):
    m = lp.Model(name)
    f = F["Mercenaries"]
    dark = lp.hexcolor("3a3236")
    r = fg.humanoid(m, 0.84, torso=dark, legs=dark, arms=dark, boots=f["leather"], broad=0.9)
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] - 0.015, hc[1] + 0.02, 0), (hs * 1.12, hs * 1.08, hs * 1.1), dark)  # hood
    m.box(r["Head"], (hc[0] + hs * 0.3, hc[1] - hs * 0.2, 0), (hs * 0.55, hs * 0.35, hs * 1.0), f["primary"])  # mask
    m.box(r["Head"], (hc[0] + hs * 0.56, hc[1] + hs * 0.12, 0.03), (0.012, 0.02, 0.035), f["accent"])
    m.box(r["Body"], (0, r.hand[1] + 0.3, 0), (0.2, 0.04, 0.22), f["primary"])  # sash
    blade(m, r["ArmR"], r.hand, 0.22, C["steel"], width=0.035, hilt=f["leather"], forward=60)
    blade(m, r["ArmL"], r.far_hand, 0.22, C["steel"], width=0.035, hilt=f["leather"], forward=60)
    walker_clips(m, r, lambda: fg.melee(m, r, windup=110, hit=30, lean=20, lunge=0.14,
                                         extra=lambda c, w, s: c.key("ArmL", s, rot=(0, 0, 90))))
    return m


def goblin(name):
    m = lp.Model(name)
    f = F["Mercenaries"]
    green = lp.hexcolor("7fae3a")
    r = fg.humanoid(m, 0.66, skin=green, torso=f["leather"], legs=f["leather"], arms=green, head=1.45, leg_len=0.8)
    hc, hs = r.head_center, r.head_size
    for z in (1, -1):
        m.box(r["Head"], (hc[0] - hs * 0.2, hc[1] + hs * 0.1, z * hs * 0.62), (0.1, 0.04, 0.06), green,
              rot=(0, 0, 25), taper=(0.3, 0.3))  # big ears
    m.box(r["Head"], (hc[0] + hs * 0.55, hc[1] - hs * 0.1, 0), (0.06, 0.04, 0.04), lp.shade(green, 0.85))  # long nose
    m.box(r["Head"], (hc[0], r.head_top - 0.005, 0), (hs * 1.02, 0.04, hs * 1.0), f["primary"])  # red cap
    # A throwing axe in the hand and two more on the belt.
    m.box(r["ArmR"], (r.hand[0] + 0.03, r.hand[1] + 0.06, r.hand[2] + 0.03), (0.02, 0.18, 0.02), C["wood"])
    m.slab(r["ArmR"], [(0, -0.03), (0.07, -0.06), (0.08, 0.0), (0.07, 0.05), (0, 0.03)], 0.015, C["steel"],
           center=(r.hand[0] + 0.03, r.hand[1] + 0.13, r.hand[2] + 0.03))
    for dx in (-0.06, 0.06):
        m.box(r["Body"], (dx, r.hand[1] + 0.24, 0.12), (0.05, 0.08, 0.02), C["steel"])
    m.point("MountPoint", r["ArmR"], (r.hand[0] + 0.05, r.hand[1] + 0.12, r.hand[2]))
    walker_clips(m, r, lambda: fg.shoot_throw(m, r), length=0.45)
    return m


def pirate(name):
    m = lp.Model(name)
    f = F["Mercenaries"]
    r = fg.humanoid(m, 0.88, torso=f["primary"], legs=lp.hexcolor("e8e0c8"), arms=f["primary"], boots=C["black"])
    hc, hs = r.head_center, r.head_size
    # Tricorn hat and an eye patch; a striped shirt under the red coat.
    m.box(r["Head"], (hc[0], r.head_top + 0.02, 0), (hs * 1.5, 0.04, hs * 1.3), C["black"], taper=(0.8, 0.9))
    m.box(r["Head"], (hc[0], r.head_top + 0.06, 0), (hs * 0.9, 0.06, hs * 0.9), C["black"], taper=(0.7, 0.7))
    m.box(r["Head"], (hc[0] + hs * 0.1, r.head_top + 0.045, 0), (0.03, 0.03, hs * 0.95), f["accent"])
    m.box(r["Head"], (hc[0] + hs * 0.51, hc[1] + hs * 0.12, 0.03), (0.012, 0.04, 0.045), C["black"])
    m.box(r["Head"], (hc[0] + hs * 0.1, hc[1] - hs * 0.35, 0), (hs * 0.7, hs * 0.3, hs * 0.9), C["hair"])  # beard
    m.box(r["Body"], (0.1 * 1.0 + 0.005, r.hand[1] + 0.42, 0), (0.02, 0.2, 0.1), C["white"])
    m.box(r["Body"], (0.1 * 1.0 + 0.012, r.hand[1] + 0.42, 0), (0.01, 0.03, 0.1), lp.hexcolor("2a4a8a"))
    m.box(r["Body"], (0, r.hand[1] + 0.3, 0), (0.21, 0.045, 0.23), C["black"])
    m.box(r["Body"], (0.11, r.hand[1] + 0.3, 0), (0.02, 0.04, 0.05), f["accent"])
    # Cutlass: a curved blade.
    z = r.hand[2] + 0.03
    m.box(r["ArmR"], (r.hand[0], r.hand[1] + 0.02, z), (0.08, 0.025, 0.04), f["accent"])
    m.slab(r["ArmR"], [(-0.02, 0), (0.025, 0), (0.06, 0.2), (0.03, 0.36), (0.01, 0.2)], 0.015, C["steel"],
           center=(r.hand[0], r.hand[1] + 0.035, z), rot=(0, 0, -15))
    walker_clips(m, r, lambda: fg.melee(m, r, windup=140, hit=45, lean=14))
    return m


def minotaur(name):
    m = lp.Model(name)
    f = F["Mercenaries"]
    fur = lp.hexcolor("7a4a2a")
    r = fg.humanoid(m, 1.12, skin=fur, torso=fur, legs=lp.shade(fur, 0.75), arms=fur, boots=C["black"], broad=1.35,
                    head=1.2)
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] - hs * 0.15, 0), (hs * 0.5, hs * 0.55, hs * 0.75), lp.shade(fur, 1.2))
    m.box(r["Head"], (hc[0] + hs * 0.76, hc[1] - hs * 0.15, 0), (0.015, 0.04, hs * 0.4), C["gold"])  # nose ring
    for z in (1, -1):
        m.prism(r["Head"], (hc[0], hc[1] + hs * 0.55, z * hs * 0.62), 0.035, 0.2, C["bone"], sides=4, top=0.0,
                rot=(z * 60, 0, 0))
    m.box(r["Body"], (0, r.hand[1] + 0.33, 0), (0.33, 0.12, 0.34), f["primary"])  # kilt
    m.box(r["Body"], (0, r.hand[1] + 0.58, 0), (0.31, 0.04, 0.33), f["leather"], rot=(0, 0, 35))  # strap
    top = pole(m, r["ArmR"], r.hand, 0.7, C["wood_dark"], up=0.7, lean=0, radius=0.025)
    m.slab(r["ArmR"], [(0, -0.05), (0.12, -0.13), (0.16, 0), (0.12, 0.13), (0, 0.05)], 0.025, C["steel"],
           center=(top[0] + 0.01, top[1] - 0.07, top[2]))
    m.slab(r["ArmR"], [(0, -0.05), (-0.09, -0.1), (-0.12, 0), (-0.09, 0.1), (0, 0.05)], 0.025, C["steel"],
           center=(top[0] - 0.01, top[1] - 0.07, top[2]))
    walker_clips(m, r, lambda: fg.melee(m, r, windup=170, hit=50, lean=16, length=0.9, strike=0.45))
    return m


def cyclops(name):
    m = lp.Model(name)
    f = F["Mercenaries"]
    skin = lp.hexcolor("b88a6a")
    r = fg.humanoid(m, 1.3, skin=skin, torso=skin, legs=skin, arms=skin, boots=f["leather"], broad=1.35, belly=1.2,
                    head=1.05)
    hc, hs = r.head_center, r.head_size
    # One big eye: white with a dark pupil, on the front of the head; no normal eye.
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] + hs * 0.15, 0), (0.02, hs * 0.38, hs * 0.45), C["white"])
    m.box(r["Head"], (hc[0] + hs * 0.52, hc[1] + hs * 0.15, 0.0), (0.02, hs * 0.18, hs * 0.2), C["black"])
    m.box(r["Head"], (hc[0] - 0.02, r.head_top - 0.01, 0), (hs * 0.8, 0.03, hs * 0.7), C["hair"])
    m.box(r["Body"], (0, r.hand[1] + 0.3, 0), (0.37, 0.14, 0.38), f["leather"], taper=(0.95, 0.95))  # loincloth
    # A rock in the near hand: it is what the cyclops throws.
    m.sphere(r["ArmR"], (r.hand[0] + 0.04, r.hand[1] + 0.02, r.hand[2] + 0.06), 0.09, C["stone"], sides=5, rings=3)
    m.point("MountPoint", r["ArmR"], (r.hand[0] + 0.04, r.hand[1] + 0.02, r.hand[2] + 0.06))
    walker_clips(m, r, lambda: fg.shoot_throw(m, r, length=1.0, release=0.55), length=0.8, swing=22)
    return m


# ----- Undead


def skeleton(name):
    m = lp.Model(name)
    f = F["Undead"]
    bone = C["bone"]
    r = fg.humanoid(m, 0.84, skin=bone, torso=bone, legs=bone, arms=bone, boots=bone, broad=0.75, belly=0.7)
    hc, hs = r.head_center, r.head_size
    # Ribs over a dark chest, sockets in the skull.
    for i in range(3):
        m.box(r["Body"], (0.015, r.hand[1] + 0.38 + i * 0.06, 0), (0.17, 0.025, 0.19), lp.shade(bone, 0.92))
    m.box(r["Body"], (0, r.hand[1] + 0.43, 0), (0.1, 0.22, 0.14), f["primary"])
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] + hs * 0.1, 0.03), (0.015, 0.05, 0.05), C["black"])
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] + hs * 0.1, -0.03), (0.015, 0.05, 0.05), C["black"])
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] - hs * 0.35, 0), (0.015, 0.02, hs * 0.7), C["black"])
    blade(m, r["ArmR"], r.hand, 0.42, lp.hexcolor("8a7a6a"), width=0.045, hilt=f["primary"])
    shield(m, r["ArmL"], r.far_hand, 0.12, lp.hexcolor("6a4a3a"), boss=f["metal"], sides=8)
    walker_clips(m, r, lambda: fg.melee(m, r, windup=150, hit=55), length=0.65)
    return m


def zombie(name):
    m = lp.Model(name)
    f = F["Undead"]
    skin = C["rot"]
    r = fg.humanoid(m, 0.86, skin=skin, torso=lp.hexcolor("6a6a7a"), legs=lp.hexcolor("4a3e36"), arms=skin,
                    boots=C["black"])
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] - 0.01, r.head_top - 0.005, 0), (hs * 0.9, 0.03, hs * 0.8), lp.hexcolor("3a3a2a"))
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] - hs * 0.3, 0), (0.012, 0.03, hs * 0.5), lp.hexcolor("5a2a2a"))
    m.box(r["Body"], (0.05, r.hand[1] + 0.32, 0.09), (0.1, 0.06, 0.05), f["primary"], rot=(0, 0, 20))  # a rag
    m.box(r["Body"], (0.0, r.hand[1] + 0.5, 0.12), (0.06, 0.06, 0.01), f["trim"])  # a glowing wound
    # Arms reach forward at rest: the zombie's silhouette.
    params(m)
    c = m.clip("idle", 2.0, loop=True, default=True)
    for a, d in (("ArmR", 80), ("ArmL", 72)):
        c.key(a, 0, rot=(0, 0, d)).key(a, 1.0, rot=(0, 0, d - 10)).key(a, 2.0, rot=(0, 0, d))
    c.key("Head", 1.0, rot=(20, 0, -6))
    c.key("Body", 1.0, rot=(0, 0, -6))
    w = fg.walk(m, r, length=0.9, swing=18, arm_swing=6, bob=0.015)
    for a, d in (("ArmR", 80), ("ArmL", 72)):
        w.key(a, 0, rot=(0, 0, d)).key(a, 0.45, rot=(0, 0, d + 8)).key(a, 0.9, rot=(0, 0, d))
    w.key("Body", 0.45, rot=(12, 0, -8))
    fg.melee(m, r, windup=130, hit=60, lean=20, length=1.0, strike=0.5,
             extra=lambda c, wt, s: c.key("ArmL", wt, rot=(0, 0, 140)).key("ArmL", s, rot=(0, 0, 60)))
    fg.damage(m, r)
    fg.die(m, r, fall=-85, lift=0.1)
    return m


def ghost(name):
    m = lp.Model(name)
    f = F["Undead"]
    r = fg.hover(m, 0.9, height=0.25)
    s = r.s
    y0 = r.hover
    body = r["Body"]
    sheet = (0.78, 0.9, 1.0, 0.75)
    inner = (0.62, 0.76, 0.92, 0.75)
    m.prism(body, (0, y0 + 0.28 * s, 0), 0.22 * s, 0.56 * s, sheet, sides=7, top=0.1 * s)
    m.sphere(body, (0.0, y0 + 0.6 * s, 0), 0.16 * s, sheet, sides=7, rings=4)
    for i in range(4):
        x = -0.15 * s + i * 0.1 * s
        m.prism(body, (x, y0 - 0.03 * s, 0), 0.055 * s, 0.12 * s, inner, sides=4, top=0.0, rot=(0, 0, 180))
    head = m.part("Head", body, (0, y0 + 0.6 * s, 0))
    r.parts["Head"] = head
    for z in (0.05, -0.05):
        m.box(head, (0.14 * s, y0 + 0.62 * s, z * s), (0.02, 0.06 * s, 0.04 * s), (0.5, 1.0, 0.9, 1.0))
    m.box(head, (0.145 * s, y0 + 0.53 * s, 0), (0.02, 0.06 * s, 0.07 * s), (0.1, 0.15, 0.25, 1.0))
    for side, z in (("R", 1), ("L", -1)):
        a = m.part("Arm" + side, body, (0.02, y0 + 0.45 * s, z * 0.17 * s))
        r.parts["Arm" + side] = a
        r.arms.append("Arm" + side)
        m.box(a, (0.06 * s, y0 + 0.33 * s, z * 0.19 * s), (0.07 * s, 0.26 * s, 0.07 * s), sheet, rot=(0, 0, 25),
              taper=(0.5, 0.5))
    m.point("MountPoint", r["ArmR"], (0.12 * s, y0 + 0.22 * s, 0.19 * s))
    params(m)
    fg.idle(m, r, length=2.0, bob=0.05, breathe_arms=10)
    w = fg.walk(m, r, length=0.8, bob=0.05, arm_swing=15)
    w.key("Body", 0.4, rot=(0, 0, -10), move=(0, 0.03, 0))
    fg.shoot_cast(m, r, lift=0.08)
    fg.damage(m, r)
    c = m.clip("die", 1.2, trigger="Die")
    # A ghost does not topple: it shrinks and sinks away.
    c.key("Pose", 0.3, scale=(1.1, 0.9, 1.1)).key("Pose", 1.2, scale=(0.05, 0.05, 0.05), move=(0, 0.0, 0))
    c.key("Body", 1.2, move=(0, -0.2, 0))
    c.event(1.2, "OnDieAnimationComplete")
    return m


def mummy(name):
    m = lp.Model(name)
    f = F["Undead"]
    wrap = lp.hexcolor("d8cfae")
    r = fg.humanoid(m, 0.9, skin=wrap, torso=wrap, legs=wrap, arms=wrap, boots=wrap)
    hc, hs = r.head_center, r.head_size
    band = lp.shade(wrap, 0.78)
    for i, y in enumerate((0.12, 0.22, 0.32, 0.42)):
        m.box(r["Body"], (0, r.hand[1] + 0.28 + y * 0.6, 0), (0.215, 0.02, 0.235), band, rot=(0, 0, 8 if i % 2 else -8))
    m.box(r["Head"], (hc[0], hc[1] + hs * 0.2, 0), (hs * 1.02, 0.02, hs * 0.99), band, rot=(0, 0, -10))
    for z in (0.03, -0.03):
        m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] + hs * 0.05, z), (0.014, 0.025, 0.03), (1.0, 0.85, 0.25, 1.0))
    m.box(r["Body"], (0.11, r.hand[1] + 0.45, 0), (0.02, 0.08, 0.08), f["trim"])  # a scarab
    params(m)
    c = m.clip("idle", 2.0, loop=True, default=True)
    c.key("ArmR", 1.0, rot=(0, 0, 25)).key("ArmL", 1.0, rot=(0, 0, 15)).key("Body", 1.0, rot=(6, 0, 0))
    w = fg.walk(m, r, length=1.0, swing=15, arm_swing=4, bob=0.012)
    w.key("ArmR", 0.5, rot=(0, 0, 75)).key("ArmL", 0.5, rot=(0, 0, 70))
    w.key("ArmR", 0, rot=(0, 0, 70)).key("ArmL", 0, rot=(0, 0, 65))
    w.key("ArmR", 1.0, rot=(0, 0, 70)).key("ArmL", 1.0, rot=(0, 0, 65))
    fg.melee(m, r, windup=120, hit=70, lean=12, length=0.9, strike=0.45,
             extra=lambda c, wt, s: c.key("ArmL", wt, rot=(0, 0, 120)).key("ArmL", s, rot=(0, 0, 75)))
    fg.damage(m, r)
    fg.die(m, r, fall=88)
    return m


def vampire(name):
    m = lp.Model(name)
    f = F["Undead"]
    pale = lp.hexcolor("e6e0ea")
    r = fg.humanoid(m, 0.98, skin=pale, torso=C["black"], legs=C["black"], arms=C["black"], boots=C["black"],
                    broad=0.95, leg_len=1.05)
    hc, hs = r.head_center, r.head_size
    m.box(r["Head"], (hc[0] - 0.015, r.head_top - 0.02, 0), (hs * 1.02, 0.05, hs * 1.0), C["black"])  # slick hair
    m.box(r["Head"], (hc[0] - hs * 0.3, hc[1] + hs * 0.7, 0), (0.05, 0.06, hs), C["black"], rot=(0, 0, 30))
    m.box(r["Head"], (hc[0] + hs * 0.5, hc[1] + hs * 0.12, 0.035), (0.013, 0.028, 0.03), lp.hexcolor("e02030"))
    m.box(r["Body"], (0.11, r.hand[1] + 0.45, 0), (0.015, 0.16, 0.06), C["white"])  # shirt front
    m.box(r["Body"], (0.115, r.hand[1] + 0.52, 0), (0.012, 0.025, 0.08), lp.hexcolor("a01020"))
    cape = m.part("Cape", r["Body"], (-0.1, r.hand[1] + 0.6, 0))
    r.parts["Cape"] = cape
    # High collar and a wide cape: black outside, red inside (the inner side faces the viewer's side edge).
    m.box(cape, (-0.06, r.hand[1] + 0.62, 0), (0.06, 0.14, 0.3), lp.hexcolor("a01020"), taper=(1.3, 1.4))
    m.box(cape, (-0.15, r.hand[1] + 0.3, 0), (0.05, 0.62, 0.34), C["black"], taper=(1, 0.75))
    m.box(cape, (-0.125, r.hand[1] + 0.3, 0), (0.01, 0.58, 0.3), lp.hexcolor("7a0a18"), taper=(1, 0.75))
    params(m)
    fg.idle(m, r)
    w = fg.walk(m, r, length=0.7)
    w.key("Cape", 0.35, rot=(0, 0, -12))
    fg.melee(m, r, windup=140, hit=70, lean=18, lunge=0.12,
             extra=lambda c, wt, s: c.key("Cape", wt, rot=(0, 0, -35)).key("Cape", s, rot=(0, 0, -10)))
    fg.damage(m, r)
    fg.die(m, r)
    return m


BUILDERS = [
    ("Peasant", peasant), ("Archer", archer), ("Pikeman", pikeman), ("Griffin", griffin), ("Paladin", paladin),
    ("Sprite", sprite), ("Dwarf", dwarf), ("Elf", elf), ("Druid", druid), ("Unicorn", unicorn),
    ("Rouge", rouge), ("Goblin", goblin), ("Pirate", pirate), ("Minotaur", minotaur), ("Cyclops", cyclops),
    ("Skeleton", skeleton), ("Zombie", zombie), ("Ghost", ghost), ("Mummy", mummy), ("Vampire", vampire),
]

if __name__ == "__main__":
    lp.run(BUILDERS)
