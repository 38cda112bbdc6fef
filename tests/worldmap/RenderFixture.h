#pragma once

// A world drawn by rows (the letters of tests/support/WorldFixtures.h) under the real renderer with a small art set:
// an inland tile (every land mask with all eight neighbours land) with two ground variants, a coast tile for every
// other land mask, three trees, two rocks, props, a heap, two reefs, the sixteen road pieces and a creep renderer
// with a full-creep tile of two variants.

#include <memory>
#include <string>
#include <vector>

#include "gamedata/ScenarioResources.h"
#include "platform/Render.h"
#include "tests/support/EngineFixture.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/MapTileData.h"
#include "worldmap/Road.h"
#include "worldmap/WorldMap.h"

namespace worldmap_testing {

class RenderTest : public testing_support::EngineTest
{
protected:
    void SetUp() override;

    // A holder with the record and a map loaded from it, rendered whole.
    worldmap::WorldMap* Render(const std::vector<std::string>& rows);
    // Another map of the same holder in the same scene, rendered whole.
    worldmap::WorldMap* RenderAgain();
    void SetCreep(const std::vector<std::string>& creepRows);
    worldmap::MapTile* Tile(int32_t x, int32_t y) { return renderer->GetTile(x, y); }
    uint8_t Element(int32_t x, int32_t y) { return resources->worldMapData.GetElement(x, y); }

    // The art, changed by a test before it renders.
    worldmap::MapRenderer::Setting setting;
    std::shared_ptr<worldmap::MapTileData> inland;
    std::shared_ptr<worldmap::MapTileData> coast;
    std::vector<worldmap::MapRenderer::Road> roads;
    std::shared_ptr<platform::Material> inlandMaterials[2];
    std::shared_ptr<platform::Material> coastMaterial;
    std::shared_ptr<platform::Material> creepMaterials[2];
    std::shared_ptr<platform::Material> defaultCreep;

    gamedata::ScenarioResources* resources = nullptr;
    worldmap::WorldMap* map = nullptr;
    worldmap::MapRenderer* renderer = nullptr;
    worldmap::CreepRenderer* creep = nullptr;
    worldmap::RoadManager* roadManager = nullptr;
};

} // namespace worldmap_testing
