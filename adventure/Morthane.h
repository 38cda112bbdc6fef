#pragma once

// The final villain on the world map; its behaviour comes with the final act.

#include "gamedata/InteractiveElement.h"
#include "platform/Component.h"

namespace adventure {

class Scenario;

class Morthane : public gamedata::Unit
{
    PLATFORM_COMPONENT(Morthane)
};

} // namespace adventure
