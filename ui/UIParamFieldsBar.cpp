/*
 * Fills rows from records by index and keeps the number in use, so that a later SetShow reveals
 * just those rows.
 */
#include "ui/UIParamFieldsBar.h"

#include <algorithm>

namespace ui {

void UIParamFieldsBar::SetShow(bool value)
{
    UIElement::SetShow(value);
    for (size_t i = 0; i < paramsFields.size(); ++i)
        if (UIParamField* field = paramsFields[i].get())
            field->SetShow(value && static_cast<int32_t>(i) < activeParamsCount);
}

void UIParamFieldsBar::SetData(std::span<const UIParamField::Data> records)
{
    // The smaller of the two sizes keeps records[i] in range: 3 records on 5 rows fill rows 0 to 2
    // and hide rows 3 and 4.
    activeParamsCount = static_cast<int32_t>(std::min(records.size(), paramsFields.size()));
    const bool shown = show();
    for (size_t i = 0; i < paramsFields.size(); ++i) {
        UIParamField* field = paramsFields[i].get();
        if (!field)
            continue;
        if (static_cast<int32_t>(i) < activeParamsCount) {
            field->SetData(records[i]);
            field->SetShow(shown);
        } else {
            field->SetShow(false);
        }
    }
}

} // namespace ui
