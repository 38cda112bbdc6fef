#pragma once

// A number capped at MAX_VALUE with an icon that can sit just left of it, for a right-aligned amount.

#include <cstdint>

#include "ui/UIContainer.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace ui {

class UIResourcesBar : public UIContainer
{
    PLATFORM_COMPONENT(UIResourcesBar)
public:
    static constexpr int32_t MAX_VALUE = 9999;

    platform::Ref<UIText> textView;
    platform::Ref<UIView> iconView;

    template <class V> void fields(V& v)
    {
        v("iconView", iconView);
        v("textView", textView);
    }

    // When set, the icon moves with the number's length.
    bool dynamicIconPosition = false;
    // The gap between the icon and the number.
    float iconOffset = 0.0f;
    // The width of one character of the number.
    float charOffset = 0.0f;

    void SetValue(int32_t value);
};

} // namespace ui
