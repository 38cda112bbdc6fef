/*
 * Gives access to a node's colour, alpha and texture through two components. The mesh editor
 * behind colour and alpha is kept once found, while the renderer behind the texture is looked up
 * on every call. Without them reads give white, 1 or null, and writes are dropped.
 */
#include "ui/UIView.h"

#include "platform/Renderers.h"

namespace ui {

foundation::MeshEditor* UIView::meshEditor()
{
    if (!meshEditorPointer)
        meshEditorPointer = GetComponent<foundation::MeshEditor>();
    return meshEditorPointer.get();
}

Color UIView::color()
{
    foundation::MeshEditor* editor = meshEditor();
    return editor ? editor->color() : Color::White();
}

void UIView::SetColor(Color value)
{
    if (foundation::MeshEditor* editor = meshEditor())
        editor->SetColor(value);
}

float UIView::alpha()
{
    foundation::MeshEditor* editor = meshEditor();
    return editor ? editor->alpha() : 1.0f;
}

void UIView::SetAlpha(float value)
{
    if (foundation::MeshEditor* editor = meshEditor())
        editor->SetAlpha(value);
}

std::shared_ptr<platform::Texture> UIView::texture()
{
    auto* renderer = GetComponent<platform::Renderer>();
    // A renderer that has no material counts as having no texture, and material() is not called on
    // it.
    if (!renderer || !renderer->sharedMaterial())
        return nullptr;
    return renderer->material()->mainTexture();
}

void UIView::SetTexture(std::shared_ptr<platform::Texture> value)
{
    auto* renderer = GetComponent<platform::Renderer>();
    if (!renderer || !renderer->sharedMaterial())
        return;
    renderer->material()->SetMainTexture(std::move(value));
}

} // namespace ui
