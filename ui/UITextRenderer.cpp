/*
 * Turns a string into glyph quads: the parser lays the text out, the page's glyphs are copied into
 * arrays, and the arrays go to the node's mesh. Text changes pass through Render, while colour
 * changes go straight to the mesh through UpdateColor.
 */
#include "ui/UITextRenderer.h"

namespace ui {

// A field added to the scene data has to be listed here too, or copies get its default. The cached
// mesh filter is left out so that the copy looks up the one on its own node.
UITextRenderer::UITextRenderer(const UITextRenderer& other)
    : platform::Component(other), fontSize(other.fontSize), lineSpace(other.lineSpace), spaceWidth(other.spaceWidth),
      rect(other.rect), wrapWords(other.wrapWords), anchor(other.anchor), alignment(other.alignment), font(other.font),
      textSource(other.textSource), colorSource(other.colorSource)
{}

void UITextRenderer::SetText(const std::string& value)
{
    // The text is stored even if Render stops for want of a font, so writing the same text again
    // draws nothing; call Render once the font is set.
    if (value != textSource)
        RenderText(value);
}

void UITextRenderer::RenderText(const std::string& value)
{
    textSource = value;
    Render();
}

void UITextRenderer::SetAlpha(float value)
{
    if (value != colorSource.a) {
        colorSource.a = value;
        UpdateColor();
    }
}

void UITextRenderer::SetColor(Color value)
{
    if (!(value == colorSource)) {
        colorSource = value;
        UpdateColor();
    }
}

float UITextRenderer::textWidth() const
{
    const UIFont* f = font.get();
    return f ? TextParser::GetTextWidth(textSource, *f, fontSize, spaceWidth) : 0.0f;
}

float UITextRenderer::textHeight() const
{
    // Three lines at a lineSpace of 10 give 30, even if they were laid out with another spacing.
    return textParser ? static_cast<float>(textParser->page().lines.size()) * lineSpace : 0.0f;
}

platform::MeshFilter* UITextRenderer::meshFilter()
{
    if (!meshFilterPointer)
        meshFilterPointer = GetComponent<platform::MeshFilter>();
    return meshFilterPointer.get();
}

void UITextRenderer::Render()
{
    UIFont* f = font.get();
    if (!f)
        return;
    // The parser is kept between renders, so it is handed the current settings each time; they may
    // have changed since the last layout.
    if (textParser) {
        textParser->font = f;
        textParser->wrapWords = wrapWords;
        textParser->rect = rect;
        textParser->lineSpace = lineSpace;
        textParser->spaceWidth = spaceWidth;
        textParser->fontSize = fontSize;
    } else {
        textParser = std::make_unique<TextParser>(f, wrapWords, rect, lineSpace, spaceWidth, fontSize);
    }
    textParser->Parse(textSource);
    textParser->page().SetAnchor(anchor);
    textParser->page().SetAlignment(alignment);
    // Copied last, so that the glyphs carry the anchor and alignment applied to the page.
    textParser->page().CopyCharacters(glyphs);

    platform::MeshFilter* holder = meshFilter();
    if (!holder)
        return;
    const size_t count = glyphs.size() * 4;
    if (count == 0) {
        if (holder->sharedMesh())
            holder->mesh()->Clear();
        return;
    }
    // The holder's own instance: a copied node must not draw into the mesh of the node it was copied from.
    platform::Mesh& mesh = *holder->mesh();
    // Both counts matter. When five glyphs give way to an empty text and then to five others,
    // vertices still holds 20 entries but the mesh was cleared and needs a full build. On this
    // short path triangles depend only on the glyph count, and colour changes have already been
    // written by UpdateColor.
    if (vertices.size() == count && static_cast<size_t>(mesh.vertexCount()) == count) {
        WriteGlyphs();
        mesh.SetVertices(vertices);
        mesh.SetUVs(uv);
        return;
    }
    // Clearing first keeps the old triangles from indexing past a shorter vertex array; for the
    // same reason the new vertices are set before the new triangles.
    mesh.Clear();
    vertices.assign(count, Vector3(0.0f));
    uv.assign(count, Vector2(0.0f));
    colors.assign(count, colorSource);
    std::vector<int32_t> triangles(glyphs.size() * 6);
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t k = 0; k < 6; ++k)
            triangles[6 * i + k] = static_cast<int32_t>(4 * i) + TPChar::triangles[k];
    // For three glyphs there are 12 vertices and 18 indices; the last glyph's six indices are the
    // quad pattern shifted by 8.
    WriteGlyphs();
    mesh.SetVertices(vertices);
    mesh.SetUVs(uv);
    mesh.SetTriangles(std::move(triangles));
    mesh.SetColors(colors);
}

void UITextRenderer::WriteGlyphs()
{
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (int j = 0; j < 4; ++j) {
            vertices[4 * i + static_cast<size_t>(j)] = glyphs[i].GetVertex(j);
            uv[4 * i + static_cast<size_t>(j)] = glyphs[i].GetUV(j);
        }
}

void UITextRenderer::UpdateColor()
{
    if (textSource.empty())
        return;
    platform::MeshFilter* holder = meshFilter();
    if (!holder || !holder->sharedMesh())
        return;
    platform::Mesh& mesh = *holder->mesh();
    // Sized from the mesh, so that there is one colour for each vertex it holds now.
    colors.assign(static_cast<size_t>(mesh.vertexCount()), colorSource);
    mesh.SetColors(colors);
}

} // namespace ui
