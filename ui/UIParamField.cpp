/*
 * Writes text and colour into the two labels of a row, each on its own, so a row with one label
 * missing still fills the other.
 */
#include "ui/UIParamField.h"

namespace ui {

void UIParamField::SetTitle(const std::string& text)
{
    if (UIText* label = titleLabel.get())
        label->SetText(text);
}

void UIParamField::SetValue(const std::string& text)
{
    if (UIText* label = valueLabel.get())
        label->SetText(text);
}

void UIParamField::SetValue(const std::string& text, Color color)
{
    if (UIText* label = valueLabel.get()) {
        label->SetColor(color);
        label->SetText(text);
    }
}

void UIParamField::SetColor(Color color)
{
    if (UIText* label = titleLabel.get())
        label->SetColor(color);
    if (UIText* label = valueLabel.get())
        label->SetColor(color);
}

void UIParamField::SetData(const Data& data)
{
    SetTitle(data.title);
    SetValue(data.value);
    // Only the value takes the record's colour; the title keeps its own.
    if (UIText* label = valueLabel.get())
        label->SetColor(data.color);
}

} // namespace ui
