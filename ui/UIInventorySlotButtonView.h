#pragma once

// The looks of the inventory and item slots. While the slot is dragged its icon follows the point just in front of
// the slot and a faded copy marks the place it left; on release the icon returns.

#include <string>

#include "ui/UIIndicator.h"
#include "ui/UIScaleButtonView.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace ui {

class UIInventorySlotButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIInventorySlotButtonView)
public:
    // Added to the faded copy's world z, so the dragged icon is drawn in front of the slot.
    static constexpr float OFFSET_DEPTH = -0.05f;

    platform::Ref<UIView> backgroundView;
    platform::Ref<UIView> iconView;
    platform::Ref<UIView> fadeView;

    // What its part layout binds.
    template <class V> void fields(V& v)
    {
        v("backgroundView", backgroundView);
        v("iconView", iconView);
        v("fadeView", fadeView);
    }

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void Disable(bool value) override;
    void Drag(Vector3 point) override;
    void Release() override;
    // The icon and its faded copy.
    void SetParams(TexturePointer texture) override;
};

// An item slot: a two-state background (1 while selected), a title, and the dragged icon as in the inventory slot.
class UIItemSlotButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIItemSlotButtonView)
public:
    static constexpr float OFFSET_DEPTH = -0.05f;

    platform::Ref<UIIndicator> background;
    platform::Ref<UIText> titleText;
    platform::Ref<UIView> iconView;
    platform::Ref<UIView> fadeView;

    // What its part layout binds.
    template <class V> void fields(V& v)
    {
        v("background", background);
        v("titleText", titleText);
        v("iconView", iconView);
        v("fadeView", fadeView);
    }

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void Disable(bool value) override;
    void Select(bool selected) override;
    void Drag(Vector3 point) override;
    void Release() override;
    void SetParams(TexturePointer texture) override;
    void SetParams(const std::string& text) override;
};

} // namespace ui
