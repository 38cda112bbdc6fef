/*
 * Builds and edits the four-vertex mesh of a sprite. The mesh is made on enabling, or earlier by
 * the first setter that needs it; after that each setter stores its value and rewrites only the
 * vertex data it affects. Positions, texture coordinates and colors are separate arrays matched by
 * index, so they must keep the same corner order. Renderer access goes through a reference looked
 * up on demand, and without a renderer the sprite counts as invisible.
 */
#include "foundation/Sprite.h"

#include <algorithm>

#include "platform/Engine.h"

namespace foundation {

using platform::Mesh;
using platform::Vector2;

// The mesh, the color buffer and the renderer reference are left out on purpose: with a null mesh
// the copy builds its own in OnEnable or a setter, and it looks up its own renderer.
Sprite::Sprite(const Sprite& other)
    : AObject(other), size(other.size), frame(other.frame), frames(other.frames), color(other.color)
{}

platform::Renderer* Sprite::spriteRenderer()
{
    if (!spriteRendererReference)
        spriteRendererReference = GetComponent<platform::Renderer>();
    return spriteRendererReference.get();
}

std::shared_ptr<platform::Material> Sprite::material()
{
    platform::Renderer* r = spriteRenderer();
    return r ? r->material() : nullptr;
}

void Sprite::SetMaterial(std::shared_ptr<platform::Material> value)
{
    if (platform::Renderer* r = spriteRenderer())
        r->SetSharedMaterial(std::move(value));
}

bool Sprite::visible()
{
    platform::Renderer* r = spriteRenderer();
    return r && r->enabled();
}

void Sprite::SetVisible(bool value)
{
    if (platform::Renderer* r = spriteRenderer())
        r->SetEnabled(value);
}

void Sprite::OnEnable()
{
    if (!mesh)
        GenerateMesh(Vector3(0.0f));
}

std::vector<Vector3> Sprite::GetVertices(Vector3 point) const
{
    // Corners run bottom left, top left, top right, bottom right around point; GetUVs and the
    // triangle indices rely on this order.
    const float h = size / 2.0f;
    return {point + Vector3(-h, -h, 0.0f), point + Vector3(-h, h, 0.0f), point + Vector3(h, h, 0.0f),
            point + Vector3(h, -h, 0.0f)};
}

std::vector<Vector2> Sprite::GetUVs(int32_t value, int32_t cols, int32_t rows)
{
    // An atlas needs at least one cell each way; a zero would divide by zero.
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    // Frames count along a row first, starting at v = 0. Frame 3 of a 2 x 2 atlas is column 1, row
    // 1, so u and v both run from 0.5 to 1.
    const int32_t col = value % cols;
    const int32_t row = value / cols;
    const float cw = 1.0f / static_cast<float>(cols);
    const float ch = 1.0f / static_cast<float>(rows);
    const float u = cw * static_cast<float>(col);
    const float v = ch * static_cast<float>(row);
    return {Vector2(u, v), Vector2(u, v + ch), Vector2(u + cw, v + ch), Vector2(u + cw, v)};
}

const std::vector<Color>& Sprite::GetColors(Color value, size_t count)
{
    if (colors.size() != count)
        colors.assign(count, value);
    else
        std::fill(colors.begin(), colors.end(), value);
    return colors;
}

void Sprite::GenerateMesh(Vector3 point)
{
    auto built = std::make_shared<Mesh>();
    built->SetVertices(GetVertices(point));
    built->SetUVs(GetUVs(frame, frames.cols, frames.rows));
    // Wound the other way round to the plane meshes: a sprite faces a viewer looking along -z.
    built->SetTriangles({0, 2, 1, 2, 0, 3});
    built->SetColors(GetColors(color, 4));
    built->RecalculateBounds();
    mesh = built;
    // Without a filter the mesh is still kept, and later setters go on editing it.
    if (auto* filter = GetComponent<platform::MeshFilter>())
        filter->SetSharedMesh(mesh);
}

void Sprite::SetFrame(int32_t value)
{
    if (mesh) {
        // The early return is valid only with a mesh; without one, even an unchanged frame has to
        // build it.
        if (value == frame)
            return;
        frame = value;
        mesh->SetUVs(GetUVs(value, frames.cols, frames.rows));
    } else {
        frame = value;
        GenerateMesh(Vector3(0.0f));
    }
}

void Sprite::SetSize(float value)
{
    // Stored first, because GetVertices and GenerateMesh read the member.
    size = value;
    if (mesh) {
        mesh->SetVertices(GetVertices(Vector3(0.0f)));
        // The corners have moved, so the old bounds no longer fit; frame and color changes leave
        // them alone.
        mesh->RecalculateBounds();
    } else {
        GenerateMesh(Vector3(0.0f));
    }
}

void Sprite::SetColor(Color value)
{
    color = value;
    if (mesh)
        mesh->SetColors(GetColors(value, 4));
    else
        GenerateMesh(Vector3(0.0f));
}

Sprite* Sprite::Instantiate(platform::Node* parent)
{
    platform::Node* copy = platform::Instantiate(node(), parent);
    return copy ? copy->GetComponent<Sprite>() : nullptr;
}

Sprite* Sprite::Create(platform::Node* parent, float size)
{
    platform::Node* n = platform::Node::Create("Sprite", parent);
    auto* sprite = n->AddComponent<Sprite>();
    sprite->size = size;
    return sprite;
}

} // namespace foundation
