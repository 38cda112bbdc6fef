/*
 * Produces meshes with fixed vertex numbering, white vertex colours and computed bounds, plus
 * glyph quads as plain arrays. The mesh editors later overwrite positions and texture coordinates
 * by vertex index, so a change of order here must be matched in their index tables.
 */
#include "foundation/MeshBuilder.h"

#include <vector>

namespace foundation {

using platform::Color;
using platform::Mesh;

// Each row lists its corners in the same order as CreatePlane's vertices, so the pattern 0, 1, 2,
// 2, 3, 0 splits any cell into two triangles. The centre cell, for example, is {10, 3, 5, 12}.
const std::array<std::array<int32_t, 4>, 9> MeshBuilder::BLOCKS = {{
    {8, 9, 10, 11},
    {11, 10, 12, 13},
    {13, 12, 14, 15},
    {9, 0, 3, 10},
    {10, 3, 5, 12},
    {12, 5, 7, 14},
    {0, 1, 2, 3},
    {3, 2, 4, 5},
    {5, 4, 6, 7},
}};

std::shared_ptr<Mesh> MeshBuilder::CreatePlane(Vector2 size, Vector4 uv)
{
    const float x = size.x / 2.0f;
    const float y = size.y / 2.0f;
    auto mesh = std::make_shared<Mesh>();
    // Runs bottom-left, top-left, top-right, bottom-right around the local origin; the texture
    // coordinates below follow the same order.
    mesh->SetVertices({{-x, -y, 0.0f}, {-x, y, 0.0f}, {x, y, 0.0f}, {x, -y, 0.0f}});
    mesh->SetColors(std::vector<Color>(4, Color::White()));
    mesh->SetUVs({{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::CreatePlane()
{
    return CreatePlane(Vector2(1.0f, 1.0f), Vector4(0.0f, 0.0f, 1.0f, 1.0f));
}

std::shared_ptr<Mesh> MeshBuilder::CreatePlaneNine()
{
    auto mesh = std::make_shared<Mesh>();
    // Vertices 0 to 7 form the upper two rows and 8 to 15 the lower two, on a grid at -0.3, -0.1,
    // 0.1 and 0.3.
    mesh->SetVertices({
        {-0.3f, 0.1f, 0.0f},
        {-0.3f, 0.3f, 0.0f},
        {-0.1f, 0.3f, 0.0f},
        {-0.1f, 0.1f, 0.0f},
        {0.1f, 0.3f, 0.0f},
        {0.1f, 0.1f, 0.0f},
        {0.3f, 0.3f, 0.0f},
        {0.3f, 0.1f, 0.0f},
        {-0.3f, -0.3f, 0.0f},
        {-0.3f, -0.1f, 0.0f},
        {-0.1f, -0.1f, 0.0f},
        {-0.1f, -0.3f, 0.0f},
        {0.1f, -0.1f, 0.0f},
        {0.1f, -0.3f, 0.0f},
        {0.3f, -0.1f, 0.0f},
        {0.3f, -0.3f, 0.0f},
    });
    // Starting values only for a panel under PlaneNineEditor, whose UpdateUV replaces all 16.
    mesh->SetUVs({{0, 0},
                  {0, 1},
                  {0, 1},
                  {0, 0},
                  {0, 1},
                  {0, 0},
                  {1, 1},
                  {1, 0},
                  {0, 0},
                  {0, 0},
                  {0, 0},
                  {0, 0},
                  {0, 0},
                  {0, 0},
                  {1, 0},
                  {1, 0}});
    mesh->SetColors(std::vector<Color>(16, Color::White()));
    mesh->SetTriangles({0, 1, 2,  2,  3,  0, 3,  2,  4,  4,  5,  3,  5,  4,  6,  6,  7,  5,
                        9, 0, 3,  3,  10, 9, 10, 3,  5,  5,  12, 10, 12, 5,  7,  7,  14, 12,
                        8, 9, 10, 10, 11, 8, 11, 10, 12, 12, 13, 11, 13, 12, 14, 14, 15, 13});
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::CreatePlaneTree(bool vertical)
{
    // The inner columns at a third of the width, as 32-bit floats.
    const float third = 1.0f / 6.0f;
    auto mesh = std::make_shared<Mesh>();
    // Even vertices are on the bottom edge and odd ones on the top; i / 2 is the column.
    mesh->SetVertices({{-0.5f, -0.5f, 0.0f},
                       {-0.5f, 0.5f, 0.0f},
                       {-third, -0.5f, 0.0f},
                       {-third, 0.5f, 0.0f},
                       {third, -0.5f, 0.0f},
                       {third, 0.5f, 0.0f},
                       {0.5f, -0.5f, 0.0f},
                       {0.5f, 0.5f, 0.0f}});
    mesh->SetUVs({{0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}});
    mesh->SetColors(std::vector<Color>(8, Color::White()));
    // Standing the bar up swaps the roles of x and y, which mirrors each triangle. The vertical
    // table reverses the corner order to keep the same facing. The positions above are still
    // horizontal until the editor's UpdateSize rearranges them.
    if (vertical)
        mesh->SetTriangles({0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5, 4, 6, 5, 5, 6, 7});
    else
        mesh->SetTriangles({0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7});
    mesh->RecalculateBounds();
    return mesh;
}

MeshChar::MeshChar(float size, float kerning, Rect uvRect) : widthValue(size * kerning), heightValue(size)
{
    const float a = size * kerning / 2.0f;
    const float s = size / 2.0f;
    verticesValue = {Vector3(-a, -s, 0.0f), Vector3(-a, s, 0.0f), Vector3(a, s, 0.0f), Vector3(a, -s, 0.0f)};
    const float cw = uvRect.width * kerning;
    // The narrowed strip is centred in the glyph's rectangle: with width 0.1 and kerning 0.6, cw
    // is 0.06 and 0.02 is trimmed from each side. The quad narrows by the same factor, so the
    // glyph is cropped rather than squeezed.
    const float left = uvRect.x + (uvRect.width - cw) / 2.0f;
    const float bottom = uvRect.y - uvRect.height;
    uvValue = {Vector2(left, bottom), Vector2(left, uvRect.y), Vector2(left + cw, uvRect.y),
               Vector2(left + cw, bottom)};
}

void MeshChar::SetOffset(Vector3 offset)
{
    for (Vector3& v : verticesValue)
        v += offset;
}

} // namespace foundation
