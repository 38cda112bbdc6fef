#pragma once

// The weekly report: the week, the income, minus the expenses and their difference as signed, coloured numbers. It
// always closes by itself, autoHideTime real seconds after it has finished appearing.

#include <cstdint>

#include "platform/Maths.h"
#include "ui/LocalizedFormat.h"
#include "ui/UIAnimation.h"
#include "ui/UIContainer.h"
#include "ui/UIParamField.h"
#include "ui/UIText.h"

namespace ui {

using platform::Color;

class UIReportDialog : public UIElement
{
    PLATFORM_COMPONENT(UIReportDialog)
public:
    platform::Ref<UIContainer> view;
    platform::Ref<UIText> headerText;
    platform::Ref<UIParamField> incomeParam;
    platform::Ref<UIParamField> expensesParam;
    platform::Ref<UIParamField> resultParam;
    // Either may be empty: the change is then instant.
    platform::Ref<UIAnimation> appearAnimation;
    platform::Ref<UIAnimation> disappearAnimation;
    float autoHideTime = 3.0f;
    // Logically closed; closed until the first Show.
    bool hidden = true;
    Color defaultColor = Color::White();
    Color positiveColor{0.0f, 1.0f, 0.0f, 1.0f};
    Color negativeColor{1.0f, 0.0f, 0.0f, 1.0f};

    template <class V> void fields(V& v)
    {
        v("view", view);
        v("headerText", headerText);
        v("incomeParam", incomeParam);
        v("expensesParam", expensesParam);
        v("resultParam", resultParam);
        v("defaultColor", defaultColor);
        v("positiveColor", positiveColor);
        v("negativeColor", negativeColor);
    }

    void SetShow(bool value) override;
    // The header format and the three row titles in the current language; once, before the first Show. A report
    // shown before has an empty header.
    void Init();
    void Show(int32_t week, int32_t income, int32_t expenses);
    void Hide();

protected:
    void Update() override;

private:
    // Wide enough that the difference and the negated expenses never overflow.
    void SetDynamicParamValue(UIParamField* field, int64_t value);

    float timer = 0.0f;
    LocalizedFormat headerFormat;
};

} // namespace ui
