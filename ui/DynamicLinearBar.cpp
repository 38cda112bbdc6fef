/*
 * Draws a bar as one strip mesh coloured per vertex. RebuildMesh generates the strip and hands it
 * to the mesh filter; SetProgress later reads that mesh's colours back, rewrites them column by
 * column and stores them again, leaving the geometry alone. Both depend on the same vertex order
 * and on the current segment count, so after a change of segments progress shows again only once
 * RebuildMesh has run.
 */
#include "ui/DynamicLinearBar.h"

#include <vector>

#include "platform/Numbers.h"

namespace ui {

platform::MeshFilter* DynamicLinearBar::meshFilter()
{
    // Looked up on first use and then cached; as long as none is found, each call searches again.
    if (!meshFilterPointer)
        meshFilterPointer = GetComponent<platform::MeshFilter>();
    return meshFilterPointer.get();
}

void DynamicLinearBar::RebuildMesh()
{
    platform::MeshFilter* filter = meshFilter();
    if (!filter)
        return;
    // With no mesh to set, the filter keeps whatever it had before.
    if (std::shared_ptr<platform::Mesh> mesh = CreateBarMesh(barSize, Vector3(0.0f), firstColor))
        filter->SetSharedMesh(std::move(mesh));
}

std::shared_ptr<platform::Mesh> DynamicLinearBar::CreateBarMesh(Vector2 size, Vector3 center, Color color) const
{
    const int n = segments;
    if (n < 1)
        return nullptr;
    const int count = 2 * n + 2;
    std::vector<Vector3> vertices(static_cast<size_t>(count));
    std::vector<Vector2> uvs(static_cast<size_t>(count));
    std::vector<Color> colors(static_cast<size_t>(count), color);
    const float width = size.x / static_cast<float>(n);
    for (int i = 0; i <= n; ++i) {
        // Columns run from -size.x / 2 to size.x / 2: a width of 1 in 8 segments puts them at
        // -0.5, -0.375 and so on up to 0.5.
        const float x = width * static_cast<float>(i) - size.x / 2.0f;
        const float u = static_cast<float>(i % 2);
        vertices[static_cast<size_t>(2 * i)] = center + Vector3(x, size.y / 2.0f, 0.0f);
        vertices[static_cast<size_t>(2 * i + 1)] = center + Vector3(x, -size.y / 2.0f, 0.0f);
        uvs[static_cast<size_t>(2 * i)] = Vector2(u, 1.0f);
        uvs[static_cast<size_t>(2 * i + 1)] = Vector2(u, 0.0f);
    }
    std::vector<int32_t> triangles;
    triangles.reserve(static_cast<size_t>(6 * n));
    for (int i = 0; i < n; ++i) {
        const int a = 2 * i;
        // Two triangles share the diagonal from a + 1 to a + 2; segment 0 gives 0, 1, 2 and 1, 3,
        // 2. The highest index is 2 * n + 1, so the modulo never changes one.
        for (int index : {a, a + 1, a + 2, a + 1, a + 3, a + 2})
            triangles.push_back(index % count);
    }
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<platform::Mesh> DynamicLinearBar::CreateBorderMesh(Vector2 size, Vector3 center, Color color)
{
    const float w = size.x / 2.0f;
    const float h = size.y / 2.0f;
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices({center + Vector3(-w, h, 0.0f), center + Vector3(-w, -h, 0.0f), center + Vector3(w, h, 0.0f),
                       center + Vector3(w, -h, 0.0f)});
    mesh->SetUVs(std::vector<Vector2>(4, Vector2(0.0f)));
    mesh->SetColors(std::vector<Color>(4, color));
    mesh->SetTriangles({0, 1, 2, 1, 3, 2});
    mesh->RecalculateBounds();
    return mesh;
}

void DynamicLinearBar::SetProgress(float progress)
{
    platform::MeshFilter* filter = meshFilter();
    const int n = segments;
    if (!filter || !filter->sharedMesh() || n < 1)
        return;
    platform::Mesh& mesh = *filter->sharedMesh();
    std::vector<Color> colors = mesh.colors();
    // The loop below writes 2 * n + 2 entries, so a mesh built for another segment count must not
    // get that far.
    if (colors.size() != static_cast<size_t>(2 * n + 2))
        return;
    // Counts columns, not segments. With 8 segments and progress 0.5, 9 * 0.5 truncates to 4, so
    // columns 0 to 3 take secondColor and the segment between columns 3 and 4 blends the two
    // colours. Progress 1 gives 0 and progress 0 gives all 9.
    const int used = platform::TruncToInt(static_cast<float>(n + 1) * platform::maths::Clamp01(1.0f - progress));
    for (int i = 0; i <= n; ++i) {
        const Color c = i < used ? secondColor : firstColor;
        colors[static_cast<size_t>(2 * i)] = c;
        colors[static_cast<size_t>(2 * i + 1)] = c;
    }
    mesh.SetColors(std::move(colors));
}

} // namespace ui
