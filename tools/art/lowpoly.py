"""Shared helpers of the model scripts: low-poly primitives, palettes, rigid-part hierarchies, clips and export.

Every script authors in the game's model space, which is glTF's: x to the right, y up, z toward the viewer, one
world cell = 1 unit, the model standing on y = 0 at its cell's centre. Characters face +x (their modelDirection is
Right). Colours are sRGB in the scripts; shading from one fixed light is baked into the vertex colours (COLOR_0,
stored linear as glTF wants), because the renderer draws meshes unlit.
"""

import json
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Quaternion, Vector

FPS = 60

# From the upper left and in front, like the sun of the world map; in model space.
LIGHT = Vector((-0.5, 0.75, 0.45)).normalized()
AMBIENT = 0.5
DIFFUSE = 0.62


def hexcolor(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    return tuple(min(1.0, max(0.0, v * f)) for v in c)


# One colour set per faction and per owner; scripts ask for roles, not hex codes, so a faction reads as one.
FACTIONS = {
    "Human": {
        "primary": hexcolor("2f5fb3"), "secondary": hexcolor("e8e2cf"), "trim": hexcolor("e2b33c"),
        "metal": hexcolor("b9c2cc"), "leather": hexcolor("8a5a33"), "accent": hexcolor("c23b2e"),
    },
    "Nature": {
        "primary": hexcolor("3f8f3a"), "secondary": hexcolor("a6d46a"), "trim": hexcolor("e9d36b"),
        "metal": hexcolor("9c8f6e"), "leather": hexcolor("7a5230"), "accent": hexcolor("7fd9e8"),
    },
    "Mercenaries": {
        "primary": hexcolor("b3462a"), "secondary": hexcolor("d9a45b"), "trim": hexcolor("2b2b2b"),
        "metal": hexcolor("8f8f8f"), "leather": hexcolor("6b4526"), "accent": hexcolor("f0d040"),
    },
    "Undead": {
        "primary": hexcolor("5b4a78"), "secondary": hexcolor("cfc8b0"), "trim": hexcolor("7de07a"),
        "metal": hexcolor("6f7378"), "leather": hexcolor("4a3b32"), "accent": hexcolor("b8f0ff"),
    },
}
FACTION_ORDER = ["Human", "Nature", "Mercenaries", "Undead"]

OWNERS = {
    "none": {"banner": hexcolor("d8d0b8"), "roof": hexcolor("b0503a"), "wall": hexcolor("d9c9a3"),
             "stone": hexcolor("9a968c"), "wood": hexcolor("8a5a33"), "glow": hexcolor("f4d27a"),
             "leaf": hexcolor("4f9a3c"), "ground": hexcolor("6b8f3a")},
    "hero": {"banner": hexcolor("2f6fd8"), "roof": hexcolor("2f5fb3"), "wall": hexcolor("e3d6b4"),
             "stone": hexcolor("a8a498"), "wood": hexcolor("8a5a33"), "glow": hexcolor("f4d27a"),
             "leaf": hexcolor("4f9a3c"), "ground": hexcolor("6b8f3a")},
    "villain": {"banner": hexcolor("8a1f2a"), "roof": hexcolor("3b2a4a"), "wall": hexcolor("6a5f6e"),
                "stone": hexcolor("4d4654"), "wood": hexcolor("3d2f2a"), "glow": hexcolor("b36bff"),
                "leaf": hexcolor("5a4a66"), "ground": hexcolor("3a3040")},
}
OWNER_ORDER = ["none", "hero", "villain"]

COMMON = {
    "skin": hexcolor("e6b48a"), "skin_dark": hexcolor("a86e46"), "hair": hexcolor("4a3020"),
    "bone": hexcolor("e4dcc0"), "rot": hexcolor("7f9a5a"), "black": hexcolor("1e1e22"),
    "white": hexcolor("f4f4f0"), "wood": hexcolor("8a5a33"), "wood_dark": hexcolor("5c3b22"),
    "stone": hexcolor("9a968c"), "stone_dark": hexcolor("6d6a64"), "gold": hexcolor("e8c040"),
    "steel": hexcolor("b9c2cc"), "straw": hexcolor("d9bf5e"), "water": hexcolor("3f86c6"),
    "sand": hexcolor("d9c48a"), "grass": hexcolor("6b9f3a"), "dirt": hexcolor("8b6a44"),
    "red": hexcolor("c23b2e"), "cloth": hexcolor("c9b58e"), "leaf": hexcolor("4f9a3c"),
    "leaf_dark": hexcolor("2f6e2c"), "snow": hexcolor("eef2f6"), "lava": hexcolor("ff7a1a"),
}


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


# Model space to Blender's (z up, -y toward the viewer); the exporter turns it back.
def bv(v):
    return Vector((v[0], -v[2], v[1]))


def rotation(euler_deg):
    """A rotation from x, y, z angles in degrees about model axes, applied x first."""
    q = Quaternion()
    for axis, angle in zip(((1, 0, 0), (0, 1, 0), (0, 0, 1)), euler_deg):
        if angle:
            q = Quaternion(bv(axis), math.radians(angle)) @ q
    return q


class Part:
    def __init__(self, model, name, parent, pivot):
        self.model = model
        self.name = name
        self.parent = parent
        self.pivot = Vector(pivot)  # rest position in model space
        self.verts = []
        self.faces = []
        self.colors = []
        self.empty = False
        self.turn = Quaternion()  # rest rotation, Blender axes; keys compose with it

    def world_turn(self):
        q = Quaternion()
        p = self
        while p is not None:
            q = p.turn @ q
            p = p.parent
        return q

    def local(self, p):
        return Vector(p) - self.pivot

    def add(self, verts, faces, color):
        base = len(self.verts)
        self.verts.extend(Vector(v) for v in verts)
        for f in faces:
            self.faces.append(tuple(base + i for i in f))
            self.colors.append(color)
        return self


def _area(outline):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(outline, outline[1:] + outline[:1])) / 2


def _transform(points, center, rot, scale=(1, 1, 1)):
    q = rotation(rot) if rot else None
    out = []
    for p in points:
        v = Vector((p[0] * scale[0], p[1] * scale[1], p[2] * scale[2]))
        if q:
            # Rotate in Blender space, then back: the quaternion is built on Blender axes.
            b = q @ bv(v)
            v = Vector((b[0], b[2], -b[1]))
        out.append(Vector(center) + v)
    return out


class Model:
    """One glTF file: a root node named after the model, rigid parts under it, clips and their events."""

    def __init__(self, name):
        bpy.ops.wm.read_factory_settings(use_empty=True)
        scene = bpy.context.scene
        scene.render.fps = FPS
        scene.frame_start = 0
        self.name = name
        self.parts = {}
        self.order = []
        self.clips = []
        self.parameters = []
        self.default_clip = None
        self.root = self.part(name, None, (0, 0, 0))
        self.root.empty = True

    # ----- hierarchy
    def part(self, name, parent=None, pivot=(0, 0, 0)):
        if name in self.parts:
            raise ValueError(f"{self.name}: part {name} twice")
        parent = self.root if parent is None and self.order else parent
        p = Part(self, name, parent, pivot)
        self.parts[name] = p
        self.order.append(p)
        return p

    def turn(self, part, euler_deg):
        """Gives a part a rest rotation; its children, geometry and keys are authored as if it had none."""
        part.turn = rotation(euler_deg)
        return part

    def point(self, name, parent, at):
        """An empty node, such as where a projectile leaves or a label hangs."""
        p = self.part(name, parent, at)
        p.empty = True
        return p

    # ----- primitives (model-space positions; rot in degrees about model axes)
    def box(self, part, center, size, color, rot=None, taper=(1.0, 1.0), shift=(0.0, 0.0)):
        """A box; taper scales the top face (x, z), shift moves it (x, z), which makes wedges and trapezoids."""
        sx, sy, sz = (s / 2 for s in size)
        tx, tz = sx * taper[0], sz * taper[1]
        pts = [(-sx, -sy, -sz), (sx, -sy, -sz), (sx, -sy, sz), (-sx, -sy, sz),
               (-tx + shift[0], sy, -tz + shift[1]), (tx + shift[0], sy, -tz + shift[1]),
               (tx + shift[0], sy, tz + shift[1]), (-tx + shift[0], sy, tz + shift[1])]
        faces = [(0, 1, 2, 3), (4, 7, 6, 5), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
        return self._emit(part, pts, faces, center, rot, color)

    def prism(self, part, center, radius, height, color, sides=6, top=None, rot=None, caps=True, phase=0.0,
              scale=(1, 1, 1)):
        """A cylinder along y (a cone when top is 0, a frustum otherwise), centred on its middle."""
        top = radius if top is None else top
        h = height / 2
        pts = []
        for ring, (r, y) in enumerate(((radius, -h), (top, h))):
            for i in range(sides):
                a = 2 * math.pi * (i + phase) / sides
                pts.append((r * math.cos(a), y, r * math.sin(a)))
        faces = [(i, (i + 1) % sides, sides + (i + 1) % sides, sides + i)[::-1] for i in range(sides)]
        if top == 0:
            pts = pts[:sides] + [(0, h, 0)]
            faces = [(i, sides, (i + 1) % sides) for i in range(sides)]
            if caps:
                faces.append(tuple(range(sides)))
        elif caps:
            faces.append(tuple(range(sides)))
            faces.append(tuple(range(2 * sides - 1, sides - 1, -1)))
        return self._emit(part, pts, faces, center, rot, color, scale)

    def sphere(self, part, center, radius, color, sides=6, rings=4, scale=(1, 1, 1), rot=None):
        pts = [(0, -radius, 0)]
        for j in range(1, rings):
            phi = math.pi * j / rings - math.pi / 2
            for i in range(sides):
                a = 2 * math.pi * i / sides
                pts.append((radius * math.cos(phi) * math.cos(a), radius * math.sin(phi),
                            radius * math.cos(phi) * math.sin(a)))
        pts.append((0, radius, 0))
        top = len(pts) - 1
        faces = [(0, 1 + (i + 1) % sides, 1 + i)[::-1] for i in range(sides)]
        for j in range(rings - 2):
            a0, a1 = 1 + j * sides, 1 + (j + 1) * sides
            for i in range(sides):
                n = (i + 1) % sides
                faces.append((a0 + i, a0 + n, a1 + n, a1 + i)[::-1])
        last = 1 + (rings - 2) * sides
        faces += [(last + i, last + (i + 1) % sides, top)[::-1] for i in range(sides)]
        return self._emit(part, pts, faces, center, rot, color, scale)

    def slab(self, part, outline, depth, color, center=(0, 0, 0), rot=None):
        """A flat shape: a convex or star-shaped outline in the xy plane (counter-clockwise), extruded along z."""
        if _area(outline) < 0:
            outline = outline[::-1]
        n = len(outline)
        d = depth / 2
        pts = [(x, y, d) for x, y in outline] + [(x, y, -d) for x, y in outline]
        faces = [tuple(range(n)), tuple(range(2 * n - 1, n - 1, -1))]
        faces += [(i, n + i, n + (i + 1) % n, (i + 1) % n) for i in range(n)]
        return self._emit(part, pts, faces, center, rot, color)

    def plate(self, part, outline, color, y=0.0, center=(0, 0, 0), rot=None, double=False):
        """A flat polygon in the xz plane at height y, facing up (a shadow, a marker, a tile)."""
        if _area(outline) < 0:
            outline = outline[::-1]
        pts = [(x, y, z) for x, z in outline]
        faces = [tuple(range(len(outline)))[::-1]]
        if double:
            faces.append(tuple(range(len(outline))))
        return self._emit(part, pts, faces, center, rot, color)

    def decal(self, part, outline, color, z=0.0, center=(0, 0, 0)):
        """A flat polygon in the map's plane (xy), facing the viewer: roads, markers, highlights, tiles."""
        if _area(outline) < 0:
            outline = outline[::-1]
        return self._emit(part, [(x, y, z) for x, y in outline], [tuple(range(len(outline)))], center, None, color)

    def mesh(self, part, pts, faces, color, center=(0, 0, 0), rot=None, scale=(1, 1, 1)):
        return self._emit(part, pts, faces, center, rot, color, scale)

    def loft(self, part, rings, color, center=(0, 0, 0), rot=None, caps=True, colors=None):
        """A solid through rings of equal length (each a list of (x, y, z)), capped at both ends; faces are turned
        outward from the solid's centre, so rings may run either way round."""
        n = len(rings[0])
        pts = [p for ring in rings for p in ring]
        faces = []
        for j in range(len(rings) - 1):
            for i in range(n):
                k = (i + 1) % n
                faces.append((j * n + i, j * n + k, (j + 1) * n + k, (j + 1) * n + i))
        if caps:
            faces.append(tuple(range(n)))
            faces.append(tuple(range((len(rings) - 1) * n, len(rings) * n)))
        centre = Vector((0, 0, 0))
        for p in pts:
            centre += Vector(p)
        centre /= len(pts)
        oriented = []
        for f in faces:
            a, b, c = (Vector(pts[i]) for i in f[:3])
            normal = (b - a).cross(c - a)
            mid = sum((Vector(pts[i]) for i in f), Vector((0, 0, 0))) / len(f)
            oriented.append(f if normal.dot(mid - centre) >= 0 else f[::-1])
        if colors is None:
            return self._emit(part, pts, oriented, center, rot, color)
        # A colour per band of faces between rings, then the caps.
        for idx, f in enumerate(oriented):
            band = idx // n if idx < (len(rings) - 1) * n else len(rings) - 1
            self._emit(part, [pts[i] for i in f], [tuple(range(len(f)))], center, rot, colors[min(band, len(colors) - 1)])
        return part

    def _emit(self, part, pts, faces, center, rot, color, scale=(1, 1, 1)):
        world = _transform(pts, center, rot, scale)
        part.add([part.local(p) for p in world], faces, tuple(color))
        return part

    # ----- animation
    def param(self, name, kind):
        self.parameters.append({"name": name, "type": kind})

    def clip(self, name, length, loop=False, trigger=None, whileBool=None, default=False):
        c = Clip(self, name, length, loop, trigger, whileBool)
        self.clips.append(c)
        if default or self.default_clip is None:
            self.default_clip = name
        return c

    # ----- output
    def triangles(self):
        return sum(len(f) - 2 for p in self.order for f in p.faces)

    def build(self):
        objects = {}
        for p in self.order:
            if p.empty and not p.faces:
                obj = bpy.data.objects.new(p.name, None)
            else:
                obj = bpy.data.objects.new(p.name, self._mesh(p))
            bpy.context.scene.collection.objects.link(obj)
            obj.rotation_mode = "QUATERNION"
            obj.rotation_quaternion = p.turn
            if p.parent is not None:
                obj.parent = objects[p.parent.name]
                obj.location = bv(p.pivot - p.parent.pivot)
            else:
                obj.location = bv(p.pivot)
            objects[p.name] = obj
        self._animate(objects)
        return objects

    def _mesh(self, p):
        # Every face gets its own vertices and the colours live on the vertices: Blender 3.4's exporter reads
        # face-corner colours by vertex index, which scrambles them, and flat faces split the vertices anyway.
        verts, faces = [], []
        for f in p.faces:
            faces.append(tuple(range(len(verts), len(verts) + len(f))))
            verts.extend(bv(p.verts[i]) for i in f)
        me = bpy.data.meshes.new(p.name)
        me.from_pydata(verts, [], faces)
        if me.validate() or len(me.polygons) != len(p.colors):
            raise ValueError(f"{self.name}.{p.name}: invalid geometry")
        attr = me.color_attributes.new("Col", "FLOAT_COLOR", "POINT")
        me.color_attributes.active_color = attr
        me.color_attributes.render_color_index = me.color_attributes.find("Col")
        # Shading is baked for the rest pose as the viewer sees it, turns included.
        light = p.world_turn().inverted() @ bv(LIGHT)
        for poly, color in zip(me.polygons, p.colors):
            poly.use_smooth = False
            if len(color) == 4:  # unlit (glow, markers), with alpha
                lit, alpha = color[:3], color[3]
            else:
                lit, alpha = shade(color, AMBIENT + DIFFUSE * max(0.0, poly.normal.dot(light))), 1.0
            lin = [srgb_to_linear(v) for v in lit] + [alpha]
            for vi in poly.vertices:
                attr.data[vi].color = lin
        # See-through faces go to a second, alpha-blended material (a primitive of their own).
        see_through = [len(c) == 4 and c[3] < 1.0 for c in p.colors]
        if not all(see_through):
            me.materials.append(bpy.data.materials.get(self.name + "Material") or
                                self._material(self.name + "Material", 1.0))
        if any(see_through):
            me.materials.append(bpy.data.materials.get(self.name + "Glow") or self._material(self.name + "Glow", 0.99))
            if not all(see_through):
                for poly, st in zip(me.polygons, see_through):
                    poly.material_index = 1 if st else 0
        return me

    def _material(self, name, alpha):
        mat = bpy.data.materials.new(name)
        mat.use_nodes = True
        bsdf = mat.node_tree.nodes["Principled BSDF"]
        bsdf.inputs["Base Color"].default_value = (1, 1, 1, 1)
        bsdf.inputs["Roughness"].default_value = 1.0
        bsdf.inputs["Metallic"].default_value = 0.0
        if alpha < 1.0:
            mat.blend_method = "BLEND"
            bsdf.inputs["Alpha"].default_value = alpha
        return mat

    def _animate(self, objects):
        if not self.clips:
            return
        channels = {}
        for c in self.clips:
            for (part, path) in c.keys:
                channels.setdefault(part, set()).add(path)
        for c in self.clips:
            for part, paths in channels.items():
                obj = objects[part]
                obj.animation_data_create()
                action = bpy.data.actions.new(f"{c.name}.{part}")
                obj.animation_data.action = action
                rest = {"location": obj.location.copy(), "rotation_quaternion": self.parts[part].turn.copy(),
                        "scale": Vector((1, 1, 1))}
                for path in sorted(paths):
                    keys = dict(c.keys.get((part, path), {}))
                    keys.setdefault(0.0, (None, False))
                    keys.setdefault(c.length, keys[0.0] if c.loop else (None, False))
                    for t in sorted(keys):
                        value, step = keys[t]
                        setattr(obj, path, rest[path] if value is None else value)
                        obj.keyframe_insert(path, frame=t * FPS)
                    # One interpolation per channel: mixed ones make the exporter bake the channel.
                    step = any(s for _, s in keys.values())
                    for fc in action.fcurves:
                        if fc.data_path == path:
                            for kp in fc.keyframe_points:
                                kp.interpolation = "CONSTANT" if step else "LINEAR"
                obj.animation_data.action = None
                track = obj.animation_data.nla_tracks.new()
                track.name = c.name
                track.strips.new(c.name, 0, action)
                setattr(obj, "location", rest["location"])
                obj.rotation_quaternion = rest["rotation_quaternion"]
                obj.scale = (1, 1, 1)

    def export(self, folder):
        for p in self.order:
            if len(p.verts) > 65535:
                raise ValueError(f"{self.name}.{p.name}: too many vertices")
        self.build()
        path = os.path.join(folder, self.name + ".glb")
        bpy.ops.export_scene.gltf(
            filepath=path, export_format="GLB", export_texcoords=False, export_normals=True,
            export_colors=True, export_materials="EXPORT", export_yup=True, export_apply=False,
            export_animations=bool(self.clips), export_force_sampling=False, export_nla_strips=True,
            export_optimize_animation_size=False, export_current_frame=False, export_cameras=False,
            export_lights=False, export_extras=False, export_skins=False, export_morph=False)
        if self.clips:
            self._events(os.path.join(folder, self.name + ".events.json"))
        print(f"model {self.name}: {self.triangles()} triangles, {len(self.clips)} clips")
        return self.triangles()

    def _events(self, path):
        table = {"name": self.name, "defaultClip": self.default_clip, "parameters": self.parameters, "clips": []}
        for c in self.clips:
            entry = {"name": c.name, "length": round(c.length, 4), "loop": c.loop}
            if c.trigger:
                entry["trigger"] = c.trigger
            if c.whileBool:
                entry["whileBool"] = c.whileBool
            entry["events"] = [{"time": round(t, 4), "method": m} for t, m in sorted(c.events)]
            table["clips"].append(entry)
        # One clip a line: the tables are read by people checking event times as much as by the game.
        head = {k: v for k, v in table.items() if k != "clips"}
        text = json.dumps(head)[:-1] + ', "clips": [\n'
        text += ",\n".join("  " + json.dumps(c) for c in table["clips"]) + "\n]}\n"
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class Clip:
    def __init__(self, model, name, length, loop, trigger, whileBool):
        self.model = model
        self.name = name
        self.length = round(length * FPS) / FPS
        self.loop = loop
        self.trigger = trigger
        self.whileBool = whileBool
        self.keys = {}
        self.events = []

    def _t(self, t):
        t = round(t * FPS) / FPS
        if t < 0 or t > self.length + 1e-6:
            raise ValueError(f"{self.model.name}.{self.name}: key at {t} outside 0..{self.length}")
        return t

    def key(self, part, t, move=None, rot=None, scale=None, step=False):
        """A pose of a part at time t: move is an offset from its rest place, rot degrees about model axes.
        A step key makes every key of that channel in this clip a step."""
        p = self.model.parts[part]
        t = self._t(t)
        if move is not None:
            rest = bv(p.pivot - p.parent.pivot) if p.parent else bv(p.pivot)
            self.keys.setdefault((part, "location"), {})[t] = (rest + p.turn @ bv(move), step)
        if rot is not None:
            self.keys.setdefault((part, "rotation_quaternion"), {})[t] = (p.turn @ rotation(rot), step)
        if scale is not None:
            s = (scale, scale, scale) if isinstance(scale, (int, float)) else scale
            self.keys.setdefault((part, "scale"), {})[t] = (Vector((s[0], s[2], s[1])), step)
        return self

    def event(self, t, method):
        self.events.append((self._t(t), method))
        return self


def output_folder():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    folder = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "models")
    os.makedirs(folder, exist_ok=True)
    only = set(argv[1:])
    return os.path.abspath(folder), only


def run(builders):
    """Builds each (name, function) whose name was asked for on the command line, or all of them."""
    folder, only = output_folder()
    report = []
    for name, fn in builders:
        if only and name not in only:
            continue
        model = fn(name)
        report.append((name, model.export(folder)))
    return report
