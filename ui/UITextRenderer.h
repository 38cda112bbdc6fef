#pragma once

// A text in a bitmap font, drawn as one mesh of glyph quads on its node's mesh holder and coloured per vertex.
//
// It renders when it becomes enabled and when a different text is written; changes of size, spacing, wrap box,
// anchor, alignment or font wait for the next Render. A colour change only rewrites the colours. While the glyph
// count stays the same, a new text rewrites positions and texture coordinates in the arrays it already has; a new
// count rebuilds every array. It has no show, hide or touch behaviour of its own: its node's layer decides whether
// the interface camera draws it.

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Renderers.h"
#include "ui/TextParser.h"
#include "ui/UIFont.h"

namespace ui {

using platform::Color;

class UITextRenderer : public platform::Component
{
    PLATFORM_COMPONENT(UITextRenderer)
public:
    // Scene data.
    float fontSize = 10.0f;
    float lineSpace = 10.0f;
    float spaceWidth = 1.0f;
    Vector2 rect{0.0f}; // the wrap box; only its width takes part in the layout
    bool wrapWords = false;
    TextParser::Anchor anchor = TextParser::Top;
    TextParser::Alignment alignment = TextParser::Left;
    platform::Ref<UIFont> font;
    std::string textSource;
    Color colorSource = Color::White();

    UITextRenderer() = default;
    // A copy starts without a layout or arrays of its own; its first render builds them on its own node's mesh.
    UITextRenderer(const UITextRenderer& other);

    const std::string& text() const { return textSource; }
    // Renders when the text differs from the one held.
    void SetText(const std::string& value);
    float alpha() const { return colorSource.a; }
    void SetAlpha(float value);
    Color color() const { return colorSource; }
    // Recolours when the colour differs (the engine's colour comparison).
    void SetColor(Color value);
    // The text as one line without wrapping; 0 without a font.
    float textWidth() const;
    // Lines of the last layout times the current lineSpace; 0 before the first.
    float textHeight() const;

    // Lays the text out and rebuilds or updates the mesh; does nothing without a font or a mesh holder.
    void Render();

protected:
    void OnEnable() override { Render(); }

private:
    void RenderText(const std::string& value);
    // Before any mesh with glyphs exists the colour is only stored: the next full build takes it.
    void UpdateColor();
    platform::MeshFilter* meshFilter();
    void WriteGlyphs();

    std::unique_ptr<TextParser> textParser;
    platform::Ref<platform::MeshFilter> meshFilterPointer;
    std::vector<Color> colors;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<TPChar> glyphs; // the last layout's, kept for its storage
};

} // namespace ui
