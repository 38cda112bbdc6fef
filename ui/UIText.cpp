/*
 * Passes text and colour through to the text mesh on the same node. The mesh is looked up on first
 * use and kept; a lookup that finds nothing is repeated on the next call, so a mesh added later is
 * picked up.
 */
#include "ui/UIText.h"

namespace ui {

platform::TextMesh* UIText::textMesh()
{
    if (!textMeshReference)
        textMeshReference = GetComponent<platform::TextMesh>();
    return textMeshReference.get();
}

std::string UIText::text()
{
    platform::TextMesh* mesh = textMesh();
    return mesh ? mesh->text() : std::string();
}

void UIText::SetText(const std::string& value)
{
    if (platform::TextMesh* mesh = textMesh())
        mesh->SetText(value);
}

Color UIText::color()
{
    platform::TextMesh* mesh = textMesh();
    return mesh ? mesh->color : Color::White();
}

void UIText::SetColor(Color value)
{
    if (platform::TextMesh* mesh = textMesh())
        mesh->SetColor(value);
}

void UIText::SetAlpha(float value)
{
    Color c = color();
    c.a = value;
    SetColor(c);
}

Vector2 UIText::GetTextArea()
{
    platform::TextMesh* mesh = textMesh();
    if (!mesh)
        return Vector2(0.0f);
    // The depth of the bounds is dropped.
    const Vector3 size = mesh->bounds().size();
    return Vector2(size.x, size.y);
}

} // namespace ui
