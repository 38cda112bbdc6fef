#pragma once

// The look of a squad slot: border, background, the squad's count and a creature picture. While the slot is dragged
// the picture follows the point just in front of the slot's border; on release it goes back.

#include <cstdint>
#include <string>

#include "ui/UIScaleButtonView.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace ui {

class UIUnitSlotButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIUnitSlotButtonView)
public:
    // What the look asks of its creature picture; the creature preview widget provides it.
    class Preview
    {
    public:
        // The picture of that creature kind; -1 shows none.
        virtual void SetElement(int32_t index) = 0;
        // The picture to a world point; Reset puts it back in place.
        virtual void Move(Vector3 point) = 0;
        virtual void Reset() = 0;

    protected:
        ~Preview() = default;
    };

    // Subtracted from the border's world z, so the dragged picture is drawn in front of the slot.
    static constexpr float OFFSET_DEPTH = 0.05f;

    platform::Ref<UIView> borderView;
    // An element that is a Preview.
    platform::Ref<UIElement> iconView;
    platform::Ref<UIView> backgroundView;
    platform::Ref<UIText> textView;

    // What its part layout binds.
    template <class V> void fields(V& v)
    {
        v("backgroundView", backgroundView);
        v("iconView", iconView);
        v("textView", textView);
    }

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void Disable(bool value) override;
    void Drag(Vector3 point) override;
    void Release() override;
    // The count as text and the creature kind shown (-1: none).
    void SetParams(const std::string& text, int32_t kind) override;

private:
    Preview* preview() const { return dynamic_cast<Preview*>(iconView.get()); }
    void RedrawContent();
};

} // namespace ui
