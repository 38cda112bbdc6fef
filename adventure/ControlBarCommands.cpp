#include "adventure/ControlBarCommands.h"

#include "adventure/PlayerController.h"
#include "foundation/Game.h"
#include "foundation/Localizator.h"
#include "interfaces/HUD.h"

namespace adventure {

using screens::ControlBar;
using SoundClip = foundation::SoundManager::SoundClip;

namespace {

std::string Text(std::string_view tag)
{
    return foundation::Localizator::GetTextByTag(tag);
}

} // namespace

void ControlBarCommands::Bind(ControlBar* bar)
{
    if (!bar || subscribedBar)
        return;
    bar->Init();
    bar->onHeroButtonClicked.Add(this, [this](ControlBar*) { OnHeroButtonClicked(); });
    bar->onArtifactMapButtonClicked.Add(this, [this](ControlBar*) { OnArtifactMapButtonClicked(); });
    bar->onDigButtonClicked.Add(this, [this](ControlBar*) { OnDigButtonClicked(); });
    bar->onMenuButtonClicked.Add(this, [this](ControlBar*) { OnMenuButtonClicked(); });
    bar->onWorldMapButtonClicked.Add(this, [this](ControlBar*) { OnWorldMapButtonClicked(); });
    bar->onDateButtonClicked.Add(this, [this](ControlBar*) { OnDateButtonClicked(); });
    bar->onSettingsButtonClicked.Add(this, [this](ControlBar*) { OnSettingsButtonClicked(); });
    bar->onFindButtonClicked.Add(this, [this](ControlBar*) { OnFindButtonClicked(); });
    // The handlers are bound to this component and go with it.
    subscribedBar = bar;
}

void ControlBarCommands::SelectButton(int32_t id)
{
    if (PlayerController* controller = player.get())
        controller->SelectButton(id);
}

void ControlBarCommands::OnHeroButtonClicked()
{
    PlayerController* controller = player.get();
    if (!controller)
        return;
    controller->LeaveInfo();
    SelectButton(ControlBar::HERO_BUTTON);
    controller->ShowHeroScreen();
}

void ControlBarCommands::OnFindButtonClicked()
{
    PlayerController* controller = player.get();
    if (worldmap::DynamicCamera* camera = controller ? controller->dynamicCamera.get() : nullptr)
        if (Hero* spawned = controller->hero())
            camera->MoveTo(spawned->position(), true);
}

void ControlBarCommands::OnArtifactMapButtonClicked()
{
    PlayerController* controller = player.get();
    if (!controller)
        return;
    controller->LeaveInfo();
    SelectButton(ControlBar::MAP_BUTTON);
    screens::HUD* screen = controller->hud.get();
    if (screens::ArtifactMapScreen* shown = screen ? screen->artifactMapScreen.get() : nullptr)
        shown->Show();
}

void ControlBarCommands::OnWorldMapButtonClicked()
{
    PlayerController* controller = player.get();
    if (!controller)
        return;
    controller->LeaveInfo();
    SelectButton(ControlBar::WORLD_MAP_BUTTON);
    screens::HUD* screen = controller->hud.get();
    if (screens::WorldMapScreen* shown = screen ? screen->worldMapScreen.get() : nullptr)
        shown->Show();
}

void ControlBarCommands::OnSettingsButtonClicked()
{
    PlayerController* controller = player.get();
    if (!controller)
        return;
    controller->LeaveInfo();
    SelectButton(ControlBar::SETTINGS_BUTTON);
    screens::HUD* screen = controller->hud.get();
    screens::SettingsScreen* shown = screen ? screen->settingsScreen.get() : nullptr;
    if (!shown)
        return;
    shown->Show(
        foundation::GameplaySetting::sound(), foundation::GameplaySetting::speed(),
        [](int32_t value) {
            if (value <= 0) {
                foundation::Game::SetSound(false);
                return;
            }
            foundation::Game::SetSound(true);
            if (foundation::SoundManager* sound = foundation::SoundManager::Find())
                sound->SetEnableMusic(value == 2);
            else
                foundation::SoundManager::SetEnableMusicValue(value == 2);
        },
        [this](int32_t value) {
            PlayerController* current = player.get();
            Scenario* owner = current ? current->scenario.get() : nullptr;
            if (foundation::GameplaySetting* setting = owner ? owner->gameplaySetting.get() : nullptr)
                setting->SetSpeed(value);
        });
}

void ControlBarCommands::OnMenuButtonClicked()
{
    PlayerController* controller = player.get();
    if (!controller)
        return;
    controller->LeaveInfo();
    SelectButton(ControlBar::MENU_BUTTON);
    screens::ConfirmDialog* question = controller->menuQuestion();
    if (!question)
        return;
    question->Show(Text("Quit"), Text(PlayerController::QUIT_DIALOG), [this](screens::ConfirmDialog* dialog) {
        dialog->Disappear();
        PlayerController* current = player.get();
        if (!current)
            return;
        current->SetHudDisable(true);
        if (Scenario* owner = current->scenario.get())
            owner->Quit();
    });
}

void ControlBarCommands::OnDateButtonClicked()
{
    PlayerController* controller = player.get();
    if (!controller)
        return;
    controller->LeaveInfo();
    SelectButton(ControlBar::DATE_BUTTON);
    screens::ConfirmDialog* question = controller->menuQuestion();
    if (!question)
        return;
    // Closed first: the week's own messages must not be hidden by the HUD coming back.
    question->Show(Text("Skip"), Text(PlayerController::SKIP_DIALOG), [this](screens::ConfirmDialog* dialog) {
        dialog->Close();
        PlayerController* current = player.get();
        if (worldmap::WorldTimeEngine* time = current ? current->clock() : nullptr)
            time->NextWeek();
    });
}

void ControlBarCommands::OnDigButtonClicked()
{
    PlayerController* controller = player.get();
    if (!controller)
        return;
    controller->LeaveInfo();
    Hero* digger = controller->hero();
    worldmap::WorldMap* world = controller->map();
    if (!digger || !world)
        return;
    const platform::Vector3 point = digger->isMoving() ? digger->destination() : digger->position();
    if (!world->CheckDiggingPossibility(point)) {
        if (!controller->hudShown())
            controller->ShowHud();
        controller->ShortMessage(PlayerController::CANNOT_DIGGING_DIALOG);
        controller->PlaySound(SoundClip::Notification);
        return;
    }
    if (world->CheckDiggingPoint(point)) {
        controller->ShortMessage(PlayerController::ALREADY_DUG_HERE);
        controller->PlaySound(SoundClip::Notification);
        return;
    }
    SelectButton(ControlBar::DIG_BUTTON);
    screens::ConfirmDialog* question = controller->menuQuestion();
    if (!question)
        return;
    question->Show(Text("Digging"), Text(PlayerController::DIGGING_DIALOG),
                   [this, point](screens::ConfirmDialog* dialog) {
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
    if (!world || !owner || !record)
        return;
    world->Digging(point);
    screens::HUD* screen = controller->hud.get();
    if (owner->CheckArifactLocation(point)) {
        record->artifact = true;
        owner->InitFinalPhase();
        controller->PlaySound(SoundClip::Congrats);
        if (screens::RewardScreen* shown = screen ? screen->rewardScreen.get() : nullptr)
            shown->Show({screens::Reward::Type::HiddenAtrifact, 0}, controller->dataProvider.get(),
                        [this](screens::RewardScreen* s, const screens::Reward& r) {
                            if (PlayerController* current = player.get())
                                current->OnHiddenArtifactFound(s, r);
                        });
        return;
    }
    if (world->CheckHiddenTreasurePoint(point)) {
        RewardController* rewards = owner->rewardController.get();
        const Reward reward = rewards ? rewards->GetRandomGoldTreasure() : Reward{};
        // Credited at once; the week passes the frame after the screen has closed and the HUD is back, so that a
        // message the week change shows is not covered unseen.
        controller->Credit(reward);
        if (screens::TreasureScreen* shown = screen ? screen->treasureScreen.get() : nullptr) {
            shown->Show(screens::TreasureScreen::CHEST, {static_cast<screens::Reward::Type>(reward.type), reward.value},
                        controller->dataProvider.get(), [this](screens::TreasureScreen*, const screens::Reward&) {
                            Invoke(
                                [this] {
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
    if (worldmap::WorldTimeEngine* time = controller->clock())
        time->SkipWeek();
}

} // namespace adventure
