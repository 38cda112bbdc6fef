/*
 * Passes the text on to the label, if one is set.
 */
#include "ui/UIPointerLabel.h"

namespace ui {

void UIPointerLabel::SetText(const std::string& value)
{
    if (UIText* text = textView.get())
        text->SetText(value);
}

} // namespace ui
