/*
 * Connects interface events to sounds. Awake finds the sound manager, then walks the record lists
 * and adds a handler to each element present whose record has the clip for that event. When the
 * event fires, the handler passes the record's clip to Play, which forwards it to the sound
 * manager.
 */
#include "ui/UISoundManager.h"

#include <algorithm>

#include "foundation/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIInfoView.h"
#include "ui/UIScreen.h"
#include "ui/UISlider.h"
#include "ui/UITabButton.h"

namespace ui {

void UISoundManager::Awake()
{
    soundManager = foundation::SoundManager::Find();
    // Without a sound manager no handler is added, and one that turns up later does not change
    // that.
    if (!soundManager.get())
        return;
    // Handlers are owned by the binder, so a record they point at never outlives it.
    for (ScreensMap& map : screensMaps)
        for (auto& screen : map.screens) {
            UIScreen* s = screen.get();
            if (!s)
                continue;
            // The clip is tested when subscribing, so a record without one now stays silent even
            // if it gets one later. The handler captures the record and not the clip, so replacing
            // an existing clip does take effect.
            if (map.appearClip)
                s->onShowed.Add(this, [this, &map](UIScreen*) { Play(map.appearClip, false); });
            if (map.disappearClip)
                s->onClosed.Add(this, [this, &map](UIScreen*) { Play(map.disappearClip, false); });
        }
    for (ViewsMap& map : viewsMaps)
        for (auto& view : map.views) {
            UIInfoView* v = view.get();
            if (!v)
                continue;
            if (map.appearClip)
                v->onShowed.Add(this, [this, &map](UIInfoView*) { Play(map.appearClip, false); });
            if (map.disappearClip)
                v->onHide.Add(this, [this, &map](UIInfoView*) { Play(map.disappearClip, false); });
        }
    for (TabsMap& map : tabsMaps) {
        if (!map.clickClip)
            continue;
        for (auto& tab : map.tabs)
            if (UITabButton* t = tab.get())
                t->onClicked.Add(this, [this, &map](UITabButton*) { Play(map.clickClip, false); });
    }
    for (ButtonsMap& map : buttonsMaps) {
        if (!map.focusClip)
            continue;
        for (auto& button : map.buttons)
            if (UIButton* b = button.get())
                b->onFocused.Add(this, [this, &map](UIButton*) { Play(map.focusClip, false); });
    }
    for (PanelsMap& map : panelsMaps) {
        if (!map.focusClip)
            continue;
        for (auto& panel : map.panels)
            if (UIDraggablePanel* p = panel.get())
                p->onSlotFocused.Add(this, [this, &map](UIDraggablePanel*, int32_t, bool focused) {
                    // The event also arrives with focused false, which makes no sound.
                    if (focused)
                        Play(map.focusClip, false);
                });
    }
    for (SlidersMap& map : slidersMaps) {
        if (!map.clickClip)
            continue;
        for (auto& slider : map.sliders)
            if (UISlider* s = slider.get())
                // Only a touch animates the knob: values set by code stay silent, and a quick drag does not pile up
                // clicks.
                s->onValueUpdated.Add(this, [this, &map](UISlider*, int32_t, bool animate) {
                    if (animate)
                        Play(map.clickClip, true);
                });
    }
}

void UISoundManager::Play(const Clip& clip, bool singleInstance)
{
    // Tested for each sound, so the call does nothing when the reference no longer gives a
    // manager.
    if (foundation::SoundManager* sound = soundManager.get())
        sound->PlaySound(clip, singleInstance);
}

void UISoundManager::RemoveDuplicates()
{
    for (ButtonsMap& map : buttonsMaps) {
        std::vector<platform::Ref<UIButton>> kept;
        // Compares the elements referred to, so [A, B, A] becomes [A, B], and several empty
        // references shrink to one. Each record is handled alone: a button listed in two records
        // stays in both.
        for (auto& button : map.buttons)
            if (std::none_of(kept.begin(), kept.end(),
                             [&](const platform::Ref<UIButton>& k) { return k.get() == button.get(); }))
                kept.push_back(button);
        map.buttons = std::move(kept);
    }
}

} // namespace ui
