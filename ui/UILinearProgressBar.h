#pragma once

// A textured quad cut to the fraction of its width that the progress gives. The progress reads back as it was
// written; only the drawing is held to [0, 1].

#include "foundation/MeshEditor.h"
#include "ui/UIProgressBar.h"

namespace ui {

class UILinearProgressBar : public UIProgressBar
{
    PLATFORM_COMPONENT(UILinearProgressBar)
public:
    float progressValue = 1.0f;

    void SetProgress(float value) override;
    float progress() override { return progressValue; }
    // The mesh editor's; 1 and white without one, whose writes then do nothing.
    void SetAlpha(float value) override;
    float alpha() override;
    void SetColor(Color value) override;
    Color color() override;

protected:
    foundation::MutablePlaneEditor* meshEditor();

private:
    platform::Ref<foundation::MutablePlaneEditor> meshEditorSource;
};

} // namespace ui
