/*
 * Lays out a framed background around its own centre from one size. SetSize stores the size and
 * Recalculate derives every piece from it, so a direct write to the size field shows only after
 * Recalculate. Pieces that are not set are skipped.
 */
#include "ui/UIDynamicBackground.h"

namespace ui {

namespace {

void Place(const platform::Ref<UIView>& view, float x, float y)
{
    if (UIView* v = view.get())
        v->SetLocalPosition(Vector3(x, y, v->localPosition().z));
}

void SetLength(const platform::Ref<foundation::PlaneEditor>& editor, float length)
{
    if (foundation::PlaneEditor* e = editor.get())
        e->SetSize(Vector2(length, e->size().y));
}

} // namespace

void UIDynamicBackground::SetSize(Vector2 value)
{
    size = value;
    Recalculate();
}

void UIDynamicBackground::Recalculate()
{
    const float w = size.x;
    const float h = size.y;
    if (foundation::PlaneEditor* e = backgroundEditor.get()) {
        e->SetSize(Vector2(w, h));
        platform::Rect uv = e->uv();
        // A width of 300 over an origin width of 100 gives 3 repeats. Both origin sizes must be
        // non-zero, and the rectangle's offset is kept.
        uv.width = w / backgroundOriginSize.x;
        uv.height = h / backgroundOriginSize.y;
        e->SetUV(uv);
    }
    if (foundation::PlaneNineEditor* e = fadeEditor.get())
        e->SetSize(Vector2(w, h));
    Place(cornerTopLeft, -w / 2.0f, h / 2.0f);
    Place(cornerTopRight, w / 2.0f, h / 2.0f);
    Place(cornerBottomRight, w / 2.0f, -h / 2.0f);
    Place(cornerBottomLeft, -w / 2.0f, -h / 2.0f);
    Place(topBorderView, 0.0f, h / 2.0f);
    SetLength(topBorderEditor, w - borderOffset);
    Place(bottomBorderView, 0.0f, -h / 2.0f);
    SetLength(bottomBorderEditor, w - borderOffset);
    Place(leftBorderView, -w / 2.0f, 0.0f);
    // Side borders also take their length in the plane's x size, so the height goes there.
    SetLength(leftBorderEditor, h - borderOffset);
    Place(rightBorderView, w / 2.0f, 0.0f);
    SetLength(rightBorderEditor, h - borderOffset);
}

} // namespace ui
