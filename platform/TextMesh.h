#pragma once

// A text drawn with a bitmap font. Its bounds are valid in the same call that sets the text, headless too.

#include <memory>
#include <string>

#include "platform/Renderers.h"

namespace platform {

class Font;

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class TextAlignment
{
    Left,
    Center,
    Right
};

class TextMesh final : public Renderer
{
    PLATFORM_COMPONENT(TextMesh)
public:
    const std::string& text() const { return content; }
    // UTF-8; laid out per UTF-16 code unit. Rebuilds the mesh and the bounds at once.
    void SetText(const std::string& text);
    Color color = Color::White();
    void SetColor(Color c);
    float characterSize = 1.0f;
    int fontSize = 0; // 0: the font's own size
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    void SetFont(std::shared_ptr<const Font> font);
    const std::shared_ptr<const Font>& font() const { return fontAsset; }

    // The built mesh, in the node's local space.
    const std::shared_ptr<Mesh>& mesh() const { return built; }
    Bounds bounds() override;
    // Call after changing size, spacing, anchor or alignment.
    void Rebuild();

private:
    std::string content;
    std::shared_ptr<const Font> fontAsset;
    // SetColor writes it in place, so a clone takes a copy.
    ClonedDeep<Mesh> built = std::make_shared<Mesh>();
};

} // namespace platform
