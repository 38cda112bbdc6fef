#pragma once

// The villains' side of the world: creep, tumours and fallen knights.

#include "foundation/AObject.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Component.h"

namespace adventure {

class Scenario;

class VillainsController : public foundation::AObject
{
    PLATFORM_COMPONENT(VillainsController)
public:
    // Binds the controller to the scenario; its behaviour comes with the living world.
    void Init(Scenario* scenario) { bound = true; }
    bool initiated() const { return bound; }
    // The building was taken back from the villains.
    void ReleaseElement(gamedata::Structure* element) {}

private:
    bool bound = false;
};

} // namespace adventure
