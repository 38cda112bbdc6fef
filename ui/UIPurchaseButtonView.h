#pragma once

// A price button: normal and disabled backgrounds, a coin icon and the price. With dynamicIconPosition the icon
// sits left of the price whatever its length: iconOffset plus charOffset per character from the text's local x.

#include "ui/UIScaleButtonView.h"
#include "ui/UIText.h"

namespace ui {

class UIPurchaseButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIPurchaseButtonView)
public:
    platform::Ref<UIElement> normal;
    platform::Ref<UIElement> disabled;
    platform::Ref<UIElement> iconView;
    platform::Ref<UIText> textView;
    bool dynamicIconPosition = false;
    float iconOffset = 0.0f;
    float charOffset = 0.0f;

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void Disable(bool value) override;
    // The price, in decimal digits.
    void SetParams(int32_t price) override;

private:
    void RedrawBackgrounds();
};

} // namespace ui
