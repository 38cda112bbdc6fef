#include "adventure/Scenario.h"

#include "platform/Engine.h"

namespace adventure {

Scenario* Scenario::Find()
{
    if (!*scenarioReference)
        *scenarioReference = platform::FindFirst<Scenario>();
    return scenarioReference->get();
}

} // namespace adventure
