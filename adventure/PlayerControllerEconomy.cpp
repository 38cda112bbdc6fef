// The player controller's entry points to its accounts (PlayerAccounts.cpp), the bars they show and the failing final
// act the days limit starts.

#include <algorithm>
#include <utility>

#include "adventure/PlayerAccounts.h"
#include "adventure/PlayerController.h"

namespace adventure {

// The PlayerAccounts made here is a temporary that is gone when the call returns, so its own
// members cannot carry anything from one call to the next; what must last has to be kept
// elsewhere. The other PlayerAccounts calls below work the same way.
void PlayerController::Income(int32_t value)
{
    PlayerAccounts(*this).Income(value);
}

bool PlayerController::Payment(int32_t value)
{
    return PlayerAccounts(*this).Payment(value);
}

bool PlayerController::Payment(int32_t value, int32_t& debts)
{
    return PlayerAccounts(*this).Payment(value, debts);
}

void PlayerController::DismissPlayerUnits(int32_t debts)
{
    PlayerAccounts(*this).DismissPlayerUnits(debts);
}

void PlayerController::OnScenarioNextWeek(gamedata::WorldClock*)
{
    PlayerAccounts(*this).NextWeek();
}

void PlayerController::OnScenarioNextDay(worldmap::WorldTimeEngine* engine)
{
    PlayerAccounts(*this).NextDay(engine);
}

bool PlayerController::CheckForNewRank(std::function<void()> callback)
{
    return PlayerAccounts(*this).CheckForNewRank(std::move(callback));
}

void PlayerController::OnPromitionCompleted(interfaces::PromotionScreen* screen, int32_t skillId)
{
    PlayerAccounts(*this).PromotionCompleted(screen, skillId);
}

void PlayerController::LevelUp()
{
    PlayerAccounts(*this).LevelUp();
}

// Each bar is refreshed on its own: a missing player, clock or scenario skips only the bar that
// needs it, and without a control bar nothing is done.
void PlayerController::RefreshBars()
{
    interfaces::HUD* screen = hud.get();
    interfaces::ControlBar* bar = screen ? screen->controlBar.get() : nullptr;
    if (!bar)
        return;
    if (ui::UIResourcesBar* resources = bar->resourcesBar.get())
        if (gamedata::ScenarioData::Player* player = playerData())
            resources->SetValue(player->money);
    // Past the limit the difference goes negative, so it is held at 0: with a limit of 30 and 28
    // days gone the bar gets 2, with 33 gone it gets 0 and not -3.
    if (ui::UITimeBar* time = bar->timeBar.get())
        if (worldmap::WorldTimeEngine* world = clock())
            if (Scenario* owner = scenario.get())
                time->SetValues(world->dayOfWeek(), std::max(0, owner->daysLimit() - world->days()));
}

void PlayerController::InitFailedFinal()
{
    if (Scenario* owner = scenario.get())
        owner->InitFailedLine();
}

} // namespace adventure
