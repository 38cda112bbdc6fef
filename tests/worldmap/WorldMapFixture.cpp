#include "tests/worldmap/WorldMapFixture.h"

#include "grid/Movement.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "tests/support/WorldFixtures.h"
#include "worldmap/MapTile.h"

namespace worldmap_testing {

namespace {

bool IsLand(const worldgen::WorldMapData& record, int32_t x, int32_t y)
{
    if (!record.Contains(x, y))
        return false;
    const uint8_t tile = record.GetTile(x, y);
    return tile != worldgen::WorldGenerator::WATER && tile != worldgen::WorldGenerator::REEF;
}

} // namespace

void TestRenderer::Init(worldmap::WorldMap* worldMap)
{
    MapRenderer::Init(worldMap);
    calls.push_back("Init");
}

void TestRenderer::RenderRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    calls.push_back("RenderRect " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) +
                    " " + std::to_string(height));
    const worldgen::WorldMapData& record = map->data();
    for (int32_t x = left; x < left + width; ++x) {
        for (int32_t y = top; y < top + height; ++y) {
            if (!IsLand(record, x, y))
                continue;
            platform::Node* node = platform::Node::Create("Tile", this->node());
            node->SetPosition(map->MapToWorldPoint(x, y, false));
            auto* mapTile = node->AddComponent<worldmap::MapTile>();
            for (int32_t dx = -1; dx <= 1; ++dx)
                for (int32_t dy = -1; dy <= 1; ++dy)
                    mapTile->border = mapTile->border || !IsLand(record, x + dx, y + dy);
            SetTile(x, y, mapTile);
        }
    }
}

worldgen::WorldMapData RecordFromRows(const std::vector<std::string>& rows, const std::vector<std::string>& fogRows)
{
    const worldgen::Array2D<uint8_t> tiles = testing_support::TilesFromRows(rows);
    worldgen::WorldMapData record;
    record.width = tiles.width();
    record.height = tiles.height();
    const size_t cells = static_cast<size_t>(record.width) * static_cast<size_t>(record.height);
    record.tilesData.resize(cells);
    record.elementsData.assign(cells, 0);
    record.fogsMap.assign(cells, 0);
    record.creepsMap.assign(cells, 0);
    for (int32_t y = 0; y < record.height; ++y) {
        for (int32_t x = 0; x < record.width; ++x) {
            const size_t index = static_cast<size_t>(x + y * record.width);
            record.tilesData[index] = tiles(x, y);
            if (!fogRows.empty() && fogRows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '~')
                record.fogsMap[index] = worldgen::WorldMapData::DEFAULT_FOG;
        }
    }
    return record;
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
    platform::Node* node = platform::Node::Create("Map");
    map = node->AddComponent<worldmap::WorldMap>();
    renderer = node->AddComponent<TestRenderer>();
    map->mapRenderer = renderer;
    platform::Node* movers = platform::Node::Create("Movers");
    movers->SetActive(false);
    manager = movers->AddComponent<grid::MovementManager>();
    manager->map = map;
    movers->SetActive(true);
    map->Load(resources);
    map->RenderWorld();
    return map;
}

gamedata::ScenarioHost* WorldMapTest::Scenario()
{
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
