/*
 * Keeps a node's mesh in step with stored size, texture rectangle, border and colour values. Most
 * changes store the value and then rewrite the existing vertices in place, found by the fixed
 * numbering of MeshBuilder. When the mesh is absent, sharedMesh calls the editor's RebuildMesh,
 * which installs a fresh mesh and replays stored values onto it. Installing must come first: the
 * update methods call sharedMesh themselves and would otherwise start another rebuild without end.
 */
#include "foundation/MeshEditor.h"

#include <algorithm>
#include <array>

namespace foundation {

using platform::Mesh;

namespace {
// Grid column (left to right) and row (bottom to top) of each vertex of the nine-slice panel.
constexpr std::array<int, 16> kNineColumn = {0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3};
// Read as pairs with the table above: vertex 5 has column 2 and row 2, the builder's point (0.1,
// 0.1).
constexpr std::array<int, 16> kNineRow = {2, 3, 3, 2, 3, 2, 3, 2, 0, 1, 1, 0, 1, 0, 1, 0};

// The rectangle measures y down from the top while texture v runs upwards, hence the 1 - y. With y
// = 0 and height 0.25 the quad spans v from 0.75 to 1. The list must already hold four entries.
void SetQuadUV(std::vector<Vector2>& uv, Rect r)
{
    uv[0] = Vector2(r.x, 1.0f - (r.y + r.height));
    uv[1] = Vector2(r.x, 1.0f - r.y);
    uv[2] = Vector2(r.x + r.width, 1.0f - r.y);
    uv[3] = Vector2(r.x + r.width, 1.0f - (r.y + r.height));
}
} // namespace

// --- MeshEditor -----------------------------------------------------------------------------------------------------

void MeshEditor::OnEnable()
{
    // The old mesh has to go first, because the plane editors' RebuildMesh does nothing while one
    // is present.
    SetSharedMesh(nullptr);
    RebuildMesh();
}

platform::MeshFilter* MeshEditor::meshFilter()
{
    // The lookup is repeated for as long as no filter is held.
    if (!meshFilterPointer)
        meshFilterPointer = GetComponent<platform::MeshFilter>();
    return meshFilterPointer.get();
}

std::shared_ptr<Mesh> MeshEditor::currentMesh()
{
    platform::MeshFilter* filter = meshFilter();
    return filter && filter->sharedMesh() ? filter->mesh() : nullptr;
}

// Builds the mesh on demand. The result is still null when there is no mesh filter, so callers
// must check it.
std::shared_ptr<Mesh> MeshEditor::sharedMesh()
{
    if (!currentMesh())
        RebuildMesh();
    return currentMesh();
}

void MeshEditor::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    if (platform::MeshFilter* filter = meshFilter())
        filter->SetMesh(std::move(mesh));
}

void MeshEditor::SetColor(Color value)
{
    // Color's == is the near-equality of the sum of squared channel differences.
    if (!(value == colorSource))
        UpdateColor(value);
}

void MeshEditor::SetAlpha(float value)
{
    if (value != alphaSource)
        UpdateAlpha(value);
}

// Writes the colour's own alpha into the vertices but leaves alphaSource alone. It uses
// currentMesh, so a missing mesh is not built and only the stored value changes.
void MeshEditor::UpdateColor(Color value)
{
    colorSource = value;
    if (auto mesh = currentMesh()) {
        std::vector<Color> colors = mesh->colors();
        std::fill(colors.begin(), colors.end(), value);
        mesh->SetColors(std::move(colors));
    }
}

void MeshEditor::UpdateAlpha(float value)
{
    alphaSource = value;
    if (auto mesh = currentMesh()) {
        std::vector<Color> colors = mesh->colors();
        for (Color& c : colors)
            c.a = value;
        mesh->SetColors(std::move(colors));
    }
}

// --- PlaneEditor ----------------------------------------------------------------------------------------------------

PlaneEditor* PlaneEditor::Init(platform::Node* node, Vector2 size, Rect uv)
{
    auto* editor = node->AddComponent<PlaneEditor>();
    editor->sizeSource = size;
    editor->uvSource = uv;
    return editor;
}

void PlaneEditor::UpdateUV(Rect r)
{
    // Stored before sharedMesh is called, because that call may rebuild the mesh from uvSource.
    uvSource = r;
    auto mesh = sharedMesh();
    if (!mesh || mesh->uvData().size() != 4)
        return;
    std::vector<Vector2> uv = mesh->uv();
    SetQuadUV(uv, r);
    mesh->SetUVs(std::move(uv));
}

void PlaneEditor::UpdateSize(Vector2 s)
{
    sizeSource = s;
    auto mesh = sharedMesh();
    if (!mesh || mesh->vertexCount() != 4)
        return;
    std::vector<Vector3> v = mesh->vertices();
    // The quad stays centred: a size of (4, 2) puts x at -2 and 2 and y at -1 and 1.
    v[0].x = v[1].x = -s.x / 2.0f;
    v[2].x = v[3].x = s.x / 2.0f;
    v[0].y = v[3].y = -s.y / 2.0f;
    v[1].y = v[2].y = s.y / 2.0f;
    mesh->SetVertices(std::move(v));
    mesh->RecalculateBounds();
}

void PlaneEditor::RebuildMesh()
{
    if (currentMesh() || !meshFilter())
        return;
    SetSharedMesh(MeshBuilder::CreatePlane());
    UpdateUV(uvSource);
    UpdateSize(sizeSource);
    // Colour goes before alpha, since UpdateColor overwrites the alpha of each vertex.
    UpdateColor(colorSource);
    UpdateAlpha(alphaSource);
}

// --- PlaneNineEditor ------------------------------------------------------------------------------------------------

void PlaneNineEditor::SetBorderUVRate(Vector2 value)
{
    borderUVRateSource = value;
    UpdateUV(uvSource);
}

void PlaneNineEditor::UpdateSize(Vector2 s)
{
    sizeSource = s;
    auto mesh = sharedMesh();
    if (!mesh || mesh->vertexCount() != 16)
        return;
    const Vector2 b = borderSource;
    // Half the width of the middle column. A width of 10 with border 2 gives ix = 3 and columns
    // -5, -3, 3, 5. Below two borders the middle collapses to zero and the outer edges stay one
    // border from the centre.
    const float ix = std::max(0.0f, (s.x - 2.0f * b.x) / 2.0f);
    const float iy = std::max(0.0f, (s.y - 2.0f * b.y) / 2.0f);
    const std::array<float, 4> columns = {-(ix + b.x), -ix, ix, ix + b.x};
    const std::array<float, 4> rows = {-(iy + b.y), -iy, iy, iy + b.y};
    std::vector<Vector3> v = mesh->vertices();
    for (size_t i = 0; i < 16; ++i) {
        v[i].x = columns[kNineColumn[i]];
        v[i].y = rows[kNineRow[i]];
    }
    mesh->SetVertices(std::move(v));
    mesh->RecalculateBounds();
}

void PlaneNineEditor::UpdateBorder(Vector2 b)
{
    borderSource = b;
    auto mesh = sharedMesh();
    if (!mesh || mesh->vertexCount() != 16)
        return;
    // The stored border stays as given; only the drawn one is limited to half the panel.
    const Vector2 s = size();
    // std::clamp requires its lower bound not to exceed the upper, so the panel's size must not be
    // negative.
    const float cx = std::clamp(b.x, 0.0f, s.x / 2.0f);
    const float cy = std::clamp(b.y, 0.0f, s.y / 2.0f);
    std::vector<Vector3> v = mesh->vertices();
    // The outer edges are taken from corner vertices, 8 at bottom left, 1 at top left and 15 at
    // bottom right, and are not moved here. With edges at -5 and 5 and a border of 2, the inner
    // columns land at -3 and 3.
    const float bottom = v[8].y;
    const float top = v[1].y;
    const float left = v[8].x;
    const float right = v[15].x;
    for (size_t i = 0; i < 16; ++i) {
        if (kNineRow[i] == 1)
            v[i].y = bottom + cy;
        else if (kNineRow[i] == 2)
            v[i].y = top - cy;
        if (kNineColumn[i] == 1)
            v[i].x = left + cx;
        else if (kNineColumn[i] == 2)
            v[i].x = right - cx;
    }
    mesh->SetVertices(std::move(v));
    mesh->RecalculateBounds();
}

void PlaneNineEditor::UpdateUV(Rect r)
{
    uvSource = r;
    auto mesh = sharedMesh();
    if (!mesh || mesh->uvData().size() != 16)
        return;
    const Vector2 rate = borderUVRateSource;
    // The rate is a fraction of the rectangle, not of the whole texture: x = 0, width 0.5 and rate
    // 0.25 give 0, 0.125, 0.375 and 0.5.
    const std::array<float, 4> us = {r.x, r.x + r.width * rate.x, r.x + r.width - r.width * rate.x, r.x + r.width};
    // Listed from bottom to top to suit kNineRow, with y flipped as in SetQuadUV.
    const std::array<float, 4> vs = {1.0f - (r.y + r.height), 1.0f - (r.y + r.height - r.height * rate.y),
                                     1.0f - (r.y + r.height * rate.y), 1.0f - r.y};
    std::vector<Vector2> uv = mesh->uv();
    for (size_t i = 0; i < 16; ++i)
        uv[i] = Vector2(us[kNineColumn[i]], vs[kNineRow[i]]);
    mesh->SetUVs(std::move(uv));
}

void PlaneNineEditor::RebuildMesh()
{
    if (currentMesh() || !meshFilter())
        return;
    SetSharedMesh(MeshBuilder::CreatePlaneNine());
    // Size before border: UpdateBorder measures inwards from the outer edges that UpdateSize has
    // just placed.
    UpdateSize(sizeSource);
    UpdateBorder(borderSource);
    UpdateUV(uvSource);
    // No colour here: a rebuilt panel is white with the stored alpha until a colour write differs.
    UpdateAlpha(alphaSource);
}

// --- PlaneThreeEditor -----------------------------------------------------------------------------------------------

void PlaneThreeEditor::SetBorder(float value)
{
    borderSource = value;
    UpdateSize(sizeSource);
}

void PlaneThreeEditor::SetBorderUVRate(float value)
{
    borderUVRateSource = value;
    UpdateUV(uvSource);
}

void PlaneThreeEditor::SetVertical(bool value)
{
    verticalSorce = value;
    // Moving vertices is not enough here, as the two orientations use different triangle tables;
    // the mesh is replaced.
    ForceRebuildMesh();
}

void PlaneThreeEditor::UpdateSize(Vector2 s)
{
    sizeSource = s;
    auto mesh = sharedMesh();
    if (!mesh || mesh->vertexCount() != 8)
        return;
    // Nothing clamps the border: a bar shorter than two borders has its inner vertices crossed over.
    const float b = borderSource;
    // a is half the length along the bar and h half its thickness, whichever axis the bar follows.
    const float a = verticalSorce ? s.y / 2.0f : s.x / 2.0f;
    const float h = verticalSorce ? s.x / 2.0f : s.y / 2.0f;
    // For a length of 10 and a border of 2 this gives -5, -3, 3, 5. Vertex i takes entry i / 2,
    // and its parity picks the side.
    const std::array<float, 4> along = {-a, b - a, a - b, a};
    std::vector<Vector3> v = mesh->vertices();
    for (size_t i = 0; i < 8; ++i) {
        const float across = (i % 2 == 0) ? -h : h;
        if (verticalSorce) {
            v[i].y = along[i / 2];
            v[i].x = across;
        } else {
            v[i].x = along[i / 2];
            v[i].y = across;
        }
    }
    mesh->SetVertices(std::move(v));
    mesh->RecalculateBounds();
}

void PlaneThreeEditor::UpdateUV(Rect r)
{
    uvSource = r;
    auto mesh = sharedMesh();
    if (!mesh || mesh->uvData().size() != 8)
        return;
    const float t = borderUVRateSource;
    std::vector<Vector2> uv = mesh->uv();
    if (verticalSorce) {
        // The border fraction applies along the bar only; across it the texture spans the full
        // rectangle.
        const std::array<float, 4> vs = {1.0f - (r.y + r.height), 1.0f - (r.y + r.height - r.height * t),
                                         1.0f - (r.y + r.height * t), 1.0f - r.y};
        for (size_t i = 0; i < 8; ++i)
            uv[i] = Vector2(i % 2 == 0 ? r.x : r.x + r.width, vs[i / 2]);
    } else {
        const std::array<float, 4> us = {r.x, r.x + r.width * t, r.x + r.width - r.width * t, r.x + r.width};
        for (size_t i = 0; i < 8; ++i)
            uv[i] = Vector2(us[i / 2], i % 2 == 0 ? 1.0f - (r.y + r.height) : 1.0f - r.y);
    }
    mesh->SetUVs(std::move(uv));
}

void PlaneThreeEditor::ForceRebuildMesh()
{
    if (!meshFilter())
        return;
    // Replaces the mesh even when one exists, unlike RebuildMesh. The stored colour is not
    // replayed, only the alpha.
    SetSharedMesh(MeshBuilder::CreatePlaneTree(verticalSorce));
    UpdateSize(sizeSource);
    UpdateUV(uvSource);
    UpdateAlpha(alphaSource);
}

void PlaneThreeEditor::RebuildMesh()
{
    if (!currentMesh())
        ForceRebuildMesh();
}

// --- MutablePlaneEditor ---------------------------------------------------------------------------------------------

void MutablePlaneEditor::SetUV(Rect value)
{
    // The full rectangle is stored here and not in UpdateUV, so that Cut can draw part of it
    // without losing the whole. SetSize and UpdateSize divide the work the same way.
    uvSource = value;
    UpdateUV(value);
}

void MutablePlaneEditor::SetSize(Vector2 value)
{
    sizeSource = value;
    UpdateSize(value);
}

void MutablePlaneEditor::UpdateUV(Rect r)
{
    // The coordinates are copied from the mesh once and then kept as a working list that later
    // calls edit and send back; UpdateSize does so with the vertices.
    if (uvs.size() != 4)
        if (auto mesh = sharedMesh())
            uvs = mesh->uv();
    if (uvs.size() != 4)
        return;
    SetQuadUV(uvs, r);
    if (auto mesh = sharedMesh())
        mesh->SetUVs(uvs);
}

void MutablePlaneEditor::UpdateSize(Vector2 s)
{
    if (vertices.size() != 4)
        if (auto mesh = sharedMesh())
            vertices = mesh->vertices();
    if (vertices.size() != 4)
        return;
    // The left edge stays where the full-size quad has it, whatever width is shown.
    const float left = -sizeSource.x / 2.0f;
    // With a full width of 10 and s.x = 4, the quad runs from -5 to -1. Vertically it stays
    // centred.
    vertices[0].x = vertices[1].x = left;
    vertices[2].x = vertices[3].x = left + s.x;
    vertices[0].y = vertices[3].y = -s.y / 2.0f;
    vertices[1].y = vertices[2].y = s.y / 2.0f;
    if (auto mesh = sharedMesh()) {
        mesh->SetVertices(vertices);
        mesh->RecalculateBounds();
    }
}

void MutablePlaneEditor::Cut(float value)
{
    ratio = value;
    Rect r = uvSource;
    // Has to run before the width is scaled, as it needs the full width. For x = 0, width 1 and
    // value 0.25, the right anchor shows 0.75 to 1 and otherwise 0 to 0.25 is shown. The anchor
    // affects the texture only, and value is not clamped.
    if (uvAnchor == UVAnchor::Right)
        r.x = r.x + r.width - r.width * value;
    r.width = r.width * value;
    UpdateUV(r);
    UpdateSize(Vector2(sizeSource.x * value, sizeSource.y));
}

void MutablePlaneEditor::RebuildMesh()
{
    if (currentMesh() || !meshFilter())
        return;
    SetSharedMesh(MeshBuilder::CreatePlane());
    // Replays rectangle and size together at the last ratio, so a partly shown plane comes back
    // equally cut.
    Cut(ratio);
    // No alpha here: the vertices carry the colour's own alpha until the next alpha write.
    UpdateColor(colorSource);
}

} // namespace foundation
