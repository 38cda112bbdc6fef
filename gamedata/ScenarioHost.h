#pragma once

// What the rules and the world map need of the world scene's scenario object and its clock. Adventure play's scenario
// object derives from ScenarioHost and fills its references; the world map's clock derives from WorldClock and raises
// onNextWeek once per week, after that turn's day events.

#include "foundation/AObject.h"
#include "grid/Map.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace gamedata {

class ScenarioResources;

class WorldClock : public foundation::AObject
{
public:
    // Handlers run in subscription order and receive the clock.
    platform::Event<WorldClock*> onNextWeek;
};

class ScenarioHost : public foundation::AObject
{
public:
    platform::Ref<ScenarioResources> resources;
    platform::Ref<WorldClock> timeEngine;
    // The scene's world map.
    platform::Ref<grid::Map> map;
};

} // namespace gamedata
