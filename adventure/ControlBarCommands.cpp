/*
 * Carries out what the player asks for through the control bar: screens to open, questions to
 * confirm, and digging. Bind connects the bar's events to the handlers, most of which start with
 * Press or Leave to close the open info and get the player controller. Questions and screens
 * answer later through callbacks, so these fetch the player again and do nothing if it has gone.
 * Digging runs in two stages: AskToDig picks and checks the point, and Dig acts on it once the
 * player has agreed.
 */
#include "adventure/ControlBarCommands.h"

#include "adventure/PlayerController.h"
#include "foundation/Game.h"
#include "interfaces/HUD.h"

namespace adventure {

using interfaces::ControlBar;
using SoundClip = foundation::SoundManager::SoundClip;

void ControlBarCommands::Bind(ControlBar* bar)
{
    // Binds once: a second call, even with another bar, is ignored while the first is still there,
    // so no click is handled twice.
    if (!bar || subscribedBar)
        return;
    bar->Init();
    bar->onHeroButtonClicked.Add(this, [this](ControlBar*) { ShowHeroSheet(); });
    bar->onArtifactMapButtonClicked.Add(this, [this](ControlBar*) { ShowArtifactMap(); });
    bar->onDigButtonClicked.Add(this, [this](ControlBar*) { AskToDig(); });
    bar->onMenuButtonClicked.Add(this, [this](ControlBar*) { AskToQuit(); });
    bar->onWorldMapButtonClicked.Add(this, [this](ControlBar*) { ShowWorldMap(); });
    bar->onDateButtonClicked.Add(this, [this](ControlBar*) { AskToSkipWeek(); });
    bar->onSettingsButtonClicked.Add(this, [this](ControlBar*) { ShowSettings(); });
    bar->onFindButtonClicked.Add(this, [this](ControlBar*) { FindHero(); });
    // The handlers are bound to this component and go with it.
    subscribedBar = bar;
}

PlayerController* ControlBarCommands::Leave()
{
    PlayerController* controller = player.get();
    if (controller)
        controller->LeaveInfo();
    return controller;
}

PlayerController* ControlBarCommands::Press(int32_t button)
{
    // The info is left before the button is selected, and without a player neither happens, so
    // callers only need to test the result for null.
    PlayerController* controller = Leave();
    if (controller)
        controller->SelectButton(button);
    return controller;
}

void ControlBarCommands::ShowHeroSheet()
{
    PlayerController* controller = Press(ControlBar::HERO_BUTTON);
    if (!controller)
        return;
    controller->ShowHeroScreen();
}

void ControlBarCommands::FindHero()
{
    // Uses neither Press nor Leave: looking for the hero moves the camera but leaves the open info
    // and the selected button alone.
    PlayerController* controller = player.get();
    if (worldmap::DynamicCamera* camera = controller ? controller->dynamicCamera.get() : nullptr)
        if (Hero* spawned = controller->hero())
            camera->MoveTo(spawned->position(), true);
}

void ControlBarCommands::ShowArtifactMap()
{
    PlayerController* controller = Press(ControlBar::MAP_BUTTON);
    if (!controller)
        return;
    interfaces::HUD* screen = controller->hud.get();
    if (interfaces::ArtifactMapScreen* shown = screen ? screen->artifactMapScreen.get() : nullptr)
        shown->Show();
}

void ControlBarCommands::ShowWorldMap()
{
    PlayerController* controller = Press(ControlBar::WORLD_MAP_BUTTON);
    if (!controller)
        return;
    interfaces::HUD* screen = controller->hud.get();
    if (interfaces::WorldMapScreen* shown = screen ? screen->worldMapScreen.get() : nullptr)
        shown->Show();
}

void ControlBarCommands::ShowSettings()
{
    PlayerController* controller = Press(ControlBar::SETTINGS_BUTTON);
    if (!controller)
        return;
    interfaces::HUD* screen = controller->hud.get();
    interfaces::SettingsScreen* shown = screen ? screen->settingsScreen.get() : nullptr;
    if (!shown)
        return;
    shown->Show(
        foundation::GameplaySetting::sound(), foundation::GameplaySetting::speed(),
        [](int32_t value) {
            // The value has three steps: 0 or less turns all sound off, 1 gives sound without
            // music, and 2 gives both. The off case returns early and so leaves the music choice
            // untouched.
            if (value <= 0) {
                foundation::Game::SetSound(false);
                return;
            }
            foundation::Game::SetSound(true);
            // With no sound manager alive the music choice is still stored through the static
            // setter.
            if (foundation::SoundManager* sound = foundation::SoundManager::Find())
                sound->SetEnableMusic(value == 2);
            else
                foundation::SoundManager::SetEnableMusicValue(value == 2);
        },
        [this](int32_t value) {
            // Runs when the setting is changed, not when the screen is opened, so the player and
            // scenario are looked up anew.
            PlayerController* current = player.get();
            Scenario* owner = current ? current->scenario.get() : nullptr;
            if (foundation::GameplaySetting* setting = owner ? owner->gameplaySetting.get() : nullptr)
                setting->SetSpeed(value);
        });
}

void ControlBarCommands::AskToQuit()
{
    PlayerController* controller = Press(ControlBar::MENU_BUTTON);
    if (!controller)
        return;
    interfaces::ConfirmDialog* question = controller->menuQuestion();
    if (!question)
        return;
    question->Show(PlayerController::Text("Quit"), PlayerController::Text(PlayerController::QUIT_DIALOG),
                   [this](interfaces::ConfirmDialog* dialog) {
                       dialog->Disappear();
                       PlayerController* current = player.get();
                       if (!current)
                           return;
                       // The HUD is disabled before the scenario is told to quit, so that it takes
                       // no more input on the way out.
                       current->SetHudDisable(true);
                       if (Scenario* owner = current->scenario.get())
                           owner->Quit();
                   });
}

void ControlBarCommands::AskToSkipWeek()
{
    PlayerController* controller = Press(ControlBar::DATE_BUTTON);
    if (!controller)
        return;
    interfaces::ConfirmDialog* question = controller->menuQuestion();
    if (!question)
        return;
    // Closed first: the week's own messages must not be hidden by the HUD coming back.
    question->Show(PlayerController::Text("Skip"), PlayerController::Text(PlayerController::SKIP_DIALOG),
                   [this](interfaces::ConfirmDialog* dialog) {
                       dialog->Close();
                       PlayerController* current = player.get();
                       if (worldmap::WorldTimeEngine* time = current ? current->clock() : nullptr)
                           time->NextWeek();
                   });
}

void ControlBarCommands::AskToDig()
{
    // Leave and not Press, because the dig button is selected only after the point has passed both
    // checks; a refused dig does not select it.
    PlayerController* controller = Leave();
    if (!controller)
        return;
    Hero* digger = controller->hero();
    worldmap::WorldMap* world = controller->map();
    if (!digger || !world)
        return;
    // A walking hero digs where the walk ends, not where he is at the moment of the click. The
    // point is captured by value in the answer below, so the place that was checked is the place
    // that is dug, even if the hero moves meanwhile.
    const platform::Vector3 point = digger->isMoving() ? digger->destination() : digger->position();
    if (!world->CheckDiggingPossibility(point)) {
        if (!controller->hudShown())
            controller->ShowHud();
        controller->ShortMessage(PlayerController::CANNOT_DIGGING_DIALOG);
        controller->PlaySound(SoundClip::Notification);
        return;
    }
    // Asked after the general check, so ground that cannot be dug gets that message and only
    // diggable ground can be reported as already dug.
    if (world->CheckDiggingPoint(point)) {
        controller->ShortMessage(PlayerController::ALREADY_DUG_HERE);
        controller->PlaySound(SoundClip::Notification);
        return;
    }
    controller->SelectButton(ControlBar::DIG_BUTTON);
    interfaces::ConfirmDialog* question = controller->menuQuestion();
    if (!question)
        return;
    question->Show(PlayerController::Text("Digging"), PlayerController::Text(PlayerController::DIGGING_DIALOG),
                   [this, point](interfaces::ConfirmDialog* dialog) {
                       dialog->Close();
                       Dig(point);
                   });
}

void ControlBarCommands::Dig(platform::Vector3 point)
{
    PlayerController* controller = player.get();
    worldmap::WorldMap* world = controller ? controller->map() : nullptr;
    Scenario* owner = controller ? controller->scenario.get() : nullptr;
    gamedata::ScenarioData::Player* record = controller ? controller->playerData() : nullptr;
    // Everything needed is tested before the map is touched, so a dig that cannot be completed
    // leaves no hole and costs no time.
    if (!world || !owner || !record)
        return;
    // The point is marked as dug whatever is found, which is what makes AskToDig refuse it next
    // time.
    world->Digging(point);
    interfaces::HUD* screen = controller->hud.get();
    // The artifact is looked for first and returns, so a point that also hid a treasure would
    // yield only the artifact. On this path no week is skipped here.
    if (owner->CheckArifactLocation(point)) {
        // The find is recorded and the final phase started before the screen is shown, so neither
        // depends on the reward screen being there or being closed.
        record->artifact = true;
        owner->InitFinalPhase();
        controller->PlaySound(SoundClip::Congrats);
        if (interfaces::RewardScreen* shown = screen ? screen->rewardScreen.get() : nullptr)
            shown->Show({interfaces::Reward::Type::HiddenAtrifact, 0}, controller->dataProvider.get(),
                        [this](interfaces::RewardScreen* s, const interfaces::Reward& r) {
                            if (PlayerController* current = player.get())
                                current->OnHiddenArtifactFound(s, r);
                        });
        return;
    }
    if (world->CheckHiddenTreasurePoint(point)) {
        // Without a reward controller the reward is a default one, and the rest of the path runs
        // the same.
        RewardController* rewards = owner->rewardController.get();
        const Reward reward = rewards ? rewards->GetRandomGoldTreasure() : Reward{};
        // Credited at once; the week passes the frame after the screen has closed and the HUD is back, so that a
        // message the week change shows is not covered unseen.
        controller->Credit(reward);
        // The week is skipped in the closing callback, so this branch must return or the time
        // would pass twice. Without a treasure screen the code falls through to the skip at the
        // end.
        if (interfaces::TreasureScreen* shown = screen ? screen->treasureScreen.get() : nullptr) {
            shown->Show(interfaces::TreasureScreen::CHEST,
                        {static_cast<interfaces::Reward::Type>(reward.type), reward.value},
                        controller->dataProvider.get(), [this](interfaces::TreasureScreen*, const interfaces::Reward&) {
                            Invoke(
                                [this] {
                                    // Fetched again because this runs two steps later, after the
                                    // screen has closed and the delayed call has come due.
                                    PlayerController* current = player.get();
                                    if (worldmap::WorldTimeEngine* time = current ? current->clock() : nullptr)
                                        time->SkipWeek();
                                },
                                0.0f);
                        });
            return;
        }
    } else {
        controller->ShortMessage(PlayerController::FOUND_NOTHING_HERE);
    }
    // Reached when nothing was found, or when a treasure had no screen to show it: the week then
    // passes at once.
    if (worldmap::WorldTimeEngine* time = controller->clock())
        time->SkipWeek();
}

} // namespace adventure
