/*
 * Sizes, fills and places a pop-up bubble beside a point given in world space. Each filling Show
 * sets the background size first, because SetLocation reads that size back through dialogSize to
 * place the bubble and its pointer. Making the bubble visible comes last, so it appears already
 * laid out. SetShow and SetVisible change two separate flags, and the view follows both combined.
 */
#include "interfaces/HeroInfoDialog.h"

#include <algorithm>

#include "interfaces/ScreenConventions.h"

namespace interfaces {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

bool HeroInfoDialog::show() const
{
    return UIElement::show();
}

void HeroInfoDialog::SetShow(bool value)
{
    UIElement::SetShow(value);
    if (ui::UIElement* v = view.get())
        v->SetShow(value && !hidden);
}

void HeroInfoDialog::SetVisible(bool value)
{
    // Asking the base show() below keeps a bubble from appearing while the whole element is off;
    // it comes up when SetShow(true) follows.
    hidden = !value;
    if (ui::UIElement* v = view.get())
        v->SetShow(UIElement::show() && !hidden);
}

void HeroInfoDialog::SetType(int32_t index)
{
    if (ui::UIIndicator* c = contentView.get())
        c->SetState(index);
}

Vector2 HeroInfoDialog::dialogSize() const
{
    const foundation::PlaneNineEditor* e = backgroundEditor.get();
    return e ? e->size() : Vector2(0.0f);
}

void HeroInfoDialog::SetBackgroundSize(Vector2 size)
{
    if (foundation::PlaneNineEditor* e = backgroundEditor.get())
        e->SetSize(size);
}

void HeroInfoDialog::Show(Vector3 point, const std::string& header, const std::vector<ui::UIParamField::Data>& data)
{
    // With a header of 40 and rows of 30, three rows give a height of 130; no rows leave the
    // header alone.
    const Vector2 size(layouts[0].width, headerHeight + layouts[0].height * static_cast<float>(data.size()));
    SetBackgroundSize(size);
    SetText(headerText, header);
    SetType(PARAMS_TYPE);
    if (ui::UIParamFieldsBar* bar = paramsBar.get())
        bar->SetData(data);
    if (ui::UIElement* h = headerView.get())
        h->SetLocalPosition(Vector3(0.0f, size.y / 2.0f - headerOffset, h->localPosition().z));
    if (ui::UIParamFieldsBar* bar = paramsBar.get())
        bar->SetLocalPosition(Vector3(0.0f, size.y / 2.0f - paramsOffset, bar->localPosition().z));
    SetLocation(point);
    SetVisible(true);
}

void HeroInfoDialog::Show(Vector3 point, const std::string& description)
{
    SetText(descriptionText, description);
    // Measured only after the text is set, since the area depends on it; without a text field the
    // bubble shrinks to the layout's margins.
    Vector2 text(0.0f);
    if (ui::UIText* t = descriptionText.get())
        text = t->GetTextArea();
    SetBackgroundSize(Vector2(text.x + layouts[1].width, text.y + layouts[1].height));
    SetType(DESCRIPTION_TYPE);
    SetLocation(point);
    SetVisible(true);
}

void HeroInfoDialog::SetLocation(Vector3 point)
{
    ui::UIElement* bubble = view.get();
    if (!bubble)
        return;
    const Vector3 p = node()->InverseTransformPoint(point);
    const Vector2 size = dialogSize();
    const float w = size.x, h = size.y;
    float x = 0.0f, y = 0.0f, pointerX = 0.0f, pointerY = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    // Below the point when it is in the upper half, above it otherwise.
    if (p.y >= 0.0f) {
        y = p.y - h / 2.0f - offset.y;
        pointerY = h / 2.0f + pointerOffset.y;
        scaleY = -1.0f;
    } else {
        y = p.y + h / 2.0f + offset.y;
        pointerY = -(h / 2.0f + pointerOffset.y);
        scaleY = 1.0f;
    }
    if (p.x > 0.0f) {
        // With an area 600 wide, a bubble of 200 and an offset of 20, a point at 250 would put the
        // centre at 230; it is held at 200 and the pointer takes up the remaining 50, less its own
        // offset.
        x = std::min(p.x - offset.x, dialogArea.x / 2.0f - w / 2.0f);
        pointerX = p.x - x - pointerOffset.x;
        scaleX = -1.0f;
    } else {
        x = std::max(p.x + offset.x, w / 2.0f - dialogArea.x / 2.0f);
        pointerX = p.x - x + pointerOffset.x;
        scaleX = 1.0f;
    }
    if (ui::UIElement* pointer = pointerView.get()) {
        pointer->SetScale(Vector3(scaleX, scaleY, 1.0f));
        pointer->SetLocalPosition(Vector3(pointerX, pointerY, pointer->localPosition().z));
    }
    bubble->SetLocalPosition(Vector3(x, y, 0.0f));
}

} // namespace interfaces
