#pragma once

// The two date labels of the control bar: the day of the week and the days left before the scenario's limit.

#include <cstdint>

#include "ui/LocalizedFormat.h"
#include "ui/UIContainer.h"
#include "ui/UIText.h"

namespace ui {

class UITimeBar : public UIContainer
{
    PLATFORM_COMPONENT(UITimeBar)
public:
    static constexpr const char* DAYS_LEFT = "DaysLeft";
    static constexpr const char* DAYS = "Day";

    platform::Ref<UIText> daysLeftText;
    platform::Ref<UIText> dayText;

    template <class V> void fields(V& v)
    {
        v("dayText", dayText);
        v("daysLeftText", daysLeftText);
    }

    // Builds both formats in the current language; once, before the first SetValues.
    void Init();
    // Before Init both labels are emptied.
    void SetValues(int32_t day, int32_t daysLeft);

private:
    LocalizedFormat dayFormat;
    LocalizedFormat daysLeftFormat;
};

} // namespace ui
