#pragma once

// The world scene as the game loads it, on a world generated from a small template (or the records a test put in
// the store), with the scenario's start sequence running for real. Battle, Final and Menu are empty scenes. Kill()
// throws away everything the store had not committed and starts the engine afresh on what is left, as a process
// killed and started again would.

#include <functional>
#include <string>
#include <vector>

#include "adventure/Gang.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "tests/adventure/AdventureFixture.h"

namespace adventure_testing {

// Runs its hook at its first frame, right after the scenario's own start and before any update of that frame.
class StartProbe : public platform::Component
{
    PLATFORM_COMPONENT(StartProbe)
public:
    platform::NotCloned<std::function<void()>> onStart;

protected:
    void Start() override
    {
        if (onStart)
            onStart();
    }
};

class ScenarioTest : public testing_support::EngineTest
{
protected:
    void SetUp() override;

    // Loads "World" and steps until the scenario has handed control to the player (or, when wait is false, one
    // frame past the load).
    void LoadWorld(bool wait = true);
    void LoadScene(const std::string& name);
    void Kill();
    // Steps until the active scene is name.
    bool WaitForScene(const std::string& name, int frames = 200);

    adventure::Scenario* scenario() { return adventure::Scenario::Find(); }
    gamedata::ScenarioResources* holder() { return gamedata::ScenarioResources::Find(); }
    adventure::PlayerController* player() { return platform::FindFirst<adventure::PlayerController>(); }
    adventure::Hero* hero() { return platform::FindFirst<adventure::Hero>(); }
    bool started();
    Point HeroCell() { return worldmap::WorldMap::Find()->WorldToMapPoint(hero()->position()); }

    // The keys of the current scenario's three texts.
    static std::vector<std::string> RecordKeys();

    // Called at the World scene's first frame, just after the scenario has started (a new world is then being made).
    std::function<void()> afterScenarioStart;
    // What the scene is built with.
    bool saveEnabled = true;
    std::vector<int32_t> daysLimits{30, 20, 10};
    // The small record the generator hook writes: the capital and a town on the first island, a chest and a gang.
    int generated = 0;
};

} // namespace adventure_testing
