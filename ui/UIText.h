#pragma once

// A label drawn by the engine's text mesh on its node.

#include <string>

#include "platform/Maths.h"
#include "platform/TextMesh.h"
#include "ui/UIElement.h"

namespace ui {

using platform::Color;

class UIText : public UIElement
{
    PLATFORM_COMPONENT(UIText)
public:
    // Empty, white, and writes ignored, without a text mesh on the node.
    std::string text();
    void SetText(const std::string& value);
    Color color();
    void SetColor(Color value);
    float alpha() { return color().a; }
    // Keeps red, green and blue.
    void SetAlpha(float value);
    // Width and height in world units of the drawn text's world bounds.
    Vector2 GetTextArea();

    void SetAlphaParam(float value) override { SetAlpha(value); }

private:
    platform::TextMesh* textMesh();
    platform::Ref<platform::TextMesh> textMeshReference;
};

} // namespace ui
