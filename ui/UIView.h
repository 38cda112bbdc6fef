#pragma once

// An element drawn by a mesh editor on its node: a quad, a panel or a bar. Colour and alpha are the editor's.

#include <memory>

#include "foundation/MeshEditor.h"
#include "platform/Render.h"
#include "ui/UIElement.h"

namespace ui {

using platform::Color;

class UIView : public UIElement
{
    PLATFORM_COMPONENT(UIView)
public:
    // White and 1 without an editor, whose writes then do nothing.
    virtual Color color();
    virtual void SetColor(Color value);
    virtual float alpha();
    virtual void SetAlpha(float value);
    // The main texture of the renderer's own material; none, and writes ignored, without a renderer.
    std::shared_ptr<platform::Texture> texture();
    void SetTexture(std::shared_ptr<platform::Texture> value);

    void SetAlphaParam(float value) override { SetAlpha(value); }

protected:
    foundation::MeshEditor* meshEditor();

private:
    platform::Ref<foundation::MeshEditor> meshEditorPointer;
};

} // namespace ui
