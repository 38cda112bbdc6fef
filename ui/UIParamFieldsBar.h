#pragma once

// A column of param rows filled from records; the rows past the records stay hidden, also when the bar is shown.

#include <cstdint>
#include <span>
#include <vector>

#include "ui/UIParamField.h"

namespace ui {

class UIParamFieldsBar : public UIElement
{
    PLATFORM_COMPONENT(UIParamFieldsBar)
public:
    // Kept with the scene data; nothing reads it.
    Vector3 elementOffset{0.0f};
    std::vector<platform::Ref<UIParamField>> paramsFields;

    template <class V> void fields(V& v)
    {
        v("elementOffset", elementOffset);
        v("paramsFields", paramsFields);
    }

    // Own layer, then the first activeParamsCount rows follow it and the rest are hidden.
    void SetShow(bool value) override;
    // min(records, rows) rows filled and shown as the bar is; the rest hidden.
    void SetData(std::span<const UIParamField::Data> records);

private:
    int32_t activeParamsCount = 2;
};

} // namespace ui
