// The hero's accounts on the world clock: weekly scrolls, income and upkeep, debts paid in creatures, the days limit,
// and promotions. The rules are the economy model's; this side reads the records and the screens.

#include "adventure/PlayerAccounts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "adventure/PlayerController.h"
#include "adventure/PlayerEconomy.h"
#include "foundation/Saturating.h"
#include "gamedata/PlayerProgressSystem.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Random.h"

namespace adventure {

using SoundClip = foundation::SoundManager::SoundClip;

// Does nothing without a player record. The bars are refreshed after the money changes, so that
// they show the new sum.
void PlayerAccounts::Income(int32_t value)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    if (!player)
        return;
    player->Income(value);
    controller.RefreshBars();
}

bool PlayerAccounts::Payment(int32_t value)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    // The test and the deduction are one call, so the sound and the refreshed bars follow only a
    // payment that went through.
    if (!player || !player->Payment(value))
        return false;
    controller.PlaySound(SoundClip::Payment);
    controller.RefreshBars();
    return true;
}

bool PlayerAccounts::Payment(int32_t value, int32_t& debts)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    if (!player) {
        // Without a player nothing is paid, so the whole value is reported as owed rather than
        // leaving the caller's variable as it was.
        debts = value;
        return false;
    }
    const bool paid = player->Payment(value, debts);
    // Refreshed even when the result is false, because part of the sum may have been taken.
    controller.RefreshBars();
    return paid;
}

void PlayerAccounts::DismissPlayerUnits(int32_t debts)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    if (!player)
        return;
    const auto n = static_cast<int32_t>(player->squads.size());
    // Drawn even when nothing is due, so that the random sequence does not depend on the debt.
    const int32_t start = platform::Random::Range(0, n);
    if (n < 1 || debts < 1)
        return;
    gamedata::ScenarioResources* holder = controller.records();
    gamedata::ArmySystem* army = holder ? holder->armySystem.get() : nullptr;
    // One fee for each squad, in slot order. A slot whose creature cannot be found keeps a fee of
    // 0.
    std::vector<int32_t> fees(player->squads.size(), 0);
    for (size_t slot = 0; slot < fees.size(); ++slot)
        if (const gamedata::Creature* creature = army ? army->GetCreatureByKind(player->squads[slot].kind) : nullptr)
            fees[slot] = creature->fee();
    // The squads are moved out and replaced by what the rules leave of them. The fees are worked
    // out beforehand because they are read from those same squads.
    player->squads = PlayerEconomy::PayInCreatures(std::move(player->squads), fees, debts, start);
}

// Runs only in the default phase, so no week is settled once the scenario has moved to another
// one. The order is scrolls, then money, then the report.
void PlayerAccounts::NextWeek()
{
    Scenario* owner = controller.scenario.get();
    gamedata::ScenarioData::Player* player = controller.playerData();
    gamedata::PlayerDataProvider* provider = controller.dataProvider.get();
    if (!owner || !player || !provider || owner->phase() != gamedata::ScenarioData::Phase::Default)
        return;
    if (const int32_t count = PlayerEconomy::KnowledgeScrolls(player->GetSkillLevel(PlayerController::KNOWLEDGE_SKILL));
        count > 0) {
        gamedata::ScenarioResources* holder = controller.records();
        if (gamedata::ItemsManager* items = holder ? holder->itemsManager.get() : nullptr)
            for (const auto& scroll : items->GetRandomScrolls(count))
                if (scroll)
                    player->AddScroll(scroll->id);
    }
    // Taken before any money moves or creature leaves, so the report at the end shows the sums
    // that were settled, not those of the reduced army.
    const PlayerEconomy::Week week{provider->GetPlayerIncome(), provider->GetPlayerArmyExpenses()};
    if (week.owes()) {
        int32_t debts = 0;
        if (!Payment(week.due(), debts)) {
            // The hero's current action is stopped before the army shrinks under it.
            if (HeroController* heroes = controller.heroController.get())
                heroes->InterruptAction();
            DismissPlayerUnits(debts);
            interfaces::HUD* screen = controller.hud.get();
            if (interfaces::MessageDialog* message = screen ? screen->messageDialog.get() : nullptr)
                message->Show(PlayerController::Text(PlayerController::NO_MONEY_DIALOG), nullptr);
        }
    } else {
        Income(week.balance());
    }
    controller.PlaySound(SoundClip::Report);
    interfaces::HUD* screen = controller.hud.get();
    if (ui::UIReportDialog* report = screen ? screen->reportView.get() : nullptr)
        if (worldmap::WorldTimeEngine* world = controller.clock())
            report->Show(world->weeks(), week.income, week.expenses);
}

void PlayerAccounts::NextDay(worldmap::WorldTimeEngine* engine)
{
    Scenario* owner = controller.scenario.get();
    if (!owner || !engine)
        return;
    // May be negative once the limit has passed. The time bar shows 0 then, while the test below
    // still sees the limit as reached.
    const int32_t left = PlayerEconomy::DaysLeft(owner->daysLimit(), engine->days());
    interfaces::HUD* screen = controller.hud.get();
    if (interfaces::ControlBar* bar = screen ? screen->controlBar.get() : nullptr)
        if (ui::UITimeBar* time = bar->timeBar.get())
            time->SetValues(engine->dayOfWeek(), std::max(0, left));
    // Once per visit: in real-time mode the days go on passing after the limit.
    if (left > 0 || controller.timeOver)
        return;
    // Set before the closing steps, so that a later day finds it and returns above.
    controller.timeOver = true;
    controller.SetHudDisable(true);
    if (!controller.hudShown())
        controller.ShowHud();
    controller.PlaySound(SoundClip::TimeOut);
    controller.ShortMessage(PlayerController::TIME_IS_OVER);
    HeroController* heroes = controller.heroController.get();
    // The flag mirrors the subscription: both are dropped together, so the handler is removed only
    // while it is registered.
    if (heroes && controller.listensToAttacks) {
        heroes->onHeroAttacked.Remove(&controller, &PlayerController::OnHeroAttacked);
        controller.listensToAttacks = false;
    }
    if (heroes)
        heroes->InterruptAction();
    controller.OnFindButtonClicked();
    owner->InitFinalPhase();
    // The final is started by method name after a delay, so renaming that method means changing
    // this string too.
    controller.Invoke("InitFailedFinal", PlayerController::FINAL_DELAY);
}

// When this gives false the callback has been neither stored nor run, and the caller has to run it
// itself, as PromotionCompleted does.
bool PlayerAccounts::CheckForNewRank(std::function<void()> callback)
{
    gamedata::PlayerDataProvider* provider = controller.dataProvider.get();
    if (!provider || !provider->CheckPlayerNewLevel())
        return false;
    interfaces::HUD* screen = controller.hud.get();
    interfaces::PromotionScreen* promotion = screen ? screen->promotionScreen.get() : nullptr;
    if (!promotion)
        return false;
    controller.PlaySound(SoundClip::Congrats);
    // Kept on the controller, because this object is made for one call and is gone when the player
    // chooses a skill. The screen's lambda captures the controller for the same reason.
    controller.promotionCallback = std::move(callback);
    promotion->Show(PlayerController::Text(PlayerEconomy::TitleTag(provider->GetPlayerNewTitle())),
                    provider->GetPlayerNewSkills(),
                    [owner = &controller](interfaces::PromotionScreen* shown, int32_t skillId) {
                        owner->OnPromitionCompleted(shown, skillId);
                    });
    return true;
}

// Handles one step of a chain. With experience for two promotions at level 3, the first call
// raises the level to 4 and shows the screen again; the second raises it to 5, closes the screen
// and runs the callback.
void PlayerAccounts::PromotionCompleted(interfaces::PromotionScreen* screen, int32_t skillId)
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    if (!player)
        return;
    // An empty offer completes the promotion without a skill.
    if (skillId >= 0)
        player->AddSkill(skillId);
    // Stays at the largest 32-bit value instead of wrapping to a negative level.
    player->level = foundation::SaturatingIncrement(player->level);
    controller.onHeroNewRank.Raise(&controller, player->level);
    // Taken out and emptied before the next check, which may store it again. The explicit
    // assignment is needed because a moved-from function has no specified content.
    std::function<void()> then = std::move(static_cast<std::function<void()>&>(controller.promotionCallback));
    controller.promotionCallback = std::function<void()>();
    if (CheckForNewRank(then))
        return;
    if (screen)
        screen->Close();
    // Run after the screen has closed, so that whatever it opens is not closed along with the
    // promotion.
    if (then)
        then();
}

void PlayerAccounts::LevelUp()
{
    gamedata::ScenarioData::Player* player = controller.playerData();
    gamedata::PlayerDataProvider* provider = controller.dataProvider.get();
    if (!player || !provider)
        return;
    // Adds only what is missing up to the next level, so experience already earned counts towards
    // it.
    player->AddExp(PlayerEconomy::ExperienceToNextLevel(provider->GetPlayerNextLevelExp(), player->exp));
    CheckForNewRank(nullptr);
}

} // namespace adventure
