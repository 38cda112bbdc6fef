"""Projectiles: Arrow, ThrowingAxe, MagicBolt, MagicRay and Stone. Each is centred on its origin and points +x
(the code turns and mirrors them). The magic ones glow, unlit; their moving part hangs on "View", and the ray's
head on "RayPoint" (the beam, one unit long along +x from the caster, is for the code to stretch).

blender -b --factory-startup -P tools/art/projectiles.py -- [OUT_FOLDER [NAME...]]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import lowpoly as lp  # noqa: E402

C = lp.COMMON


def glow(c, a=1.0):
    return tuple(c) + (a,)


def arrow(name):
    m = lp.Model(name)
    p = m.part("Shaft", None, (0, 0, 0))
    m.box(p, (0, 0, 0), (0.4, 0.018, 0.018), C["wood"])
    m.prism(p, (0.22, 0, 0), 0.03, 0.06, C["steel"], sides=4, top=0.0, rot=(0, 0, -90))
    for z in (1, -1):
        m.slab(p, [(-0.2, 0), (-0.12, 0), (-0.16, 0.045), (-0.22, 0.045)], 0.005, C["red"], rot=(z * 90 - 90, 0, 0))
    return m


def axe(name):
    m = lp.Model(name)
    p = m.part("Axe", None, (0, 0, 0))
    m.box(p, (0, -0.03, 0), (0.025, 0.22, 0.025), C["wood"])
    m.slab(p, [(0, -0.04), (0.09, -0.07), (0.11, 0.0), (0.09, 0.07), (0, 0.04)], 0.018, C["steel"],
           center=(0.01, 0.06, 0))
    return m


def bolt(name):
    m = lp.Model(name)
    view = m.part("View", None, (0, 0, 0))
    m.sphere(view, (0, 0, 0), 0.07, glow(lp.hexcolor("d8ffd0")), sides=6, rings=4)
    m.sphere(view, (0, 0, 0), 0.12, glow(lp.hexcolor("60e060"), 0.45), sides=6, rings=4)
    # A tail behind, as if it were streaking toward +x.
    m.prism(view, (-0.15, 0, 0), 0.07, 0.22, glow(lp.hexcolor("60e060"), 0.3), sides=5, top=0.0, rot=(0, 0, 90))
    return m


def ray(name):
    m = lp.Model(name)
    view = m.part("View", None, (0, 0, 0))
    m.sphere(view, (0, 0, 0), 0.08, glow(lp.hexcolor("e0f8ff")), sides=6, rings=4)
    m.box(view, (0.5, 0, 0), (1.0, 0.05, 0.05), glow(lp.hexcolor("b8f0ff"), 0.8))
    m.box(view, (0.5, 0, 0), (1.0, 0.11, 0.11), glow(lp.hexcolor("7ad0ff"), 0.35))
    head = m.part("RayPoint", view, (1.0, 0, 0))
    m.sphere(head, (1.0, 0, 0), 0.1, glow(lp.hexcolor("e0f8ff")), sides=6, rings=4)
    m.sphere(head, (1.0, 0, 0), 0.16, glow(lp.hexcolor("7ad0ff"), 0.4), sides=6, rings=4)
    return m


def stone(name):
    m = lp.Model(name)
    p = m.part("Rock", None, (0, 0, 0))
    m.sphere(p, (0, 0, 0), 0.1, C["stone"], sides=6, rings=4, scale=(1.1, 0.9, 1.0))
    m.box(p, (0.05, 0.05, 0.02), (0.06, 0.05, 0.06), lp.shade(C["stone"], 0.85), rot=(20, 30, 10))
    return m


BUILDERS = [("Arrow", arrow), ("ThrowingAxe", axe), ("MagicBolt", bolt), ("MagicRay", ray), ("Stone", stone)]

if __name__ == "__main__":
    lp.run(BUILDERS)
