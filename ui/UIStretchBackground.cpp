/*
 * Resizes a hanging background, moving its parts so the top edge stays at the origin.
 */
#include "ui/UIStretchBackground.h"

namespace ui {

void UIStretchBackground::SetSize(float width, float height)
{
    if (backgroundEditor)
        backgroundEditor->SetSize(Vector2(width, height));
    if (backgroundView) {
        Vector3 p = backgroundView->localPosition();
        backgroundView->SetLocalPosition(Vector3(p.x, -0.5f * height, p.z));
    }
    if (bottomElementView) {
        Vector3 p = bottomElementView->localPosition();
        // With height 100 and an offset of 10, the ornament sits at y = -90.
        bottomElementView->SetLocalPosition(Vector3(p.x, elementOffset.y - height, p.z));
    }
}

} // namespace ui
