/*
 * Forwards progress, alpha and colour to a plane editor on the same node, found when first needed.
 * Only the progress is also stored here.
 */
#include "ui/UILinearProgressBar.h"

namespace ui {

foundation::MutablePlaneEditor* UILinearProgressBar::meshEditor()
{
    // An empty handle is looked up again on each call, so an editor added later is still found.
    if (!meshEditorSource)
        meshEditorSource = GetComponent<foundation::MutablePlaneEditor>();
    return meshEditorSource.get();
}

void UILinearProgressBar::SetProgress(float value)
{
    // Stored before clamping: 1.3 reads back as 1.3 while the quad is cut at 1.
    progressValue = value;
    if (foundation::MutablePlaneEditor* editor = meshEditor())
        editor->Cut(platform::maths::Clamp01(value));
}

void UILinearProgressBar::SetAlpha(float value)
{
    if (foundation::MutablePlaneEditor* editor = meshEditor())
        editor->SetAlpha(value);
}

float UILinearProgressBar::alpha()
{
    foundation::MutablePlaneEditor* editor = meshEditor();
    return editor ? editor->alpha() : 1.0f;
}

void UILinearProgressBar::SetColor(Color value)
{
    if (foundation::MutablePlaneEditor* editor = meshEditor())
        editor->SetColor(value);
}

Color UILinearProgressBar::color()
{
    foundation::MutablePlaneEditor* editor = meshEditor();
    return editor ? editor->color() : Color::White();
}

} // namespace ui
