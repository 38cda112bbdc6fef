/*
 * Links two sliders to the callbacks given at each opening. Start subscribes to the widgets'
 * events and fills in the localised captions; Show moves the sliders to the current values, stores
 * the callbacks and opens the screen. A later move comes back through OnSound or OnSpeed, which
 * pass the value on only when it is flagged as the player's. Widget references are tested before
 * use, so a layout without one of them still serves the rest.
 */
#include "interfaces/SettingsScreen.h"

#include <array>
#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"

namespace interfaces {

void SettingsScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &SettingsScreen::OnClose);
    SetText(headerText, Localizator::GetTextByTag("Settings"));
    SetText(soundTitle, Localizator::GetTextByTag("SoundMusic"));
    SetText(speedTitle, Localizator::GetTextByTag("AnimationSpeed"));
    // The order of the texts is the order of the slider's values: 0 SoundOff, 1 SoundSFX, 2
    // SoundOn.
    if (ui::UILabelsBar* bar = soundsLabels.get()) {
        const std::array<std::string, 3> texts = {Localizator::GetTextByTag("SoundOff"),
                                                  Localizator::GetTextByTag("SoundSFX"),
                                                  Localizator::GetTextByTag("SoundOn")};
        bar->SetLabels(texts);
    }
    if (ui::UILabelsBar* bar = speedsLabels.get()) {
        const std::array<std::string, 3> texts = {Localizator::GetTextByTag("NormalSpeed"),
                                                  Localizator::GetTextByTag("FastSpeed"),
                                                  Localizator::GetTextByTag("VeryFastSpeed")};
        bar->SetLabels(texts);
    }
    if (ui::UISlider* s = soundsSlider.get())
        s->onValueUpdated.Add(this, &SettingsScreen::OnSound);
    if (ui::UISlider* s = speedSlider.get())
        s->onValueUpdated.Add(this, &SettingsScreen::OnSpeed);
}

void SettingsScreen::Show(int32_t sound, int32_t speed, Callback onSound, Callback onSpeed)
{
    ScreenCalls::Note("SettingsScreen::Show");
    // Before the callbacks change: the old ones would not be called either, the flag is false.
    if (ui::UISlider* s = soundsSlider.get())
        s->SetValue(sound, false);
    if (ui::UISlider* s = speedSlider.get())
        s->SetValue(speed, false);
    soundUpdateCallback = std::move(onSound);
    speedUpdateCallback = std::move(onSpeed);
    Show();
}

// The slider's animated flag tells a touch from a set by the program.
void SettingsScreen::OnSound(ui::UISlider*, int32_t value, bool animate)
{
    // The callback is copied before the call, so one that reopens the screen and replaces the
    // stored callback does not destroy the function still running. An empty callback is skipped.
    if (animate)
        if (Callback run = static_cast<const Callback&>(soundUpdateCallback))
            run(value);
}

void SettingsScreen::OnSpeed(ui::UISlider*, int32_t value, bool animate)
{
    if (animate)
        if (Callback run = static_cast<const Callback&>(speedUpdateCallback))
            run(value);
}

} // namespace interfaces
