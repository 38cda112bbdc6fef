/*
 * Lays a string out as textured quads and holds them as a mesh in the node's local space. A new
 * text or font runs the whole layout again and swaps in a new mesh, while SetColor writes into the
 * mesh already there. Size, spacing, anchor and alignment are read during a rebuild, so a change
 * to them shows after the next one. The bounds come from the same mesh, moved by the node's
 * current matrix.
 */
#include "platform/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/Font.h"
#include "platform/Numbers.h"

namespace platform {

void TextMesh::SetText(const std::string& text)
{
    content = text;
    Rebuild();
}

// Gives each existing vertex the colour and leaves the layout alone. An empty text has no
// vertices, so nothing is coloured now; the stored colour serves the next Rebuild.
void TextMesh::SetColor(Color c)
{
    color = c;
    std::vector<Color> colors(built->vertexData().size(), color);
    built->SetColors(std::move(colors));
}

void TextMesh::SetFont(std::shared_ptr<const Font> font)
{
    fontAsset = std::move(font);
    Rebuild();
}

void TextMesh::Rebuild()
{
    const Font& f = fontAsset ? *fontAsset : *Font::Fallback();
    // A font pixel is a tenth of a world unit at character size 1.
    const float scale = characterSize * (fontSize > 0 ? static_cast<float>(fontSize) / f.size : 1.0f) * 0.1f;
    const float fallbackAdvance = f.size * 0.6f;

    struct Quad
    {
        Vector2 lo, hi;
        Rect uv;
    };
    // Quads wait here in font pixels, y measured from their line's baseline, because alignment and
    // anchor need the widest line and the line count first. One line exists from the start, so an
    // empty text still has a width of 0 to take the maximum of.
    std::vector<std::vector<Quad>> lines(1);
    std::vector<float> widths(1, 0.0f);
    float pen = 0.0f;
    for (char16_t unit : Utf8ToUtf16(content)) {
        if (unit == u'\n') {
            lines.emplace_back();
            widths.push_back(0.0f);
            pen = 0.0f;
            continue;
        }
        const Glyph* g = f.Find(static_cast<char32_t>(unit));
        if (g) {
            if (g->size.x > 0.0f && g->size.y > 0.0f)
                lines.back().push_back(Quad{Vector2(pen + g->offset.x, g->offset.y),
                                            Vector2(pen + g->offset.x + g->size.x, g->offset.y + g->size.y), g->uv});
            pen += g->advance;
        } else if (unit != u' ' || !fontAsset) {
            // A missing glyph becomes a box from baseline to ascent, its four corners all at
            // texture coordinate (0, 0). With a font set, a missing space only advances the pen.
            lines.back().push_back(Quad{Vector2(pen, 0.0f), Vector2(pen + fallbackAdvance, f.ascent), Rect{0, 0, 0, 0}});
            pen += fallbackAdvance;
        } else {
            pen += fallbackAdvance;
        }
        widths.back() = pen;
    }

    const float lineStep = f.lineHeight * lineSpacing;
    const float blockWidth = *std::max_element(widths.begin(), widths.end());
    const float blockHeight = lineStep * static_cast<float>(lines.size());
    float ax = 0.0f;
    float ay = 0.0f;
    switch (anchor) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: ax = 0.0f; break;
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: ax = 0.5f; break;
    default: ax = 1.0f; break;
    }
    switch (anchor) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: ay = 0.0f; break;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: ay = 0.5f; break;
    default: ay = 1.0f; break;
    }

    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int32_t> t;
    for (size_t li = 0; li < lines.size(); ++li) {
        float shift = alignment == TextAlignment::Left ? 0.0f
                      : alignment == TextAlignment::Center ? (blockWidth - widths[li]) * 0.5f
                                                           : blockWidth - widths[li];
        // Line 0 at the top; the baseline sits ascent below the line's top.
        float baseline = -static_cast<float>(li) * lineStep - f.ascent;
        // With centred alignment, widths 40 and 100 and ax 0.5, the short line is shifted by 30
        // and runs from 30 - 50 = -20 to 20 before scaling.
        for (const Quad& q : lines[li]) {
            const float x0 = (q.lo.x + shift - blockWidth * ax) * scale;
            const float x1 = (q.hi.x + shift - blockWidth * ax) * scale;
            const float y0 = (baseline + q.lo.y + blockHeight * ay) * scale;
            const float y1 = (baseline + q.hi.y + blockHeight * ay) * scale;
            const int32_t base = static_cast<int32_t>(v.size());
            v.insert(v.end(), {Vector3(x0, y0, 0), Vector3(x0, y1, 0), Vector3(x1, y1, 0), Vector3(x1, y0, 0)});
            uv.insert(uv.end(), {Vector2(q.uv.x, q.uv.y), Vector2(q.uv.x, q.uv.yMax()),
                                 Vector2(q.uv.xMax(), q.uv.yMax()), Vector2(q.uv.xMax(), q.uv.y)});
            t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    // The old mesh is replaced, not edited, so a holder of it keeps the old layout until it asks
    // for mesh() again.
    auto mesh = std::make_shared<Mesh>();
    std::vector<Color> colors(v.size(), color);
    mesh->SetVertices(std::move(v));
    mesh->SetUVs(std::move(uv));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(t));
    built = std::move(mesh);
}

Bounds TextMesh::bounds()
{
    return built->bounds().Transformed(node()->localToWorldMatrix());
}

} // namespace platform
