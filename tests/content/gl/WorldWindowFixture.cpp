/*
 * Brings the world scene from load to a usable state by pumping frames, then uncovers its map or
 * starts the engine over in another language. The set-up edits live scene objects between the
 * frame that switches the scene in and the one that starts it, so the order of the calls matters.
 */
#include "tests/content/gl/WorldWindowFixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "adventure/Scenario.h"
#include "content/FoundationResources.h"
#include "foundation/Localizator.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/FogOfWar.h"

namespace world_window {

content::WorldDemo* WorldWindowTest::StartSmallWorld(uint64_t seed)
{
    platform::SceneManager::Register("World", content::BuildWorldScene);
    platform::SceneManager::LoadScene("World");
    // The scene switches in at the end of a frame and starts at the next.
    Frame();
    worldmap::WorldMap* map = worldmap::WorldMap::Find();
    // With the other templates gone before the scene starts, "Map Template small" is the one left
    // to generate from.
    std::erase_if(map->mapTemplates, [](const platform::Ref<worldgen::MapTemplate>& t) {
        return t->node()->name() != "Map Template small";
    });
    map->generator->seed = seed;
    auto* demo = platform::FindFirst<content::WorldDemo>();
    const auto* scenario = platform::FindFirst<adventure::Scenario>();
    // The limit turns a world that is never ready into a normal return, so the caller must check
    // ready() itself.
    for (int i = 0; i < 100000 && (!demo->ready() || (scenario && scenario->screensPending())); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return demo;
}

void WorldWindowTest::LiftFog(worldmap::WorldMap& map)
{
    // Clearing the data alone is not enough: UpdateFog has to run afterwards to take it up.
    std::fill(map.data().fogsMap.begin(), map.data().fogsMap.end(), uint8_t{0});
    platform::FindFirst<worldmap::FogOfWar>()->UpdateFog();
}

bool WorldWindowTest::RestartIn(int language)
{
    TearDown();
    SetUp();
    // A skip in SetUp does not leave this method, so it has to be asked for here.
    if (IsSkipped())
        return false;
    platform::Settings().SetInt(foundation::Localizator::LANGUAGE_KEY, language);
    content::RegisterFoundationResources();
    return true;
}

} // namespace world_window
