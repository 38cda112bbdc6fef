#pragma once

// Builds the flat meshes that the interface draws: a quad, a nine-slice panel and a three-slice bar, all in the local
// x-y plane. The mesh editors move these vertices in place and rely on the vertex order fixed here.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/Maths.h"
#include "platform/Render.h"

namespace foundation {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

class MeshBuilder
{
public:
    // The corners of each cell of the nine-slice panel as (bottom-left, top-left, top-right, bottom-right):
    // bottom row 0-2, middle row 3-5, top row 6-8, each left to right.
    static const std::array<std::array<int32_t, 4>, 9> BLOCKS;

    // uv is (left, bottom, right, top).
    static std::shared_ptr<platform::Mesh> CreatePlane(Vector2 size, Vector4 uv);
    static std::shared_ptr<platform::Mesh> CreatePlane();
    static std::shared_ptr<platform::Mesh> CreatePlaneNine();
    // Spelled so: the name every caller uses. The vertical table is wound for the vertical arrangement the
    // three-slice editor gives the vertices.
    static std::shared_ptr<platform::Mesh> CreatePlaneTree(bool vertical);
};

// One glyph quad, narrowed by the kerning in both geometry and texture.
class MeshChar
{
public:
    // uvRect.y is the glyph's top edge; the glyph reaches down to y - height.
    MeshChar(float size, float kerning, Rect uvRect);

    const std::array<Vector3, 4>& vertices() const { return verticesValue; }
    const std::array<Vector2, 4>& uv() const { return uvValue; }
    const std::array<int32_t, 6>& triangles() const { return trianglesValue; }
    float width() const { return widthValue; }
    float height() const { return heightValue; }
    // Moves the quad; offsets accumulate.
    void SetOffset(Vector3 offset);

private:
    std::array<Vector3, 4> verticesValue;
    std::array<Vector2, 4> uvValue;
    std::array<int32_t, 6> trianglesValue{0, 1, 2, 2, 3, 0};
    float widthValue;
    float heightValue;
};

} // namespace foundation
