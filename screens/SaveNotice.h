#pragma once

// Tells the player what the settings store says of the saves: that the game cannot save, and why in plain words,
// when a commit first fails (or the store could not write from the start); that it saves again once a commit lands.
// Play goes on meanwhile, and each save point tries again, as the store keeps what failed pending.
//
// The failure is told once in a run, not at every scene that meets it, and waits for the message dialog to be free
// and its host screen up, rather than replacing what they show (a message whose Ok carries the game on, a building's
// screen). Saving again is a short notice.

#include <string>

#include "interfaces/MessageDialog.h"
#include "platform/Component.h"
#include "platform/SettingsStore.h"
#include "ui/UIMessageDialog.h"

namespace screens {

// The localised words; empty for a store that saves, or an opening that set nothing aside.
std::string CannotSaveText(platform::SaveProblem problem);
std::string OpeningText(const platform::SettingsOpening& opening);

class SaveNotice : public platform::Component
{
    PLATFORM_COMPONENT(SaveNotice)
public:
    platform::Ref<interfaces::MessageDialog> message;
    platform::Ref<ui::UIMessageDialog> notice; // for saving again; the message dialog when empty
    // The screen the message stands over: it waits while another screen is up in its place.
    platform::Ref<ui::UIController> host;

    // Whether the failure the store is in has been told in this run (tests).
    static bool told();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStatusChanged(platform::SettingsStatus status);

    platform::SettingsStore* subscribed = nullptr;
    bool savesAgain = false; // to tell once the dialog is free
};

} // namespace screens
