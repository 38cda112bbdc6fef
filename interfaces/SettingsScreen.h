#pragma once

// The settings, a full screen of the world HUD: two sliders, the sound level (0 off, 1 effects, 2 effects and music)
// and the animation speed (0..2). Only the player's own moves are reported.

#include <cstdint>
#include <functional>

#include "ui/UIButton.h"
#include "ui/UILabelsBar.h"
#include "ui/UIScreen.h"
#include "ui/UISlider.h"
#include "ui/UIText.h"

namespace interfaces {

class SettingsScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(SettingsScreen)
public:
    using Callback = std::function<void(int32_t value)>;

    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIText> soundTitle;
    platform::Ref<ui::UISlider> soundsSlider;
    // One label per slider position.
    platform::Ref<ui::UILabelsBar> soundsLabels;
    platform::Ref<ui::UIText> speedTitle;
    platform::Ref<ui::UISlider> speedSlider;
    platform::Ref<ui::UILabelsBar> speedsLabels;

    template <class V> void fields(V& v)
    {
        v("closeButton", closeButton);
        v("headerText", headerText);
        v("soundTitle", soundTitle);
        v("soundsSlider", soundsSlider);
        v("soundsLabels", soundsLabels);
        v("speedTitle", speedTitle);
        v("speedSlider", speedSlider);
        v("speedsLabels", speedsLabels);
    }

    // Sets both sliders without reporting it, then takes the callbacks of this opening.
    void Show(int32_t sound, int32_t speed, Callback soundUpdateCallback, Callback speedUpdateCallback);

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
    void OnSound(ui::UISlider*, int32_t value, bool animate);
    void OnSpeed(ui::UISlider*, int32_t value, bool animate);

    platform::NotCloned<Callback> soundUpdateCallback;
    platform::NotCloned<Callback> speedUpdateCallback;
};

} // namespace interfaces
