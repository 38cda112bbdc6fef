/*
 * Builds a map from rows or a record and hands its parts to the tests. Both MakeMap overloads end
 * in LoadAgain, which points map, renderer and manager at the newly loaded set together. A test
 * therefore has to make a map before it calls anything that uses one, such as Cells.
 */
#include "tests/worldmap/WorldMapFixture.h"

#include "platform/Node.h"

namespace worldmap_testing {

void TestRenderer::Init(worldmap::WorldMap* worldMap)
{
    MapRenderer::Init(worldMap);
    calls.push_back("Init");
}

void TestRenderer::RenderRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Logged as one string, such as "RenderRect 0 0 3 2", and still passed on to the base
    // renderer.
    calls.push_back("RenderRect " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) +
                    " " + std::to_string(height));
    LandTileRenderer::RenderRect(left, top, width, height);
}

worldmap::WorldMap* WorldMapTest::MakeMap(const std::vector<std::string>& rows, const std::vector<std::string>& fogRows)
{
    return MakeMap(RecordFromRows(rows, fogRows));
}

worldmap::WorldMap* WorldMapTest::MakeMap(worldgen::WorldMapData record)
{
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = std::move(record);
    return LoadAgain();
}

worldmap::WorldMap* WorldMapTest::LoadAgain()
{
    const auto loaded = testing_support::LoadMap<TestRenderer>(resources);
    map = loaded.map;
    renderer = loaded.renderer;
    manager = loaded.manager;
    return map;
}

gamedata::ScenarioHost* WorldMapTest::Scenario()
{
    // The component is made once, but its holder and map are refreshed on each call, so after
    // loading another map a test has to call this again.
    if (!scenario)
        scenario = platform::Node::Create("Scenario")->AddComponent<TestScenario>();
    scenario->resources = resources;
    scenario->map = map;
    return scenario;
}

TouchLayer* WorldMapTest::Touches()
{
    if (!touches)
        touches = platform::Node::Create("Touches")->AddComponent<TouchLayer>();
    return touches;
}

std::vector<Point> WorldMapTest::Cells(const std::vector<Vector3>& path)
{
    std::vector<Point> cells;
    for (const Vector3& point : path)
        cells.push_back(map->WorldToMapPoint(point));
    return cells;
}

} // namespace worldmap_testing
