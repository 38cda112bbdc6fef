/*
 * Fills a picture and a text, either of which may be absent. The number overload and SetEmpty both
 * end in the text overload.
 */
#include "ui/UIUnitSlotView.h"

#include "platform/Numbers.h"

namespace ui {

void UIUnitSlotView::SetValues(int32_t kind, int32_t amount)
{
    SetValues(kind, platform::FormatInt(amount));
}

void UIUnitSlotView::SetValues(int32_t kind, const std::string& text)
{
    if (UICreaturePreview* p = preview.get())
        p->SetElement(kind);
    if (UIText* t = textView.get())
        t->SetText(text);
}

void UIUnitSlotView::SetEmpty()
{
    SetValues(-1, std::string());
}

} // namespace ui
