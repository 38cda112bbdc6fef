/*
 * Fills, sizes and places the bubble in a fixed order: the content form comes first because it
 * sets the frame size, then the location, which reads that size back to choose a side and clamp.
 * Placement also needs the area computed by Init, which stays zero until Init has run with a
 * camera. Each form calls UIInfoView::Show last, after the bubble is in place.
 */
#include "ui/UIDetailsDialog.h"

#include <algorithm>

#include "foundation/Localizator.h"
#include "ui/UIManager.h"

namespace ui {

Vector2 UIDetailsDialog::size()
{
    foundation::PlaneNineEditor* frame = backgroundEditor.get();
    return frame ? frame->size() : Vector2(0.0f);
}

void UIDetailsDialog::Init()
{
    UIManager* manager = UIManager::current();
    platform::Camera* camera = manager ? manager->uiCamera.get() : nullptr;
    if (!camera)
        return;
    // An empty reference, or a component that is not a ControlBar, counts as a bar of width zero.
    const auto* bar = dynamic_cast<const ControlBar*>(controlBar.get());
    const float barWidth = bar ? bar->barWidth() : 0.0f;
    const float ortho = camera->orthographicSize;
    // The bar takes its width from the full screen width, so each half loses half of it. With an
    // orthographic size of 5, an aspect of 2, a bar 4 wide and an offset of 0.5, the area is 10 -
    // 2 - 0.5 = 7.5 by 4.5.
    areaValue = Vector2(ortho * camera->aspect() - barWidth * 0.5f - borderOffset, ortho - borderOffset);
}

void UIDetailsDialog::SetHeader(const std::string& title)
{
    if (UIText* h = header.get())
        h->SetText(title);
}

void UIDetailsDialog::ShowUnits(const Bounds& bounds, const std::string& title, const std::vector<Unit>& units)
{
    // The slot count stands in for the content's width.
    SetContent(UNITS_CONTENT, static_cast<float>(unitsSlots.size()));
    SetLocation(bounds);
    SetHeader(title);
    for (size_t i = 0; i < unitsSlots.size(); ++i) {
        UIUnitSlotView* slot = unitsSlots[i].get();
        if (!slot)
            continue;
        // Slots without a squad are emptied, so nothing remains from an earlier call. Units beyond
        // the last slot are not displayed.
        if (i < units.size() && units[i].amount >= 1)
            slot->SetValues(units[i].kind, foundation::Localizator::GetTextByTag(units[i].amountTag));
        else
            slot->SetEmpty();
    }
    UIInfoView::Show();
}

void UIDetailsDialog::Show(const Bounds& bounds, const std::string& title)
{
    SetScale(Vector3(1.0f));
    // Set before the measurement below, which must see the new title.
    SetHeader(title);
    UIText* h = header.get();
    SetContent(TITLE_CONTENT, h ? h->GetTextArea().x : 0.0f);
    SetLocation(bounds);
    UIInfoView::Show();
}

void UIDetailsDialog::Show(const Bounds& bounds, const std::string& title, const std::string& text)
{
    SetScale(Vector3(1.0f));
    SetHeader(title);
    UIText* d = details.get();
    if (d)
        d->SetText(text);
    // A title wider than its text ("Sellsword Tavern" over "Nobody is for hire now.") would stand out of the frame.
    UIText* h = header.get();
    SetContent(TEXT_CONTENT, std::max(d ? d->GetTextArea().x : 0.0f, h ? h->GetTextArea().x : 0.0f));
    SetLocation(bounds);
    UIInfoView::Show();
}

void UIDetailsDialog::SetContent(int32_t index, float contentWidth)
{
    if (UIIndicator* c = content.get())
        c->SetState(index);
    // The index is not range-checked, so callers pass one of the three content constants.
    const Layout& layout = layouts[static_cast<size_t>(index)];
    const float width = layout.width + contentWidth;
    if (foundation::PlaneNineEditor* frame = backgroundEditor.get())
        frame->SetSize(Vector2(width, layout.height));
    if (platform::Renderer* separator = separatorRenderer.get())
        separator->SetEnabled(layout.separator);
    if (foundation::MeshEditor* line = separatorEditor.get(); line && layout.separator)
        line->SetSize(Vector2(width - separatorOffset, line->size().y));
    if (UIElement* h = headerView.get())
        h->SetLocalPosition(layout.headerPosition);
}

void UIDetailsDialog::SetLocation(const Bounds& bounds)
{
    const Vector3 c = bounds.center;
    const Vector3 e = bounds.extents;
    const Vector2 s = size();
    const Vector2 a = areaValue;
    Vector3 dialog = localPosition();
    UIElement* pointer = pointerView.get();
    Vector3 pointerAt = pointer ? pointer->localPosition() : Vector3(0.0f);
    Vector3 pointerScale(1.0f);

    // Below the element when there is no room above it, with the pointer mirrored to point up.
    if (c.y + e.y > a.y - s.y) {
        // With an area height of 4.5, a dialog 2 high and an element at y 2 with extent 1, the top
        // edge 3 exceeds 2.5, so the dialog's centre goes to 2 - 1 - 1 = 0.
        dialog.y = c.y - e.y - s.y / 2.0f;
        pointerAt.y = s.y / 2.0f + pointerTopOffset;
        pointerScale.y = -1.0f;
    } else {
        dialog.y = c.y + e.y + s.y / 2.0f;
        pointerAt.y = -(s.y / 2.0f + pointerBottomOffset);
        pointerScale.y = 1.0f;
    }
    // Centred over the element, but the edge on the element's side of the origin stays inside the area.
    if (c.x > 0.0f)
        dialog.x = std::min(a.x - s.x / 2.0f, c.x);
    else
        dialog.x = std::max(s.x / 2.0f - a.x, c.x);
    // Nonzero only when the clamp moved the dialog off the element's centre. With c.x 7, a.x 7.5
    // and a width of 4, dialog.x is 5.5 and d is 1.5, so the pointer shifts right towards the
    // element but stops pointerSideOffset short of the frame's edge.
    const float d = c.x - dialog.x;
    if (d > 0.0f) {
        pointerAt.x = std::min(d - pointerCenterOffset, s.x / 2.0f - pointerSideOffset);
        pointerScale.x = -1.0f;
    } else {
        pointerAt.x = std::max(d + pointerCenterOffset, pointerSideOffset - s.x / 2.0f);
        pointerScale.x = 1.0f;
    }
    if (pointer) {
        pointer->SetScale(pointerScale);
        pointer->SetLocalPosition(pointerAt);
    }
    SetLocalPosition(dialog);
}

} // namespace ui
