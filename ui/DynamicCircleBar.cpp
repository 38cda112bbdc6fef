/*
 * Draws a flat ring as vertex pairs, one outer and one inner per segment, and shows progress by
 * rewriting their colours. RebuildMesh lays out the geometry and SetProgress relies on that
 * layout, so a changed segment count needs a rebuild before progress shows again. Both reach the
 * mesh through the filter that meshFilter() finds and keeps.
 */
#include "ui/DynamicCircleBar.h"

#include <cmath>
#include <vector>

#include "platform/Numbers.h"

namespace ui {

// A bar without a renderer counts as hidden.
bool DynamicCircleBar::isVisible() const
{
    const platform::Renderer* renderer = barRenderer.get();
    return renderer && renderer->enabled();
}

void DynamicCircleBar::SetVisible(bool value)
{
    if (platform::Renderer* renderer = barRenderer.get())
        renderer->SetEnabled(value);
}

// Looked up on first use, and again on each call while none is held.
platform::MeshFilter* DynamicCircleBar::meshFilter()
{
    if (!meshFilterPointer)
        meshFilterPointer = GetComponent<platform::MeshFilter>();
    return meshFilterPointer.get();
}

void DynamicCircleBar::RebuildMesh()
{
    const int n = segments;
    platform::MeshFilter* filter = meshFilter();
    if (n < 1 || !filter)
        return;
    const int count = 2 * n;
    std::vector<Vector3> vertices(static_cast<size_t>(count));
    std::vector<Vector2> uvs(static_cast<size_t>(count));
    std::vector<Color> colors(static_cast<size_t>(count), firstColor);
    std::vector<int32_t> triangles;
    triangles.reserve(static_cast<size_t>(6 * n));
    // With 16 segments over 360 degrees the step is 22.5, so pair 4 sits at 90 degrees, direction
    // (1, 0).
    const float step = arcAngle / static_cast<float>(n);
    for (int j = 0; j < n; ++j) {
        // Turning (0, r) clockwise by the angle, from +y towards +x.
        const float angle = glm::radians(static_cast<float>(j) * step);
        const Vector2 direction(std::sin(angle), std::cos(angle));
        const Vector2 outer = direction * radius;
        const Vector2 inner = direction * (radius - height);
        vertices[static_cast<size_t>(2 * j)] = Vector3(outer, 0.0f);
        vertices[static_cast<size_t>(2 * j + 1)] = Vector3(inner, 0.0f);
        // Both vertices of a pair share one point on the texture's inscribed circle: direction (1,
        // 0) gives (1, 0.5).
        const Vector2 uv = direction * 0.5f + Vector2(0.5f);
        uvs[static_cast<size_t>(2 * j)] = uv;
        uvs[static_cast<size_t>(2 * j + 1)] = uv;
        // The last segment joins the first pair again: the ring is always closed.
        const int a = 2 * j;
        // With 16 segments the last a is 30, and indices 32 and 33 wrap to 0 and 1.
        for (int index : {a, a + 2, a + 1, a + 1, a + 2, a + 3})
            triangles.push_back(index % count);
    }
    // The new mesh starts wholly in firstColor, so earlier progress is lost until SetProgress runs
    // again.
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    filter->SetSharedMesh(std::move(mesh));
}

void DynamicCircleBar::SetProgress(float progress)
{
    platform::MeshFilter* filter = meshFilter();
    const int n = segments;
    if (!filter || !filter->sharedMesh() || n < 1)
        return;
    platform::Mesh& mesh = *filter->sharedMesh();
    std::vector<Color> colors = mesh.colors();
    // The mesh was built for another segment count; the indices below would not fit it.
    if (colors.size() != static_cast<size_t>(2 * n))
        return;
    // Truncated, so the ring is full only at 1: with 16 segments, 0.99 gives 15.
    const int filled = platform::TruncToInt(static_cast<float>(n) * platform::maths::Clamp01(progress));
    for (int i = 0; i < n; ++i) {
        // A segment's quad borrows its far edge from the next pair, so the last filled one blends
        // towards firstColor.
        const Color c = i < filled ? secondColor : firstColor;
        colors[static_cast<size_t>(2 * i)] = c;
        colors[static_cast<size_t>(2 * i + 1)] = c;
    }
    mesh.SetColors(std::move(colors));
}

} // namespace ui
