/*
 * Turns the store's opening result and save problems into localised text, and tells the player of
 * failure and recovery. OnStatusChanged only records what happened; Update does the showing, once
 * the dialog is free and the host screen is up. The told flag lives outside the component, so a
 * new scene's notice knows what an earlier one has said.
 */
#include "screens/SaveNotice.h"

#include <filesystem>

#include "interfaces/ScreenConventions.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/Numbers.h"

namespace screens {

namespace {

// Whether the player has heard of the failure the store is in; the store outlives the scenes.
platform::ContextSlot<bool> failureTold;

// Drops the folders, so "data/old.db" is told as "old.db".
std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

std::string CannotSaveText(platform::SaveProblem problem)
{
    switch (problem) {
    case platform::SaveProblem::None:
        return {};
    case platform::SaveProblem::DiskFull:
        return foundation::Localizator::GetTextByTag("CannotSaveDiskFull");
    case platform::SaveProblem::ReadOnly:
        return foundation::Localizator::GetTextByTag("CannotSaveReadOnly");
    case platform::SaveProblem::Damaged:
        return foundation::Localizator::GetTextByTag("CannotSaveDamaged");
    case platform::SaveProblem::Other:
        break;
    }
    return foundation::Localizator::GetTextByTag("CannotSaveOther");
}

std::string OpeningText(const platform::SettingsOpening& opening)
{
    using Kind = platform::SettingsOpening::Kind;
    switch (opening.kind) {
    case Kind::Clean:
        return {};
    case Kind::OutOfStep:
        return platform::Format(foundation::Localizator::GetTextByTag("SavesOutOfStep"), {FileName(opening.keptAs)});
    case Kind::Unreadable:
        return platform::Format(foundation::Localizator::GetTextByTag("SavesUnreadable"), {FileName(opening.keptAs)});
    case Kind::Empty:
        break;
    }
    return foundation::Localizator::GetTextByTag("SavesEmpty");
}

bool SaveNotice::told()
{
    return *failureTold;
}

void SaveNotice::Start()
{
    subscribed = &platform::Settings();
    subscribed->onStatusChanged.Add(this, &SaveNotice::OnStatusChanged);
}

void SaveNotice::Update()
{
    interfaces::MessageDialog* dialog = message.get();
    // The store is compared by address before its status is read, so a replaced one is never
    // asked.
    if (!dialog || dialog->show() || !subscribed || subscribed != &platform::Settings())
        return;
    if (ui::UIController* over = host.get(); over && !over->showed())
        return;
    // Polling the status also catches a failure that began before Start subscribed.
    if (subscribed->status() != platform::SettingsStatus::Ok && !*failureTold) {
        *failureTold = true;
        // A recovery still waiting to be told is out of date once saving fails again.
        savesAgain = false;
        const std::string text = CannotSaveText(subscribed->problem());
        platform::Log("Saves: the player is told \"" + text + "\"");
        dialog->Show(foundation::Localizator::GetTextByTag("CannotSaveTitle"), text, nullptr);
        return;
    }
    if (!savesAgain)
        return;
    savesAgain = false;
    const std::string text = foundation::Localizator::GetTextByTag("SavesAgain");
    platform::Log("Saves: the player is told \"" + text + "\"");
    if (ui::UIMessageDialog* brief = notice.get())
        brief->Show(text, true);
    else
        dialog->Show(text, nullptr);
}

void SaveNotice::OnStatusChanged(platform::SettingsStatus status)
{
    if (status != platform::SettingsStatus::Ok)
        return; // told from Update, once the dialog is free
    // Recovery is announced only if its failure was; one that passed untold stays silent. Clearing
    // the flag lets the next failure be told anew.
    if (*failureTold)
        savesAgain = true;
    *failureTold = false;
}

void SaveNotice::OnDestroy()
{
    // A store replaced meanwhile has taken its subscribers with it.
    if (subscribed && subscribed == &platform::Settings())
        subscribed->onStatusChanged.Remove(this, &SaveNotice::OnStatusChanged);
    subscribed = nullptr;
}

} // namespace screens
