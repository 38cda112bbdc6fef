#pragma once

// The world scene in a hidden window on the small template, for the tests that look at the world as the game draws
// it. What a test needs before the scene (tables, texts, models) it loads itself.

#include <cstdint>

#include "content/WorldScene.h"
#include "tests/support/WindowFixture.h"
#include "worldmap/WorldMap.h"

namespace world_window {

class WorldWindowTest : public testing_support::WindowTest
{
protected:
    // The world scene loaded with only the small template and the generator's seed, stepped frame by frame until the
    // demo is ready and the scenario's mini maps are painted; the demo, ready or not.
    content::WorldDemo* StartSmallWorld(uint64_t seed);
    // The whole map uncovered, for pictures of what lies under the fog.
    static void LiftFog(worldmap::WorldMap& map);
    // A fresh engine and window, with the game's texts and fonts in the language (0 English, 1 Russian); false when
    // the test is skipped for want of a window.
    bool RestartIn(int language);
};

} // namespace world_window
