#pragma once

// The world-scene component through which the player plays a scenario: it spawns the hero, turns touches into hero
// actions, and counts a world turn for every hero step.

#include "adventure/HeroController.h"
#include "adventure/Scenario.h"
#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class PlayerController : public foundation::AObject
{
    PLATFORM_COMPONENT(PlayerController)
public:
    platform::Ref<gamedata::PlayerDataProvider> dataProvider;
    platform::Ref<worldmap::DynamicCamera> dynamicCamera;
    platform::Ref<HeroController> heroController;
    platform::Ref<Scenario> scenario;

    // None before the scenario is bound.
    gamedata::ScenarioData::Player* playerData() const;
    worldmap::WorldMap* map() const;
    Hero* hero() const;

    // One world turn, unless the clock runs in real time.
    void NextTurn();
    // The hero arrived at the element.
    void Interact(gamedata::InteractiveElement* element);
};

} // namespace adventure
