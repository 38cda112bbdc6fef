#!/usr/bin/env python3
"""Prints what a .glb holds: nodes, meshes with triangle counts, animations with their channels and lengths."""

import json
import struct
import sys


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2:
        raise ValueError(f"{path}: not a glTF 2.0 binary")
    size, kind = struct.unpack_from("<I4s", data, 12)
    return json.loads(data[20:20 + size].decode("utf-8"))


def triangles(doc, mesh):
    total = 0
    for prim in mesh["primitives"]:
        total += doc["accessors"][prim["indices"]]["count"] // 3
    return total


def main():
    for path in sys.argv[1:]:
        doc = read(path)
        tris = sum(triangles(doc, m) for m in doc.get("meshes", []))
        print(f"{path}: {len(doc.get('nodes', []))} nodes, {tris} triangles")
        for n in doc.get("nodes", []):
            print(f"  node {n.get('name')} children={n.get('children', [])} mesh={n.get('mesh')}"
                  f" t={n.get('translation')}")
        for a in doc.get("animations", []):
            length = max(doc["accessors"][s["input"]]["max"][0] for s in a["samplers"])
            kinds = {s["interpolation"] for s in a["samplers"]}
            print(f"  animation {a.get('name')}: {len(a['channels'])} channels, {length:.3f} s, {sorted(kinds)}")


if __name__ == "__main__":
    main()
