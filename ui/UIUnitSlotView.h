#pragma once

// A creature picture with an amount text.

#include <cstdint>
#include <string>

#include "ui/UIContainer.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIText.h"

namespace ui {

class UIUnitSlotView : public UIContainer
{
    PLATFORM_COMPONENT(UIUnitSlotView)
public:
    platform::Ref<UICreaturePreview> preview;
    platform::Ref<UIText> textView;

    // The amount in decimal digits, 0 included.
    void SetValues(int32_t kind, int32_t amount);
    void SetValues(int32_t kind, const std::string& text);
    // No picture and no text.
    void SetEmpty();

};

} // namespace ui
