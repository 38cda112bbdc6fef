// The player controller's accounts on the world clock: weekly scrolls, income and upkeep, debts paid in creatures,
// the days limit, and promotions. The rules are the economy model's; this side reads the records and the screens.

#include "adventure/PlayerController.h"
#include "adventure/PlayerEconomy.h"
#include "foundation/Saturating.h"
#include "gamedata/PlayerProgressSystem.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Random.h"

namespace adventure {

using SoundClip = foundation::SoundManager::SoundClip;

void PlayerController::RefreshBars()
{
    screens::HUD* screen = hud.get();
    screens::ControlBar* bar = screen ? screen->controlBar.get() : nullptr;
    if (!bar)
        return;
    if (ui::UIResourcesBar* resources = bar->resourcesBar.get())
        if (gamedata::ScenarioData::Player* player = playerData())
            resources->SetValue(player->money);
    if (ui::UITimeBar* time = bar->timeBar.get())
        if (worldmap::WorldTimeEngine* world = clock())
            if (Scenario* owner = scenario.get())
                time->SetValues(world->dayOfWeek(), std::max(0, owner->daysLimit() - world->days()));
}

void PlayerController::Income(int32_t value)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player)
        return;
    player->Income(value);
    RefreshBars();
}

bool PlayerController::Payment(int32_t value)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player || !player->Payment(value))
        return false;
    PlaySound(SoundClip::Payment);
    RefreshBars();
    return true;
}

bool PlayerController::Payment(int32_t value, int32_t& debts)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player) {
        debts = value;
        return false;
    }
    const bool paid = player->Payment(value, debts);
    RefreshBars();
    return paid;
}

void PlayerController::DismissPlayerUnits(int32_t debts)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player)
        return;
    const auto n = static_cast<int32_t>(player->squads.size());
    // Drawn even when nothing is due, so that the random sequence does not depend on the debt.
    const int32_t start = platform::Random::Range(0, n);
    if (n < 1 || debts < 1)
        return;
    gamedata::ScenarioResources* holder = records();
    gamedata::ArmySystem* army = holder ? holder->armySystem.get() : nullptr;
    std::vector<int32_t> fees(player->squads.size(), 0);
    for (size_t slot = 0; slot < fees.size(); ++slot)
        if (const gamedata::Creature* creature = army ? army->GetCreatureByKind(player->squads[slot].kind) : nullptr)
            fees[slot] = creature->fee();
    player->squads = PlayerEconomy::PayInCreatures(std::move(player->squads), fees, debts, start);
}

void PlayerController::OnScenarioNextWeek(gamedata::WorldClock*)
{
    Scenario* owner = scenario.get();
    gamedata::ScenarioData::Player* player = playerData();
    gamedata::PlayerDataProvider* provider = dataProvider.get();
    if (!owner || !player || !provider || owner->phase() != gamedata::ScenarioData::Phase::Default)
        return;
    if (const int32_t count = PlayerEconomy::KnowledgeScrolls(player->GetSkillLevel(KNOWLEDGE_SKILL)); count > 0) {
        gamedata::ScenarioResources* holder = records();
        if (gamedata::ItemsManager* items = holder ? holder->itemsManager.get() : nullptr)
            for (const auto& scroll : items->GetRandomScrolls(count))
                if (scroll)
                    player->AddScroll(scroll->id);
    }
    const PlayerEconomy::Week week{provider->GetPlayerIncome(), provider->GetPlayerArmyExpenses()};
    if (week.owes()) {
        int32_t debts = 0;
        if (!Payment(week.due(), debts)) {
            if (HeroController* heroes = heroController.get())
                heroes->InterruptAction();
            DismissPlayerUnits(debts);
            screens::HUD* screen = hud.get();
            if (screens::MessageDialog* message = screen ? screen->messageDialog.get() : nullptr)
                message->Show(Text(NO_MONEY_DIALOG), nullptr);
        }
    } else {
        Income(week.balance());
    }
    PlaySound(SoundClip::Report);
    screens::HUD* screen = hud.get();
    if (ui::UIReportDialog* report = screen ? screen->reportView.get() : nullptr)
        if (worldmap::WorldTimeEngine* world = clock())
            report->Show(world->weeks(), week.income, week.expenses);
}

void PlayerController::OnScenarioNextDay(worldmap::WorldTimeEngine* engine)
{
    Scenario* owner = scenario.get();
    if (!owner || !engine)
        return;
    const int32_t left = PlayerEconomy::DaysLeft(owner->daysLimit(), engine->days());
    screens::HUD* screen = hud.get();
    if (screens::ControlBar* bar = screen ? screen->controlBar.get() : nullptr)
        if (ui::UITimeBar* time = bar->timeBar.get())
            time->SetValues(engine->dayOfWeek(), std::max(0, left));
    // Once per visit: in real-time mode the days go on passing after the limit.
    if (left > 0 || timeOver)
        return;
    timeOver = true;
    SetHudDisable(true);
    if (!hudShown())
        ShowHud();
    PlaySound(SoundClip::TimeOut);
    ShortMessage(TIME_IS_OVER);
    HeroController* heroes = heroController.get();
    if (heroes && listensToAttacks) {
        heroes->onHeroAttacked.Remove(this, &PlayerController::OnHeroAttacked);
        listensToAttacks = false;
    }
    if (heroes)
        heroes->InterruptAction();
    OnFindButtonClicked();
    owner->InitFinalPhase();
    Invoke("InitFailedFinal", FINAL_DELAY);
}

void PlayerController::InitFailedFinal()
{
    if (Scenario* owner = scenario.get())
        owner->InitFailedLine();
}

bool PlayerController::CheckForNewRank(std::function<void()> callback)
{
    gamedata::PlayerDataProvider* provider = dataProvider.get();
    if (!provider || !provider->CheckPlayerNewLevel())
        return false;
    screens::HUD* screen = hud.get();
    screens::PromotionScreen* promotion = screen ? screen->promotionScreen.get() : nullptr;
    if (!promotion)
        return false;
    PlaySound(SoundClip::Congrats);
    promotionCallback = std::move(callback);
    promotion->Show(Text(PlayerEconomy::TitleTag(provider->GetPlayerNewTitle())), provider->GetPlayerNewSkills(),
                    [this](screens::PromotionScreen* shown, int32_t skillId) { OnPromitionCompleted(shown, skillId); });
    return true;
}

void PlayerController::OnPromitionCompleted(screens::PromotionScreen* screen, int32_t skillId)
{
    gamedata::ScenarioData::Player* player = playerData();
    if (!player)
        return;
    // An empty offer completes the promotion without a skill.
    if (skillId >= 0)
        player->AddSkill(skillId);
    player->level = foundation::SaturatingIncrement(player->level);
    onHeroNewRank.Raise(this, player->level);
    std::function<void()> then = std::move(static_cast<std::function<void()>&>(promotionCallback));
    promotionCallback = std::function<void()>();
    if (CheckForNewRank(then))
        return;
    if (screen)
        screen->Close();
    if (then)
        then();
}

void PlayerController::LevelUp()
{
    gamedata::ScenarioData::Player* player = playerData();
    gamedata::PlayerDataProvider* provider = dataProvider.get();
    if (!player || !provider)
        return;
    player->AddExp(PlayerEconomy::ExperienceToNextLevel(provider->GetPlayerNextLevelExp(), player->exp));
    CheckForNewRank(nullptr);
}

} // namespace adventure
