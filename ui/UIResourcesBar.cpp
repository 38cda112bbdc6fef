/*
 * Writes the capped number and, when asked, places the icon by the length of the text actually
 * shown.
 */
#include "ui/UIResourcesBar.h"

#include <algorithm>
#include <string>

#include "platform/Numbers.h"

namespace ui {

void UIResourcesBar::SetValue(int32_t value)
{
    // Only the top is capped: 12000 shows as 9999, while a negative value passes as it is.
    const std::string s = platform::FormatInt(std::min(value, MAX_VALUE));
    UIText* text = textView.get();
    if (text)
        text->SetText(s);
    UIView* icon = iconView.get();
    if (!dynamicIconPosition || !text || !icon)
        return;
    const Vector3 at = icon->localPosition();
    const float x = text->localPosition().x - (iconOffset + charOffset * static_cast<float>(s.size()));
    icon->SetLocalPosition(Vector3(x, at.y, at.z));
}

} // namespace ui
