#pragma once

// A world map built from rows of characters (the tile letters of tests/support/WorldFixtures.h; row 0 on top), with
// the shared land-tile renderer telling what it was asked, and an element touch layer that lists what registers.

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioHost.h"
#include "gamedata/ScenarioResources.h"
#include "grid/Movement.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TiledWorldMap.h"
#include "tests/support/WorldFixtures.h"
#include "worldmap/WorldMap.h"

namespace worldmap_testing {

using Point = grid::Pathfinder::Point;
using platform::Vector3;
using testing_support::RecordFromRows;

class TestRenderer : public testing_support::LandTileRenderer
{
    PLATFORM_COMPONENT(TestRenderer)
public:
    std::vector<std::string> calls;
    std::vector<Point> heaps;

    void Init(worldmap::WorldMap* worldMap) override;
    void RenderRect(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void RenderHeap(int32_t x, int32_t y) override { heaps.push_back({x, y}); }
};

class TouchLayer final : public platform::Component, public gamedata::ElementTouchLayer
{
    PLATFORM_COMPONENT(TouchLayer)
public:
    std::vector<gamedata::InteractiveElement*> elements;
    void AddElement(gamedata::InteractiveElement* element) override { elements.push_back(element); }
    void RemoveElement(gamedata::InteractiveElement* element) override
    {
        if (auto it = std::find(elements.begin(), elements.end(), element); it != elements.end())
            elements.erase(it);
    }
};

class TestScenario final : public gamedata::ScenarioHost
{
    PLATFORM_COMPONENT(TestScenario)
};

class WorldMapTest : public testing_support::EngineTest
{
protected:
    // A holder with the record, and a map loaded from it (rendered, so that tiles exist).
    worldmap::WorldMap* MakeMap(const std::vector<std::string>& rows, const std::vector<std::string>& fogRows = {});
    worldmap::WorldMap* MakeMap(worldgen::WorldMapData record);
    // A second map in the same scenario, loaded from the same holder, with a movement manager of its own.
    worldmap::WorldMap* LoadAgain();

    // The scenario of the map made last, with its holder and its map; made on first use.
    gamedata::ScenarioHost* Scenario();
    // The scene's touch layer; made on first use.
    TouchLayer* Touches();

    Vector3 At(int32_t x, int32_t y) { return map->MapToWorldPoint(x, y, true); }
    Vector3 At(Point cell) { return At(cell.x, cell.y); }
    // The cells of a path.
    std::vector<Point> Cells(const std::vector<Vector3>& path);
    uint8_t Bits(int32_t x, int32_t y) { return map->pathfinder()->GetMask(x, y); }

    gamedata::ScenarioResources* resources = nullptr;
    worldmap::WorldMap* map = nullptr;
    TestRenderer* renderer = nullptr;
    grid::MovementManager* manager = nullptr;

private:
    TestScenario* scenario = nullptr;
    TouchLayer* touches = nullptr;
};

} // namespace worldmap_testing
