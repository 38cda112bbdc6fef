#include "adventure/PlayerController.h"

#include "gamedata/ScenarioResources.h"
#include "platform/Log.h"

namespace adventure {

gamedata::ScenarioData::Player* PlayerController::playerData() const
{
    Scenario* owner = scenario.get();
    gamedata::ScenarioResources* holder = owner ? owner->resources.get() : nullptr;
    return holder ? &holder->scenarioData.player : nullptr;
}

worldmap::WorldMap* PlayerController::map() const
{
    Scenario* owner = scenario.get();
    return owner ? owner->worldMap() : nullptr;
}

Hero* PlayerController::hero() const
{
    HeroController* heroes = heroController.get();
    return heroes ? heroes->hero() : nullptr;
}

void PlayerController::NextTurn()
{
    Scenario* owner = scenario.get();
    worldmap::WorldTimeEngine* clock = owner ? owner->clock() : nullptr;
    if (clock && !clock->realTimeMode)
        clock->NextTurn();
}

void PlayerController::Interact(gamedata::InteractiveElement* element)
{
    if (!element)
        return;
    platform::Log("Interact -> " + element->node()->name());
}

} // namespace adventure
