"""The sixteen road pieces of the world map: RoadN, where N's bits say which neighbours the road runs to
(1 up, 2 right, 4 down, 8 left). They lie flat in the map's plane, one cell across, centred on the cell.

blender -b --factory-startup -P tools/art/roads.py -- [OUT_FOLDER [NAME...]]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import lowpoly as lp  # noqa: E402

C = lp.COMMON
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8
HALF = 0.5
WIDTH = 0.17  # half the width of the beaten track
EDGE = 0.045  # the darker verge on both sides


def arm(m, part, bit, w, color, z):
    """A strip from the cell's centre to the middle of one edge."""
    if bit == UP:
        outline = [(-w, 0), (w, 0), (w, HALF), (-w, HALF)]
    elif bit == DOWN:
        outline = [(-w, -HALF), (w, -HALF), (w, 0), (-w, 0)]
    elif bit == RIGHT:
        outline = [(0, -w), (HALF, -w), (HALF, w), (0, w)]
    else:
        outline = [(-HALF, -w), (0, -w), (0, w), (-HALF, w)]
    m.decal(part, outline, color, z=z)


def road(name, mask):
    m = lp.Model(name)
    part = m.part("Road", None, (0, 0, 0))
    dirt, verge, ruts = C["sand"], lp.shade(C["dirt"], 0.95), lp.shade(C["sand"], 0.85)
    # The verge under the track; a hub joins the arms (and is all there is of a road with no neighbour).
    for w, color, z in ((WIDTH + EDGE, verge, 0.0), (WIDTH, dirt, 0.002)):
        hub = [(w * 1.1 * c, w * 1.1 * s) for c, s in ((1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7),
                                                        (0, -1), (0.7, -0.7))]
        m.decal(part, hub, color, z=z)
        for bit in (UP, RIGHT, DOWN, LEFT):
            if mask & bit:
                arm(m, part, bit, w, color, z)
    # A rut down the middle of each arm reads as a track even at a few pixels.
    for bit in (UP, RIGHT, DOWN, LEFT):
        if mask & bit:
            arm(m, part, bit, 0.025, ruts, 0.004)
    return m


BUILDERS = [(f"Road{n}", (lambda n: lambda name: road(name, n))(n)) for n in range(16)]

if __name__ == "__main__":
    lp.run(BUILDERS)
