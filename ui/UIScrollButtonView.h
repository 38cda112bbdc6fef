#pragma once

// A spell-scroll slot: title, count and icon over a background that the owner may tint as a highlight. Disabling
// it hides the texts and the icon and gives the background its default colour back.

#include <string>

#include "ui/UIScaleButtonView.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace ui {

class UIScrollButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIScrollButtonView)
public:
    platform::Ref<UIText> countText;
    platform::Ref<UIText> titleText;
    platform::Ref<UIView> backgroundView;
    platform::Ref<UIView> iconView;
    Color defaultColor = Color::White();

    // What its part layout binds.
    template <class V> void fields(V& v)
    {
        v("backgroundView", backgroundView);
        v("iconView", iconView);
        v("titleText", titleText);
        v("countText", countText);
    }

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void Disable(bool value) override;
    // Title, count in decimal, icon.
    void SetParams(const std::string& title, int32_t count, TexturePointer icon) override;
    // The background's highlight.
    void SetParams(Color color) override;

private:
    void Redraw();
};

} // namespace ui
