"""The pictures the screens show, rendered from the committed models and drawn scenery into assets/pictures/.

blender -b --factory-startup -noaudio -P tools/art/pictures.py -- [OUT_FOLDER] [PICTURE...]

Everything is drawn unlit, as the game draws its meshes: the models' baked vertex colours become emission, and the
drawn scenery (skies, seas, hills, clouds, parchment) carries its own flat shading in its colours. Cycles renders
on the CPU, so no GL context is needed. Scenery is laid out in Blender's axes: x to the right, z up, the camera
looking along +y, so a larger y is farther away.
"""

import math
import os
import random
import sys

import bpy
import numpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly as lp  # noqa: E402  (the palettes)

# Blender 3.4's glTF importer still uses an alias that numpy 1.24 removed.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.join(HERE, "..", "..", "assets", "models")
FPS = 60
C = lp.COMMON
H = lp.hexcolor


def rgba(c, a=1.0):
    return (c[0], c[1], c[2], a)


# ----- the scene and its materials


def reset(width, height, transparent, samples=24):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.cycles.max_bounces = 0
    scene.render.film_transparent = transparent
    scene.render.resolution_x = width
    scene.render.resolution_y = height
    scene.render.resolution_percentage = 100
    scene.render.fps = FPS
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA" if transparent else "RGB"
    scene.render.image_settings.compression = 90
    # Standard: an emission of linear c shows as the sRGB colour the scripts name, as the game shows it.
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.look = "None"
    world = bpy.data.worlds.new("world")
    world.color = (0, 0, 0)
    scene.world = world
    return scene


def unlit(name, attribute, alpha=1.0):
    """Emission of a colour attribute, see-through by the attribute's alpha times alpha."""
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    links = mat.node_tree.links
    nodes.clear()
    attr = nodes.new("ShaderNodeAttribute")
    attr.attribute_name = attribute
    emit = nodes.new("ShaderNodeEmission")
    links.new(attr.outputs["Color"], emit.inputs["Color"])
    clear = nodes.new("ShaderNodeBsdfTransparent")
    mixer = nodes.new("ShaderNodeMixShader")
    times = nodes.new("ShaderNodeMath")
    times.operation = "MULTIPLY"
    times.inputs[1].default_value = alpha
    links.new(attr.outputs["Alpha"], times.inputs[0])
    links.new(times.outputs["Value"], mixer.inputs["Fac"])
    links.new(clear.outputs["BSDF"], mixer.inputs[1])
    links.new(emit.outputs["Emission"], mixer.inputs[2])
    out = nodes.new("ShaderNodeOutputMaterial")
    links.new(mixer.outputs["Shader"], out.inputs["Surface"])
    mat.blend_method = "BLEND"
    return mat


def mesh(name, verts, faces, colors):
    """A mesh object of flat faces; colors holds one sRGB(A) colour per face or one per vertex."""
    me = bpy.data.meshes.new(name)
    me.from_pydata([Vector(v) for v in verts], [], faces)
    attr = me.color_attributes.new("Col", "FLOAT_COLOR", "CORNER")
    per_vertex = len(colors) == len(verts) and len(colors) != len(faces)
    for poly in me.polygons:
        for li in poly.loop_indices:
            c = colors[me.loops[li].vertex_index] if per_vertex else colors[poly.index]
            c = tuple(c) + ((1.0,) if len(c) == 3 else ())
            attr.data[li].color = (lp.srgb_to_linear(c[0]), lp.srgb_to_linear(c[1]), lp.srgb_to_linear(c[2]), c[3])
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)
    me.materials.append(unlit("drawn", "Col"))
    return obj


def quad(name, x0, x1, z0, z1, y, bottom, top=None):
    """A rectangle facing the camera, its colour running from bottom to top."""
    top = top or bottom
    return mesh(name, [(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)], [(0, 1, 2, 3)],
                [bottom, bottom, top, top])


def polygon(name, points, y, color):
    """A flat polygon in the x-z plane at depth y (points in order round it)."""
    verts = [(x, y, z) for x, z in points]
    return mesh(name, verts, [tuple(range(len(points)))], [color])


def disc(name, cx, cz, r, y, color, sides=20, squash=1.0):
    return polygon(name, [(cx + r * math.cos(2 * math.pi * i / sides), cz + squash * r * math.sin(2 * math.pi * i /
                                                                                                 sides))
                          for i in range(sides)], y, color)


def glow(name, cx, cz, r, y, color, alpha, sides=24, squash=1.0):
    """A disc that fades from alpha at its centre to clear at its rim."""
    verts = [(cx, y, cz)] + [(cx + r * math.cos(2 * math.pi * i / sides), y,
                              cz + squash * r * math.sin(2 * math.pi * i / sides)) for i in range(sides)]
    faces = [(0, 1 + i, 1 + (i + 1) % sides) for i in range(sides)]
    return mesh(name, verts, faces, [rgba(color, alpha)] + [rgba(color, 0.0)] * sides)


def ridge(name, profile, base, y, color, light=0.22, seed=1, dark=0.72):
    """A faceted land mass: profile is its top edge from left to right, base the z of its bottom. Each slope is lit
    by how it faces the upper left, and the mass darkens toward its foot."""
    rnd = random.Random(seed)
    verts, faces, colors = [], [], []
    for (xa, za), (xb, zb) in zip(profile, profile[1:]):
        slope = (zb - za) / max(1e-6, xb - xa)
        f = 1.0 + light * max(-1.0, min(1.0, slope)) + rnd.uniform(-0.04, 0.04)
        mid = ((xa + xb) / 2 + rnd.uniform(-0.2, 0.2) * (xb - xa), (za + zb) / 2 - (za + zb - 2 * base) * 0.3)
        top = lp.shade(color, f)
        low = lp.shade(color, f * dark)
        midc = lp.mix(top, low, 0.45)
        i = len(verts)
        verts += [(xa, y, base), (xb, y, base), (xb, y, zb), (xa, y, za), (mid[0], y, mid[1])]
        colors += [low, low, top, top, midc]
        faces += [(i + 0, i + 1, i + 4), (i + 1, i + 2, i + 4), (i + 2, i + 3, i + 4), (i + 3, i + 0, i + 4)]
    return mesh(name, verts, faces, colors)


def cloud(name, cx, cz, w, y, color=(1, 1, 1), alpha=1.0, seed=0):
    """A flat cloud: round lumps over a straight foot, in one outline, a shade bluer toward the foot."""
    rnd = random.Random(seed)
    lumps = [(cx - w * 0.5 + w * t, w * (0.16 + 0.14 * math.sin(math.pi * t)) * rnd.uniform(0.85, 1.15))
             for t in (0.0, 0.3, 0.62, 1.0)]
    x0, x1 = lumps[0][0] - lumps[0][1], lumps[-1][0] + lumps[-1][1]
    n = 40
    low = lp.mix(color, (0.74, 0.8, 0.93), 0.35)
    verts, faces, colors = [], [], []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        top = max([math.sqrt(max(0.0, r * r - (x - lx) ** 2)) * 0.85 for lx, r in lumps] + [0.0])
        verts += [(x, y, cz), (x, y, cz + top)]
        colors += [rgba(low, alpha), rgba(color, alpha)]
        if i:
            faces.append((2 * i - 2, 2 * i, 2 * i + 1, 2 * i - 1))
    mesh(name, verts, faces, colors)


def waves(name, x0, x1, z0, z1, y, color, count, seed, alpha=0.55):
    """Short light strokes on a sea, thinner and closer toward the horizon (z1)."""
    rnd = random.Random(seed)
    for i in range(count):
        t = rnd.random() ** 0.7
        z = z1 - (z1 - z0) * t
        length = 0.15 + 0.9 * t * rnd.uniform(0.6, 1.2)
        h = 0.012 + 0.03 * t
        x = rnd.uniform(x0, x1)
        mesh(f"{name}.{i}", [(x - length, y, z), (x + length, y, z), (x + length * 0.7, y, z + h),
                              (x - length * 0.7, y, z + h)], [(0, 1, 2, 3)], [rgba(color, alpha)])


# ----- models


def model(name, at=(0, 0, 0), scale=1.0, turn=0.0, clip="idle", time=0.0, mirror=False):
    """Imports assets/models/NAME.glb standing at at (Blender axes), posed at time into clip; turn is degrees about
    the vertical, mirror faces a character the other way."""
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(MODELS, name + ".glb"))
    new = [o for o in bpy.data.objects if o not in before]
    for o in new:
        ad = o.animation_data
        if not ad:
            continue
        for t in ad.nla_tracks:
            t.mute = True
        ad.action = next((a for a in bpy.data.actions if a.name.startswith(clip + "_" + o.name)), None)
    for o in new:
        if o.type == "MESH":
            see_through = any(m and m.blend_method == "BLEND" for m in o.data.materials)
            alpha = 1.0
            for m in o.data.materials:
                if m and m.use_nodes and "Principled BSDF" in m.node_tree.nodes:
                    alpha = min(alpha, m.node_tree.nodes["Principled BSDF"].inputs["Alpha"].default_value)
            attribute = o.data.color_attributes[0].name if o.data.color_attributes else "Col"
            o.data.materials.clear()
            o.data.materials.append(unlit(name, attribute, alpha if see_through else 1.0))
    root = next(o for o in new if o.parent is None)
    root.location = Vector(at)
    root.scale = (-scale if mirror else scale, scale, scale)
    root.rotation_mode = "XYZ"
    root.rotation_euler = (0, 0, math.radians(turn))
    bpy.context.scene.frame_set(int(round(time * FPS)))
    return root


def subtree_meshes(root):
    out = []
    stack = [root]
    while stack:
        o = stack.pop()
        if o.type == "MESH":
            out.append(o)
        stack.extend(o.children)
    return out


# ----- cameras


def camera(cx, cz, width, tilt=0.0, distance=60.0):
    """An orthographic camera showing width units across, centred on (cx, cz) in the picture plane y = 0, looking
    along +y and down by tilt degrees."""
    cam = bpy.data.objects.new("camera", bpy.data.cameras.new("camera"))
    bpy.context.scene.collection.objects.link(cam)
    cam.data.type = "ORTHO"
    cam.data.ortho_scale = width
    cam.data.clip_start = 0.1
    cam.data.clip_end = 400
    a = math.radians(tilt)
    cam.rotation_euler = (math.radians(90) - a, 0, 0)
    cam.location = Vector((cx, -distance * math.cos(a), cz + distance * math.sin(a)))
    bpy.context.scene.camera = cam
    return cam


def frame_objects(objects, tilt, margin, aspect=1.0, lift=0.0):
    """A camera at tilt that fits objects with margin (a fraction of the picture) on every side."""
    cam = camera(0, 0, 1, tilt)
    bpy.context.view_layer.update()
    view = cam.matrix_world.inverted()
    xs, ys = [], []
    for o in objects:
        for v in o.data.vertices:
            p = view @ (o.matrix_world @ v.co)
            xs.append(p.x)
            ys.append(p.y)
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    size = max(w, h * aspect) / (1 - 2 * margin)
    cam.data.ortho_scale = size
    centre = cam.matrix_world @ Vector(((max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2 + lift * size / aspect, 0))
    cam.location = centre - cam.matrix_world.to_3x3() @ Vector((0, 0, -60))
    return cam


def render(folder, name):
    path = os.path.join(folder, name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.context.scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    print(f"picture {name}")


# ----- the pictures

CREATURES = ["Peasant", "Archer", "Pikeman", "Griffin", "Paladin", "Sprite", "Dwarf", "Elf", "Druid", "Unicorn",
             "Rouge", "Goblin", "Pirate", "Minotaur", "Cyclops", "Skeleton", "Zombie", "Ghost", "Mummy", "Vampire"]
CHARACTERS = ["Knight", "Wizard"]


def portrait(folder, name, size, out):
    """A model in its idle pose, seen a little from above, on a soft shadow, over a clear background."""
    reset(size, size, transparent=True, samples=32)
    root = model(name, turn=-20)
    bpy.context.view_layer.update()
    parts = subtree_meshes(root)
    xs = [(o.matrix_world @ v.co).x for o in parts for v in o.data.vertices]
    ys = [(o.matrix_world @ v.co).y for o in parts for v in o.data.vertices]
    r = (max(xs) - min(xs)) * 0.42
    shadow = glow("shadow", 0, 0, 1, 0, (0.05, 0.06, 0.08), 0.45, squash=1.0)
    shadow.rotation_euler = (math.radians(90), 0, 0)
    shadow.scale = (r, max(0.2, (max(ys) - min(ys)) * 0.5), 1)
    shadow.location = ((max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2, 0.002)
    frame_objects(parts, tilt=14, margin=0.07)
    render(folder, out)


def menu_backdrop(folder):
    """The sea at dawn with the capital's island on the horizon; the hills stand in front of it in the corners."""
    reset(1024, 576, transparent=False)
    w, h = 16.0, 9.0
    camera(0, 0, w)
    sky_top, sky_mid, horizon = H("3d6fb6"), H("86b4de"), H("f6d6a0")
    quad("sky", -9, 9, 0.2, 5, 30, sky_mid, sky_top)
    quad("dawn", -9, 9, -0.9, 0.2, 30, horizon, sky_mid)
    glow("sun.glow", 2.8, -0.3, 3.2, 29.5, H("fff1c2"), 0.8)
    disc("sun", 2.8, -0.3, 0.55, 29, H("fff4d6"))
    for i, (x, z, cw, a) in enumerate([(-5.5, 2.9, 3.4, 0.95), (-1.2, 3.5, 2.4, 0.85), (5.8, 2.4, 3.0, 0.9),
                                       (3.2, 1.3, 1.8, 0.7), (-6.8, 0.9, 1.6, 0.6)]):
        cloud(f"cloud{i}", x, z, cw, 28 - i * 0.1, H("fbf7f0"), a, seed=i)
    # Far islands, blue with distance.
    ridge("isle.far", [(-8.5, -0.9), (-7.5, -0.35), (-6.3, -0.55), (-5.2, -0.25), (-4.2, -0.9)], -0.9, 27,
          H("8aa6c8"), light=0.1, seed=3, dark=0.9)
    ridge("isle.right", [(4.4, -0.9), (5.3, -0.5), (6.1, -0.62), (7.3, -0.2), (8.6, -0.9)], -0.9, 27, H("7f9dc0"),
          light=0.1, seed=4, dark=0.9)
    # The capital's island: grass over a sandy foot, the city on top.
    ridge("isle", [(-3.3, -0.98), (-2.6, -0.55), (-1.6, -0.3), (-0.6, -0.2), (0.5, -0.28), (1.6, -0.6),
                   (2.4, -0.98)], -0.98, 20, H("5e8f3e"), seed=5)
    mesh("isle.sand", [(-3.6, 20.1, -1.1), (2.7, 20.1, -1.1), (2.45, 20.1, -0.94), (-3.35, 20.1, -0.94)],
         [(0, 1, 2, 3)], [H("c9b27a"), H("c9b27a"), H("e3cf96"), H("e3cf96")])
    city = model("Capital", at=(-0.45, 18, -0.24), scale=1.3)
    for i, (x, s) in enumerate([(-2.7, 0.55), (-2.25, 0.7), (1.2, 0.65), (1.7, 0.5), (-1.75, 0.45)]):
        model(f"Tree{i % 4}", at=(x, 17.5, -0.62 + 0.1 * s), scale=s)
    sea_far, sea_near = H("5f93c4"), H("1f4f86")
    quad("sea", -9, 9, -5, -0.9, 25, sea_near, sea_far)
    glow("sea.glint", 2.8, -1.3, 2.4, 24.9, H("ffe9b0"), 0.45, squash=0.25)
    waves("waves", -8, 8, -4.5, -1.0, 24.5, H("cfe3f4"), 60, seed=7)
    model("Ship", at=(4.6, 15, -2.2), scale=0.9, turn=-20)
    del city
    render(folder, "MenuBackdrop")


def height(profile, x):
    """The z of a ridge's top edge at x."""
    for (xa, za), (xb, zb) in zip(profile, profile[1:]):
        if xa <= x <= xb:
            return za + (zb - za) * (x - xa) / (xb - xa)
    return profile[0][1] if x < profile[0][0] else profile[-1][1]


def menu_hill(folder, side):
    """A green hill for one bottom corner, seen from the sea, with what stands on it; clear around it."""
    reset(768, 384, transparent=True)
    camera(0, 2.3, 8.0)
    right = side == "Right"
    profile = [(-4.2, 2.5), (-3.4, 2.85), (-2.5, 3.0), (-1.6, 2.95), (-0.7, 2.7), (0.3, 2.25), (1.3, 1.7),
               (2.3, 1.1), (3.3, 0.55), (4.2, 0.2)]
    back = [(-4.2, 3.1), (-3.0, 3.45), (-1.9, 3.5), (-0.8, 3.2), (0.4, 2.6), (1.6, 1.8), (2.6, 1.2)]
    profile = [(x, z * 0.8) for x, z in profile]
    back = [(x, z * 0.8) for x, z in back]
    if right:
        profile = [(-x, z) for x, z in reversed(profile)]
        back = [(-x, z) for x, z in reversed(back)]
    ridge("hill.back", back, -0.5, 6, H("3f7a33"), seed=11, dark=0.8, light=0.35)
    ridge("hill", profile, -0.5, 5, H("6aa342"), seed=12 if right else 13)
    sign = -1 if right else 1
    building = "Tavern1" if right else "Village"
    bx = -2.3 * sign
    model(building, at=(bx, 4.0, height(profile, bx) - 0.1), scale=1.6, turn=-20 * sign, time=0.4)
    spots = [(-3.9, 1.6), (-0.7, 1.5), (0.6, 1.3), (1.8, 1.15), (-3.4, 1.2), (2.9, 1.0)]
    for i, (x, s) in enumerate(spots):
        x *= sign
        model(f"Tree{(i + (1 if right else 0)) % 4}", at=(x, 3.0 - i * 0.05, height(profile, x) - 0.12), scale=s)
    x = 1.2 * sign
    model("Rock0", at=(x, 2.5, height(profile, x) - 0.3), scale=0.8)
    render(folder, "MenuHill" + side)


def start_background(folder):
    """Islands in a calm sea, seen from high above, with a ship under sail between them."""
    reset(1024, 576, transparent=False)
    camera(0, 0, 16)
    quad("sea", -9, 9, -5, 5, 40, H("2a6aa6"), H("3a82bf"))
    rnd = random.Random(21)
    for i in range(140):
        x, z = rnd.uniform(-8.5, 8.5), rnd.uniform(-4.8, 4.8)
        length = rnd.uniform(0.12, 0.35)
        mesh(f"ripple{i}", [(x - length, 39, z), (x + length, 39, z), (x + length * 0.6, 39, z + 0.03),
                            (x - length * 0.6, 39, z + 0.03)], [(0, 1, 2, 3)], [rgba(H("cfe6f7"), 0.35)])

    def island(name, cx, cz, rx, rz, seed, things):
        pts = []
        rnd_i = random.Random(seed)
        n = 14
        for k in range(n):
            a = 2 * math.pi * k / n
            f = rnd_i.uniform(0.82, 1.12)
            pts.append((cx + rx * f * math.cos(a), cz + rz * f * math.sin(a)))
        polygon(name + ".shallows", [(cx + (x - cx) * 1.18, cz + (z - cz) * 1.2) for x, z in pts], 38,
                rgba(H("6fb7d6"), 0.8))
        polygon(name + ".sand", [(cx + (x - cx) * 1.06, cz + (z - cz) * 1.07) for x, z in pts], 37, H("dcc58a"))
        polygon(name + ".grass", pts, 36, H("6a9f3e"))
        polygon(name + ".light", [(cx + (x - cx) * 0.7 - rx * 0.12, cz + (z - cz) * 0.65 + rz * 0.12) for x, z in pts],
                35.9, H("7db14a"))
        for k, (thing, dx, dz, s) in enumerate(things):
            model(thing, at=(cx + dx, 30 - k * 0.01 - dz * 0.01, cz + dz), scale=s * 1.35)

    island("west", -5.2, 1.4, 2.4, 1.9, 1, [("Town", 0.1, 0.2, 1.0), ("Tree0", -1.3, -0.4, 0.8),
                                             ("Tree2", -0.9, 0.9, 0.7), ("Tree1", 1.2, -0.8, 0.8),
                                             ("Tree3", 1.5, 0.6, 0.7), ("Rock1", -1.5, 0.5, 0.6)])
    island("east", 4.8, -1.4, 2.9, 2.0, 2, [("Castle", -0.2, 0.1, 1.1), ("Tree1", 1.4, 0.7, 0.8),
                                            ("Tree0", 1.7, -0.5, 0.9), ("Tree3", -1.6, -0.6, 0.8),
                                            ("Village", -1.5, 0.7, 0.8), ("Tree2", 0.6, -1.0, 0.7)])
    island("north", 2.4, 3.6, 1.6, 0.9, 3, [("Tavern2", 0.0, 0.0, 0.9), ("Tree0", 0.9, -0.2, 0.7)])
    island("south", -2.2, -3.4, 1.5, 0.9, 4, [("Dungeon", 0.0, 0.0, 0.9), ("Tree2", -0.9, -0.1, 0.7)])
    model("Ship", at=(-0.6, 20, -0.3), scale=1.2, turn=-25)
    render(folder, "StartBackground")


TILT = 8.0  # degrees the final screens look down: enough to see the tops of walls


class Backdrop:
    """Scenery drawn after entering turns to face a camera tilted by TILT, so its x and z are the picture's and its
    y the distance; models placed outside it stand on level ground."""

    def __enter__(self):
        self.before = set(bpy.data.objects)
        return self

    def __exit__(self, *_):
        pivot = bpy.data.objects.new("backdrop", None)
        bpy.context.scene.collection.objects.link(pivot)
        pivot.rotation_euler = (math.radians(-TILT), 0, 0)
        for o in set(bpy.data.objects) - self.before:
            if o is not pivot and o.parent is None:
                o.parent = pivot


def rolling(x0, x1, level, amplitude, seed, step=0.45):
    """A ridge's top edge of gentle rounded hills."""
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 2 * math.pi) for _ in range(3)]
    out = []
    x = x0
    while x < x1 + 1e-6:
        z = level + amplitude * (0.55 * math.sin(0.55 * x + phases[0]) + 0.3 * math.sin(1.3 * x + phases[1]) +
                                 0.15 * math.sin(2.9 * x + phases[2]))
        out.append((x, z))
        x += step * rnd.uniform(0.8, 1.2)
    return out


def final_scene(sky_low, sky_high, hills, field, seed):
    reset(1024, 576, transparent=False)
    camera(0, 1.7, 8.0, tilt=TILT)
    with Backdrop():
        quad("sky", -6, 6, 0.6, 4.2, 40, sky_low, sky_high)
        ridge("hills.far", rolling(-6.2, 6.2, 1.75, 0.45, seed), 0.3, 32, lp.mix(hills, sky_low, 0.45), seed=seed,
              light=0.12, dark=0.95)
        ridge("hills", rolling(-6.2, 6.2, 1.35, 0.35, seed + 7), 0.3, 30, hills, seed=seed)
        ridge("field", [(-6, 1.05), (-3, 0.95), (0, 1.0), (3, 0.92), (6, 1.05)], -1.0, 20, field, seed=seed + 1,
              light=0.05, dark=1.18)


def fireworks(bursts, y, seed):
    rnd = random.Random(seed)
    for i, (x, z, r, c) in enumerate(bursts):
        glow(f"burst{i}.glow", x, z, r * 1.5, y + 0.1, H(c), 0.35)
        for k in range(14):
            a = 2 * math.pi * k / 14 + rnd.uniform(-0.1, 0.1)
            length = r * rnd.uniform(0.75, 1.0)
            ca, sa = math.cos(a), math.sin(a)
            mesh(f"burst{i}.{k}", [(x + ca * length * 0.25 - sa * 0.025, y, z + sa * length * 0.25 + ca * 0.025),
                                   (x + ca * length * 0.25 + sa * 0.025, y, z + sa * length * 0.25 - ca * 0.025),
                                   (x + ca * length, y, z + sa * length)], [(0, 1, 2)], [H(c)])


def final_victory(folder):
    """The capital under a clear evening sky, fireworks above its towers, the two heroes before it."""
    final_scene(H("f4c27a"), H("2c4f9a"), H("4c7a3a"), H("6b9f3a"), 32)
    with Backdrop():
        fireworks([(-2.6, 3.3, 0.6, "ffd34a"), (2.3, 3.4, 0.7, "7fd0ff"), (0.2, 3.75, 0.45, "ff7a8a"),
                   (3.4, 2.7, 0.4, "b9ff7a")], 35, 31)
    model("Capital_hero", at=(0, 5, 0.0), scale=1.6)
    for i, (x, s) in enumerate([(-3.2, 1.0), (-2.6, 0.8), (2.8, 0.9), (3.4, 1.1), (-3.8, 0.9)]):
        model(f"Tree{i % 4}", at=(x, 4 - i * 0.1, 0.0), scale=s)
    model("Knight", at=(-1.5, 0.5, -0.35), scale=1.1, turn=-25)
    model("Wizard", at=(1.5, 0.5, -0.35), scale=1.1, turn=25, mirror=True)
    render(folder, "FinalVictory")


def final_capital_fallen(folder):
    """The capital in ruins under a red dusk, smoke rising."""
    final_scene(H("d0603a"), H("3a1a2a"), H("4a3a36"), H("5a5040"), 42)
    rnd = random.Random(44)
    with Backdrop():
        glow("sun", -2.2, 1.4, 2.6, 39, H("ff9a4a"), 0.55)
        # Plumes that widen, lean with the wind and thin out as they rise.
        for s, (x, top) in enumerate([(-1.2, 3.9), (0.7, 4.3), (2.2, 3.4)]):
            n = 12
            verts, faces, colors = [], [], []
            for k in range(n + 1):
                t = k / n
                cx = x + 1.2 * t * t + 0.12 * math.sin(t * 7 + s) + rnd.uniform(-0.03, 0.03)
                half = 0.12 + 0.5 * t
                verts += [(cx - half, 12 - s * 0.1, 1.2 + (top - 1.2) * t), (cx + half, 12 - s * 0.1,
                                                                            1.2 + (top - 1.2) * t)]
                colors += [rgba(H("2e2428"), 0.85 * (1 - t) ** 0.8)] * 2
                if k:
                    faces.append((2 * k - 2, 2 * k - 1, 2 * k + 1, 2 * k))
            mesh(f"smoke{s}", verts, faces, colors)
        for i, (x, v) in enumerate([(-1.0, 1.15), (0.6, 1.25), (2.0, 1.1), (-0.2, 0.95)]):
            glow(f"fire{i}", x, v, 0.45, 11, H("ff8a2a"), 0.8)
            glow(f"fire{i}.core", x, v - 0.05, 0.18, 10.9, H("ffe07a"), 0.9)
    model("CapitalFallen", at=(0, 5, 0.0), scale=1.8)
    for i, x in enumerate([-3.3, 3.1]):
        model("Stump", at=(x, 4, 0.0), scale=1.0)
        model(f"Rock{i}_villain", at=(x + 0.6, 4, 0.0), scale=0.8)
    render(folder, "FinalCapitalFallen")


def final_defeat(folder):
    """The final villain before his castle in a violet night."""
    final_scene(H("5a3a78"), H("120c1e"), H("2e2438"), H("3a3040"), 52)
    with Backdrop():
        glow("moon.glow", 2.6, 3.3, 1.6, 39, H("b36bff"), 0.4)
        disc("moon", 2.6, 3.3, 0.4, 38.9, H("e6d8ff"))
        for i, (x, z, cw) in enumerate([(-3.4, 3.0, 2.4), (-0.6, 3.45, 2.0), (4.2, 2.5, 2.0)]):
            cloud(f"cloud{i}", x, z, cw, 38 - i * 0.1, H("2a1e3a"), 0.9, seed=50 + i)
    model("Castle_villain", at=(1.7, 8, 0.0), scale=1.7)
    for i, x in enumerate([-3.6, -2.6, 3.9]):
        model(f"Tree{i % 4}_villain", at=(x, 6, 0.0), scale=1.0)
    model("Morthane", at=(-1.3, 0.5, -0.45), scale=1.8, turn=-20)
    render(folder, "FinalDefeat")


def strip(name, x0, x1, low, high, y, bottom, top, n=32):
    """A band from x0 to x1 between the curves low(x) and high(x), its colour running from bottom to top."""
    verts, faces, colors = [], [], []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        verts += [(x, y, low(x)), (x, y, high(x))]
        colors += [bottom, top]
        if i:
            faces.append((2 * i - 2, 2 * i, 2 * i + 1, 2 * i - 1))
    return mesh(name, verts, faces, colors)


def statistics_banner(folder, won):
    """A ribbon with swallowtail ends for the statistics screen's title; the middle stays plain for the text."""
    reset(1024, 256, transparent=True)
    camera(0, 0.1, 8.0)
    cloth = H("2f5fb3") if won else H("7a2a2e")
    trim = H("e8c040") if won else H("9a968c")

    def arc(x):
        return 0.1 * math.cos(math.pi * x / 6)

    for sgn in (-1, 1):
        polygon(f"tail{sgn}", [(sgn * 2.6, -0.62), (sgn * 3.95, -0.66), (sgn * 3.5, -0.17), (sgn * 3.95, 0.3),
                               (sgn * 2.6, 0.26)], 2, lp.shade(cloth, 0.72))
        polygon(f"fold{sgn}", [(sgn * 2.6, -0.62), (sgn * 3.0, -0.74), (sgn * 3.0, 0.1), (sgn * 2.6, 0.26)], 1.5,
                lp.shade(cloth, 0.5))
    strip("band", -3.0, 3.0, lambda x: -0.5 + arc(x), lambda x: 0.4 + arc(x), 1, lp.shade(cloth, 0.86),
          lp.shade(cloth, 1.12))
    strip("trim.top", -3.0, 3.0, lambda x: 0.33 + arc(x), lambda x: 0.4 + arc(x), 0.9, trim, lp.shade(trim, 1.1))
    strip("trim.low", -3.0, 3.0, lambda x: -0.5 + arc(x), lambda x: -0.43 + arc(x), 0.9, lp.shade(trim, 0.75),
          lp.shade(trim, 0.85))
    if won:
        # A crown on the band's top edge.
        base = 0.47
        crown = [(-0.5, base), (0.5, base), (0.66, base + 0.45), (0.3, base + 0.22), (0.0, base + 0.52),
                 (-0.3, base + 0.22), (-0.66, base + 0.45)]
        polygon("crown", crown, 0.5, H("f0c848"))
        quad("crown.band", -0.5, 0.5, base, base + 0.1, 0.4, H("c89a2a"))
        for x, z in ((-0.66, base + 0.47), (0.0, base + 0.55), (0.66, base + 0.47)):
            disc(f"gem{x}", x, z, 0.06, 0.3, H("c23b2e"), sides=10)
    else:
        # A broken sword above the band, its two halves apart.
        polygon("blade.low", [(-0.95, 0.6), (-0.08, 0.7), (-0.12, 0.8), (-0.98, 0.72)], 0.5, H("b9c2cc"))
        polygon("blade.high", [(0.1, 0.74), (0.7, 0.82), (0.92, 0.88), (0.68, 0.92), (0.06, 0.86)], 0.5,
                H("8f98a2"))
        quad("hilt", -1.3, -0.98, 0.6, 0.72, 0.4, H("5c3b22"))
        quad("guard", -1.04, -0.96, 0.5, 0.84, 0.35, H("9a968c"))
    render(folder, "StatisticsBanner" + ("Victory" if won else "Defeat"))


def clip_to_convex(subject, clip):
    """The part of polygon subject inside the convex polygon clip (both counter-clockwise)."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cross(p, q, a, b):
        dx, dz = q[0] - p[0], q[1] - p[1]
        ex, ez = b[0] - a[0], b[1] - a[1]
        t = ((a[0] - p[0]) * ez - (a[1] - p[1]) * ex) / (dx * ez - dz * ex)
        return (p[0] + dx * t, p[1] + dz * t)

    out = list(subject)
    for a, b in zip(clip, clip[1:] + clip[:1]):
        points, out = out, []
        for p, q in zip(points, points[1:] + points[:1]):
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cross(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cross(p, q, a, b))
    return out


def convex_hull(points):
    pts = sorted(set(points))

    def turn(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and turn(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and turn(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def reward_map_piece(folder):
    """A torn piece of a sea chart: coast, a dotted way and the mark of the treasure."""
    reset(512, 512, transparent=True)
    camera(0, 0, 4.4)
    rnd = random.Random(61)
    edge = []
    n = 28
    for k in range(n):
        a = 2 * math.pi * k / n + math.pi / 4
        r = 1.75 + rnd.uniform(-0.16, 0.12)
        # Squarer than a circle: a piece torn from a sheet.
        sq = 1.0 / max(abs(math.cos(a)), abs(math.sin(a))) ** 0.6
        edge.append((r * sq * math.cos(a) * 0.95, r * sq * math.sin(a) * 0.95))
    polygon("shadow", [(x + 0.06, z - 0.08) for x, z in edge], 3, rgba(H("1e1410"), 0.35))
    polygon("paper.edge", [(x * 1.02, z * 1.02) for x, z in edge], 2, H("b89a62"))
    polygon("paper", edge, 1.9, H("ead7a4"))
    polygon("paper.light", [(x * 0.8 - 0.1, z * 0.8 + 0.1) for x, z in edge], 1.8, H("f2e2b6"))
    # The sea on the chart's left, a coast along it.
    coast = [(-2.4, -2.2), (-0.8, -2.2), (-1.1, -1.5), (-0.75, -1.05), (-1.05, -0.5), (-0.7, 0.05), (-0.95, 0.6),
             (-0.55, 1.1), (-0.85, 1.6), (-0.7, 2.2), (-2.4, 2.2)]
    # The sea and its shore line, trimmed to the sheet (its hull, a hair inside the torn edge).
    hull = [(x * 0.97, z * 0.97) for x, z in convex_hull(edge)]
    polygon("shore", clip_to_convex([(x + 0.06, z) for x, z in coast], hull), 1.72, H("7fa8a2"))
    polygon("sea", clip_to_convex(coast, hull), 1.7, H("a9c7c0"))
    for i in range(5):
        z = 1.2 - i * 0.6
        quad(f"wave{i}", -1.4, -1.15, z, z + 0.04, 1.6, H("6f9a98"))
    # Hills and a tree drawn in ink.
    for i, (x, z) in enumerate([(0.5, 1.0), (0.95, 1.15), (0.2, -1.0)]):
        polygon(f"hill{i}", [(x - 0.28, z), (x, z + 0.26), (x + 0.28, z)], 1.6, H("8a6a44"))
    for i, (x, z) in enumerate([(1.3, -0.35), (1.05, -0.7), (-0.1, 0.55)]):
        disc(f"tree{i}", x, z + 0.12, 0.12, 1.6, H("5f7a3a"), sides=8)
        quad(f"trunk{i}", x - 0.02, x + 0.02, z - 0.05, z + 0.04, 1.55, H("6b4a2a"))
    # The way: dots from the coast to the mark.
    way = [(-0.5, -0.8), (-0.2, -0.55), (0.1, -0.45), (0.35, -0.2), (0.45, 0.1), (0.7, 0.3)]
    for i, (x, z) in enumerate(way):
        disc(f"step{i}", x, z, 0.045, 1.5, H("b0302a"), sides=8)
    cx, cz, r = 0.95, 0.55, 0.2
    for s in (-1, 1):
        polygon(f"mark{s}", [(cx - r, cz - s * r + s * 0.06), (cx - r + 0.06, cz - s * r), (cx + r, cz + s * r - s * 0.06),
                             (cx + r - 0.06, cz + s * r)], 1.4, H("b0302a"))
    render(folder, "RewardMapPiece")


PICTURES = {
    "MenuBackdrop": menu_backdrop,
    "MenuHillLeft": lambda f: menu_hill(f, "Left"),
    "MenuHillRight": lambda f: menu_hill(f, "Right"),
    "StartBackground": start_background,
    "FinalVictory": final_victory,
    "FinalCapitalFallen": final_capital_fallen,
    "FinalDefeat": final_defeat,
    "StatisticsBannerVictory": lambda f: statistics_banner(f, True),
    "StatisticsBannerDefeat": lambda f: statistics_banner(f, False),
    "RewardMapPiece": reward_map_piece,
}
for _name in CREATURES:
    PICTURES["creatures/" + _name] = lambda f, n=_name: portrait(f, n, 128, "creatures/" + n)
for _name in CHARACTERS:
    PICTURES["characters/" + _name] = lambda f, n=_name: portrait(f, n, 256, "characters/" + n)


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    folder = os.path.abspath(argv[0] if argv else os.path.join(HERE, "..", "..", "assets", "pictures"))
    only = set(argv[1:])
    for name, make in PICTURES.items():
        if not only or name in only or name.split("/")[-1] in only:
            make(folder)


main()
