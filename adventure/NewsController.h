#pragma once

// The week's news on the report.

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Component.h"

namespace adventure {

class Scenario;

class NewsController : public foundation::AObject
{
    PLATFORM_COMPONENT(NewsController)
public:
    // Binds the controller to the scenario; its behaviour comes with the living world.
    void Init(Scenario* scenario) { bound = true; }
    bool initiated() const { return bound; }

private:
    bool bound = false;
};

} // namespace adventure
