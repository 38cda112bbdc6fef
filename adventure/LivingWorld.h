#pragma once

// Ties the living world's services together for a start of the world scene: the holder of the records keeps the
// persons catalogue (the battle scene reads it there too), the villains draw their knights' persons and resources
// from it, the villages describe their quests through the quest service, the towns tell the news service's news, and
// the capital's defenders come from the kingdom king's template.

namespace gamedata {
class ScenarioResources;
}

namespace adventure {

class PersonsManager;
class Scenario;

class LivingWorld
{
public:
    // The holder's persons catalogue; the first call adds it to the holder (which outlives the scene) and reads the
    // authored asset. A broken asset is logged and leaves an empty catalogue.
    static PersonsManager* AttachPersons(gamedata::ScenarioResources& resources);

    // What generation needs: the persons catalogue and the quest catalogue. Safe to call again.
    static void Prepare(Scenario& scenario);

    // Prepare, the villains' hooks, and the sources of the spawned towns, villages and the capital. Once the static
    // elements are spawned and before the villains start.
    static void Wire(Scenario& scenario);
};

} // namespace adventure
