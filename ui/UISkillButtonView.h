#pragma once

// A skill slot: background, icon, title and level; disabling it leaves only the background.

#include <string>

#include "ui/UIScaleButtonView.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace ui {

class UISkillButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UISkillButtonView)
public:
    platform::Ref<UIView> backgroundView;
    platform::Ref<UIView> iconView;
    platform::Ref<UIText> titleText;
    platform::Ref<UIText> levelText;

    // What its part layout binds.
    template <class V> void fields(V& v)
    {
        v("backgroundView", backgroundView);
        v("iconView", iconView);
        v("titleText", titleText);
        v("levelText", levelText);
    }

    void Show(bool visible) override;
    void Disable(bool value) override;
    using UIButtonView::SetParams;
    // The screens call this one directly; it is no look operation.
    void SetParams(TexturePointer icon, const std::string& title, const std::string& level);

private:
    void RedrawContent();
};

} // namespace ui
