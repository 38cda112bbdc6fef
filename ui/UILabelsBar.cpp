/*
 * Fills the labels in place and skips empty entries: three labels given five texts drop the last
 * two.
 */
#include "ui/UILabelsBar.h"

namespace ui {

void UILabelsBar::SetLabels(std::span<const std::string> texts)
{
    for (size_t i = 0; i < labels.size(); ++i)
        if (UIText* label = labels[i].get())
            label->SetText(i < texts.size() ? texts[i] : std::string(NONE));
}

} // namespace ui
