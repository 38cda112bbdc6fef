"""Renders a contact sheet of models at a clip time, for looking at the art (not part of the build).

blender -b --factory-startup -P tools/art/preview.py -- OUT.png CLIP TIME MODEL.glb...
"""

import math
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still uses an alias that numpy 1.24 removed.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

argv = sys.argv[sys.argv.index("--") + 1:]
out, clip, when, files = argv[0], argv[1], float(argv[2]), argv[3:]

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
# Cycles on the CPU: no GL context is needed. Emission of the vertex colours shows them as the game does (unlit).
scene.render.engine = "CYCLES"
scene.cycles.samples = 4
scene.cycles.use_denoising = False
scene.cycles.device = "CPU"
scene.render.film_transparent = False
scene.view_settings.view_transform = "Standard"
world = bpy.data.worlds.new("w")
world.color = (0.25, 0.3, 0.25)
scene.world = world
scene.render.fps = 60
cols = min(len(files), 5)
rows = (len(files) + cols - 1) // cols
cell = float(__import__("os").environ.get("CELL", "1.4"))
for i, f in enumerate(files):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=f)
    new = [o for o in bpy.data.objects if o not in before]
    roots = [o for o in new if o.parent is None]
    for o in new:
        ad = o.animation_data
        if ad:
            for t in ad.nla_tracks:
                t.mute = True
            ad.action = next((a for a in bpy.data.actions if a.name.startswith(clip + "_" + o.name)), None)
    for r in roots:
        r.location.x += (i % cols) * cell
        r.location.z -= (i // cols) * cell
for me in bpy.data.meshes:
    if not me.color_attributes:
        continue
    mat = bpy.data.materials.new("preview")
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    nodes.clear()
    attr = nodes.new("ShaderNodeAttribute")
    attr.attribute_name = me.color_attributes[0].name
    emit = nodes.new("ShaderNodeEmission")
    out_node = nodes.new("ShaderNodeOutputMaterial")
    mat.node_tree.links.new(attr.outputs["Color"], emit.inputs["Color"])
    mat.node_tree.links.new(emit.outputs["Emission"], out_node.inputs["Surface"])
    me.materials.clear()
    me.materials.append(mat)
scene.frame_set(int(when * 60))
cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
scene.collection.objects.link(cam)
cam.data.type = "ORTHO"
cam.data.ortho_scale = max(cols, rows) * cell
cam.location = Vector(((cols - 1) * cell / 2, -10, -(rows - 1) * cell / 2 + 0.6))
cam.rotation_euler = (math.radians(90), 0, 0)
scene.camera = cam
scene.render.resolution_x = int(__import__("os").environ.get("PX", "160")) * cols
scene.render.resolution_y = int(__import__("os").environ.get("PX", "160")) * rows
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
