/*
 * Checks how a world record turns into tiles, trees, rocks, reefs and dig heaps, and how creep and
 * fog change what is drawn. A test adjusts the art in setting or the record in resources before it
 * renders, and then reads tiles, materials and the choices stored in the record. The creep tests
 * also cover the batched mode set up by ShowBatched, in which regions of tiles are merged into
 * shared meshes. There a creep change only marks a region dirty, and the mesh follows at the next
 * engine step, so those tests step the engine before they look again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Renderers.h"
#include "tests/worldmap/RenderFixture.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/Environment.h"
#include "worldmap/MapTile.h"
#include "worldmap/MapTileData.h"

namespace worldmap_testing {

namespace {

using worldmap::MapRenderer;
using worldmap::MapTile;

// What a player sees of each cell: the tile's art and material, and what stands on it.
std::vector<std::string> Look(worldmap::WorldMap& world, MapRenderer& renderer)
{
    std::vector<std::string> look;
    for (int32_t y = 0; y < world.height(); ++y) {
        for (int32_t x = 0; x < world.width(); ++x) {
            // A cell without a tile becomes "-" instead of being left out, so equal positions in
            // two lists always mean the same cell. Reefs have no tile and are appended after the
            // cells.
            const MapTile* tile = renderer.GetTile(x, y);
            std::string cell = tile ? tile->node()->name() : "-";
            if (tile && tile->tileRendere)
                cell += "/" + tile->tileRendere->sharedMaterial()->name;
            if (tile && tile->environment)
                cell += "/" + tile->environment->node()->name();
            look.push_back(cell);
        }
    }
    for (const platform::Ref<platform::Node>& reef : renderer.reefObjects())
        look.push_back(reef->name());
    return look;
}

// 'g' is ground, 'F' ground with a tree, '#' ground with a rock and 'r' a reef. The outer ring of
// land touches water and gets coast tiles, so ground variants appear only further in.
const std::vector<std::string> kIsland = {
    "........", //
    ".gggggg.", //
    ".gFFF#g.", //
    ".gFgg#g.", //
    ".ggggg*.", //
    ".gggggg.", //
    "...rr...", //
};

class MapRendererTest : public RenderTest
{
};

TEST_F(MapRendererTest, AWorldShownAgainFromItsRecordLooksTheSame)
{
    Render(kIsland);
    const std::vector<std::string> first = Look(*map, *renderer);
    // One cell for each kind of choice: a tree, a rock, a reef and a ground variant. If one of
    // them were not stored, the second rendering could pick other art for it.
    for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {5, 3}, {3, 6}, {3, 3}})
        EXPECT_TRUE(MapRenderer::IsElementInided(Element(x, y))) << x << "," << y;
    // Another run draws other numbers; the stored choices must win over them.
    platform::Random::Seed(12345);
    RenderAgain();
    EXPECT_EQ(Look(*map, *renderer), first);
}

TEST_F(MapRendererTest, AStoredChoiceBeyondTheArtIsChosenAgainAndRewritten)
{
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows(kIsland);
    // A stored byte is 0x80, which marks a choice as made, combined with the index in the lower
    // bits. Tree 100 and reef 9 lie beyond the available models and are chosen again, while tree 2
    // is the last of three and has to stay.
    resources->worldMapData.SetElement(2, 2, 0x80 | 100);
    resources->worldMapData.SetElement(3, 2, 0x80 | 2);
    resources->worldMapData.SetElement(3, 6, 0x80 | 9);
    RenderAgain();
    EXPECT_TRUE(MapRenderer::IsElementInided(Element(2, 2)));
    EXPECT_LT(MapRenderer::GetElementValue(Element(2, 2)), 3);
    ASSERT_TRUE(Tile(2, 2)->environment);
    EXPECT_EQ(Element(3, 2), 0x80 | 2);
    EXPECT_EQ(Tile(3, 2)->environment->node()->name(), "Tree2");
    EXPECT_LT(MapRenderer::GetElementValue(Element(3, 6)), 2);
}

TEST_F(MapRendererTest, GroundVariantIsDrawnOnlyBelowGroundForestOrRoad)
{
    // The answers are used up in the order the cells are rendered, row by row, so (3, 2) comes
    // before (3, 3). The count of 0 left over shows that both were drawn.
    platform::ScriptedRandom draws;
    platform::Random::ScopedSource scoped(draws);
    // Inland cells: (2, 2) is a town; (2, 3) lies below it and takes variant 0 without a draw.
    draws.PushInt(0, 2, 1); // (3, 2), below ground
    draws.PushInt(0, 2, 0); // (3, 3)
    Render({"......", ".gggg.", ".gTgg.", ".gggg.", ".gggg.", "......"});
    EXPECT_EQ(draws.Remaining(), 0u);
    EXPECT_EQ(Tile(3, 2)->customization, 1);
    EXPECT_EQ(Tile(3, 2)->tileRendere->sharedMaterial(), inlandMaterials[1]);
    // 0x81 is the mark 0x80 plus variant 1. The two 0x80 values below are a stored variant 0,
    // which differs from the plain 0 of the town's cell, where nothing was chosen.
    EXPECT_EQ(Element(3, 2), 0x81);
    EXPECT_EQ(Element(2, 3), 0x80);
    EXPECT_EQ(Element(3, 3), 0x80);
    EXPECT_EQ(Tile(2, 2)->node()->name(), "Inland");
    EXPECT_EQ(Element(2, 2), 0);
}

TEST_F(MapRendererTest, CoastAndInlandTilesFollowTheLandMaskAndTheMapEdgeCountsAsWater)
{
    Render({"ggg", "ggg", "ggg"});
    // The four bits stand for the cell itself and its three neighbours on the map. The other five
    // neighbours lie beyond the edge and leave their bits at 0, just as water would, so a corner
    // of the map gets a coast tile.
    EXPECT_EQ(renderer->GetTileMask(0, 0), 16 | 32 | 128 | 256);
    EXPECT_EQ(Tile(0, 0)->node()->name(), "Coast");
    EXPECT_TRUE(Tile(0, 0)->border);
    EXPECT_EQ(Tile(1, 1)->node()->name(), "Inland");
    // Only coast tiles carry a border mesh.
    EXPECT_FALSE(renderer->IsMapTileCreepable(0, 0));
    EXPECT_TRUE(renderer->IsMapTileCreepable(1, 1));
}

TEST_F(MapRendererTest, AReefHasNoTileAndCannotTakeCreep)
{
    Render(kIsland);
    EXPECT_EQ(Tile(3, 6), nullptr);
    EXPECT_FALSE(renderer->IsMapTileCreepable(3, 6));
    // The last row of the island holds two reefs side by side, and the left one is made first.
    ASSERT_EQ(renderer->reefObjects().size(), 2u);
    EXPECT_EQ(renderer->reefObjects()[0]->position(), map->MapToWorldPoint(3, 6, true));
}

TEST_F(MapRendererTest, ACellWithoutArtGetsNoTileAndCannotBeDug)
{
    // The cell (1, 1) of this map has the land mask of a north-west point.
    std::erase(coast->masks, 16 | 32 | 128 | 256);
    // With only these two kinds of tile to choose from, nothing offers the erased mask, so the
    // corner cell finds no art.
    setting.tiles = {inland, coast};
    Render({".....", ".ggg.", ".ggg.", ".ggg.", "....."});
    EXPECT_EQ(Tile(1, 1), nullptr);
    // Three outcomes: (1, 1) has no tile and cannot be dug, (2, 2) is inland and can, and (2, 1)
    // does have a tile but is coast.
    EXPECT_FALSE(map->CheckDiggingPossibility(map->MapToWorldPoint(1, 1, true)));
    EXPECT_TRUE(map->CheckDiggingPossibility(map->MapToWorldPoint(2, 2, true)));
    EXPECT_FALSE(map->CheckDiggingPossibility(map->MapToWorldPoint(2, 1, true)));
}

TEST_F(MapRendererTest, EmptyModelListsLeaveTheirCellsBare)
{
    // Rocks keep their models, so the last check shows that an empty list affects only its own
    // kind of cell.
    setting.trees.clear();
    setting.reefs.clear();
    Render(kIsland);
    ASSERT_NE(Tile(2, 2), nullptr);
    EXPECT_FALSE(Tile(2, 2)->environment);
    // No mark is stored for a tree that could not be placed, so the record does not claim a choice
    // that was never made.
    EXPECT_EQ(Element(2, 2), 0);
    EXPECT_TRUE(renderer->reefObjects().empty());
    EXPECT_EQ(Tile(5, 2)->environment->node()->name().substr(0, 4), "Rock");
}

TEST(MapRendererPickerTest, APickerNeverGivesTheIndexJustBelowItsLastAndOneModelIsAlwaysZero)
{
    platform::Random::Seed(3);
    MapRenderer::Setting setting;
    setting.trees.resize(3);
    setting.rocks.resize(1);
    int32_t last = 0;
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t next = setting.GetRandomTreeIndex();
        // With three models, (last + 2) % 3 is the index one below the last, wrapping round: after
        // 0 it is 2, after 1 it is 0, after 2 it is 1. Drawing the same index twice in a row is
        // allowed.
        EXPECT_NE(next, (last + 2) % 3);
        last = next;
        EXPECT_EQ(setting.GetRandomRockIndex(), 0);
    }
    // The reef list is empty, and -1 reports that there is nothing to pick. It must not be used as
    // an index.
    EXPECT_EQ(setting.GetRandomReefIndex(), -1);
}

TEST_F(MapRendererTest, DigHeapsStandOnEveryDugCellAlsoOutsideTheRenderedRectangle)
{
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows(kIsland);
    // The cell (4, 5) is listed twice and gets two heaps: one heap per entry, with no merging of
    // duplicates. Index 2 below is therefore the heap of (1, 1), at x = 1 and y = -1.
    resources->worldMapData.digging = {{4, 5}, {4, 5}, {1, 1}};
    RenderAgain();
    ASSERT_EQ(renderer->heapObjects().size(), 3u);
    const platform::Vector3 heap = renderer->heapObjects()[2]->position();
    EXPECT_EQ(heap.x, 1.0f);
    EXPECT_EQ(heap.y, -1.0f);
    EXPECT_FLOAT_EQ(heap.z, MapRenderer::HEAP_DEPTH);

    renderer->Init(map);
    // Only a corner is rendered, yet the three heaps are made again, including those at (4, 5)
    // outside it. They join the earlier ones, which gives 3 + 3 = 6.
    renderer->RenderRect(0, 0, 1, 1);
    EXPECT_EQ(renderer->heapObjects().size(), 6u);
}

// Shares a 7 x 7 map whose block of creep covers columns and rows 2 to 4. Only its centre, (3, 3),
// has creep on all eight sides, and that cell also carries the tree, so one cell shows both the
// full creep material and the creeped model.
class CreepOnTilesTest : public RenderTest
{
protected:
    const std::vector<std::string> island = {
        ".......", //
        ".ggggg.", //
        ".ggggg.", //
        ".ggFgg.", //
        ".ggggg.", //
        ".ggggg.", //
        ".......", //
    };
    const std::vector<std::string> creepAround = {
        ".......", //
        ".......", //
        "..ccc..", //
        "..ccc..", //
        "..ccc..", //
        ".......", //
        ".......", //
    };
    std::vector<std::pair<MapTile*, bool>> announced;

    void Listen(MapTile* tile)
    {
        // Announcements are kept in the order they arrive, with the tile that sent them, so a test
        // can check both their number and their content.
        tile->onCreepSet.Add(this, [this](MapTile* t, bool creeped) { announced.emplace_back(t, creeped); });
    }

    // The holder's world rendered in regions of the given size, with the default creep or none.
    platform::Node* ShowBatched(gamedata::ScenarioResources* holder, int32_t regionSize = 4, bool withCreep = true)
    {
        platform::Node* node = platform::Node::Create("Map");
        // The fixture's map and renderer are replaced, so whatever reads them after this call sees
        // the newest world. The node is returned so that a test can destroy this world before
        // showing the next.
        map = node->AddComponent<worldmap::WorldMap>();
        renderer = platform::Node::Create("Map Renderer", node)->AddComponent<MapRenderer>();
        // Batching, region size, creep renderer and art are set before RenderWorld, which builds
        // the tiles and regions from them.
        renderer->batchRegions = true;
        renderer->regionSize = regionSize;
        if (withCreep) {
            creep = renderer->node()->AddComponent<worldmap::CreepRenderer>();
            creep->defaultCreepMaterial = defaultCreep;
            renderer->creepRenderer = creep;
        }
        renderer->settings = {setting};
        map->mapRenderer = renderer;
        map->Load(holder);
        map->RenderWorld();
        return node;
    }
};

TEST_F(CreepOnTilesTest, CreepMaterialFollowsTheMaskAndTheVariantAndLeavesWithTheCreep)
{
    Render(island);
    SetCreep(creepAround);
    // The rectangle starts at its lower left cell and extends upwards: from (1, 5) with size 5 x 5
    // it covers columns 1 to 5 and rows 5 up to 1. Starting it at the top row would miss most of
    // the island.
    renderer->UpdateCreep(1, 5, 5, 5);
    MapTile* centre = Tile(3, 3);
    // The variant chosen at rendering outlives the creep. It picks the creep material now and the
    // ground material to restore once the creep has gone.
    const int32_t variant = centre->customization;
    EXPECT_EQ(renderer->GetCreepMask(3, 3), MapRenderer::CENTER_CREEP_TILE);
    EXPECT_EQ(centre->tileRendere->sharedMaterial(), creepMaterials[variant]);
    EXPECT_FALSE(centre->environment->defaultView->activeSelf());
    EXPECT_TRUE(centre->environment->creepedView->activeSelf());
    // A creeped cell with clean neighbours is not listed: the default creep look.
    EXPECT_EQ(Tile(2, 2)->tileRendere->sharedMaterial(), defaultCreep);
    // No creep of its own: none, though every neighbour but one has creep.
    EXPECT_EQ(renderer->GetCreepMask(2, 4 + 1), 0);

    // Listening begins only after the creep has arrived, so the single announcement expected below
    // is the one for its leaving.
    Listen(centre);
    SetCreep(std::vector<std::string>(7, "......."));
    renderer->UpdateCreep(2, 4, 3, 3);
    EXPECT_EQ(centre->tileRendere->sharedMaterial(), inlandMaterials[variant]);
    EXPECT_TRUE(centre->environment->defaultView->activeSelf());
    EXPECT_FALSE(centre->environment->creepedView->activeSelf());
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_pair(centre, false));
}

TEST_F(CreepOnTilesTest, ATileWithoutVariantsGetsItsOwnMaterialBackWhenTheCreepLeaves)
{
    // Without a list of variants there is nothing to pick the clean material from. The tile has to
    // remember the material it came with before the creep material replaces it.
    inland->materials.clear();
    setting.tiles = {inland, coast};
    Render(island);
    // (2, 2) is a corner of the creep block with clean cells beside it, so it takes the default
    // creep look.
    MapTile* tile = Tile(2, 2);
    SetCreep(creepAround);
    renderer->UpdateCreep(1, 5, 5, 5);
    EXPECT_EQ(tile->tileRendere->sharedMaterial(), defaultCreep);
    SetCreep(std::vector<std::string>(7, "......."));
    renderer->UpdateCreep(1, 5, 5, 5);
    EXPECT_EQ(tile->tileRendere->sharedMaterial(), inlandMaterials[0]);
    EXPECT_FALSE(tile->creeped());
}

TEST_F(CreepOnTilesTest, CreepInTheRecordShowsAtOnceAndNeverOnCoastTiles)
{
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows(island);
    // Creep is written into the record for all 49 cells, sea and coast included, and no
    // UpdateCreep follows. Rendering alone has to show it inland and keep it off the coast.
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 7; ++x)
            resources->worldMapData.creepsMap[static_cast<size_t>(x + 7 * y)] = 1;
    RenderAgain();
    EXPECT_EQ(Tile(3, 3)->tileRendere->sharedMaterial(), creepMaterials[Tile(3, 3)->customization]);
    EXPECT_EQ(Tile(1, 1)->tileRendere->sharedMaterial(), coastMaterial);
    EXPECT_FALSE(Tile(1, 1)->creeped());
}

TEST_F(CreepOnTilesTest, BatchedRegionsDrawTheTilesMaterialsAndFollowTheirChanges)
{
    setting.tiles = {inland, coast};
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows(island);
    ShowBatched(resources);

    // Names are sorted so that the checks do not depend on the order in which a region merges its
    // materials.
    auto materials = [&](int32_t rx, int32_t ry) {
        std::vector<std::string> names;
        for (platform::Node* merged : renderer->RegionNodes(rx, ry))
            names.push_back(merged->GetComponent<platform::MeshRenderer>()->sharedMaterial()->name);
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_FALSE(Tile(3, 3)->tileRendere->enabled()) << "the region draws it";
    // Region (0, 0) holds cells 0..3 x 0..3: coast ground, its pieces and inland ground.
    const std::vector<std::string> clean = materials(0, 0);
    // The region has several coast tiles but only one "Coast" entry, because tiles with the same
    // material are merged into one mesh.
    EXPECT_EQ(std::count(clean.begin(), clean.end(), "Coast"), 1);
    EXPECT_EQ(std::count(clean.begin(), clean.end(), "Creep edge"), 0);
    const size_t quads = renderer->RegionNodes(1, 1).size();
    EXPECT_GT(quads, 0u);

    map->SetCreep(2, 2, 9);
    renderer->UpdateCreep(1, 3, 3, 3);
    // The updated rectangle spans columns and rows 1 to 3, which lie wholly in region (0, 0) with
    // its cells 0 to 3, so no other region is marked. The rebuild waits for the step below.
    EXPECT_EQ(renderer->dirtyRegions(), 1u);
    platform::Engine::Step();
    EXPECT_EQ(renderer->dirtyRegions(), 0u);
    const std::vector<std::string> creeped = materials(0, 0);
    EXPECT_EQ(std::count(creeped.begin(), creeped.end(), "Creep edge"), 1);
    EXPECT_EQ(renderer->RegionNodes(1, 1).size(), quads) << "other regions are left alone";
}

TEST_F(CreepOnTilesTest, ABatchedWorldShownAgainTakesTheMeshesOfTheRegionsThatLookAsTheyDid)
{
    const std::vector<std::string> rows = {
        ".........", //
        ".ggggg#g.", //
        ".gFggggg.", //
        ".ggggFgg.", //
        ".gggggg..", //
        ".........", //
    };
    auto show = [&](gamedata::ScenarioResources* holder) {
        platform::Node* node = ShowBatched(holder);
        platform::Engine::Step();
        return node;
    };
    auto meshes = [&] {
        // A region without merged nodes never gets a key here, so the size of the map counts the
        // regions that draw something.
        std::map<std::pair<int32_t, int32_t>, std::vector<const platform::Mesh*>> drawn;
        for (int32_t ry = 0; ry < 2; ++ry)
            for (int32_t rx = 0; rx < 3; ++rx)
                for (platform::Node* merged : renderer->RegionNodes(rx, ry))
                    drawn[{rx, ry}].push_back(merged->GetComponent<platform::MeshFilter>()->sharedMesh().get());
        return drawn;
    };
    auto places = [&] {
        std::vector<platform::Vector3> at;
        for (worldmap::Environment* tree : renderer->treeObjects())
            at.push_back(tree->position());
        return at;
    };
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows(rows);
    platform::Node* first = show(resources);
    const auto before = meshes();
    const std::vector<platform::Vector3> trees = places();
    // Nine columns in regions of 4 make three across, and six rows make two down. The third holds
    // only column 8, which is water, so 2 x 2 regions remain.
    ASSERT_EQ(before.size(), 4u) << "the last column of regions is open sea";
    ASSERT_EQ(trees.size(), 2u);
    // The first world is gone before the second is shown, while the resources holder lives on.
    // Meshes found again must have been kept beyond the life of the scene that drew them.
    platform::Destroy(first);
    platform::Engine::Step();

    // Back from a battle in which creep came to the cell (3, 2) of region (0, 0).
    resources->worldMapData.creepsMap[static_cast<size_t>(3 + 2 * 9)] = 4;
    show(resources);
    const auto again = meshes();
    EXPECT_EQ(places(), trees) << "the trees stand where they stood";
    for (const auto& [region, list] : before) {
        if (region != std::make_pair(0, 0)) {
            // The lists hold mesh pointers, so equality means that the very same meshes are used
            // again, not merely equal ones. Creep at column 3 borders region (1, 0) but does not
            // change the look of its clean tiles.
            EXPECT_EQ(again.at(region), list) << region.first << "," << region.second << " is not built again";
        }
    }
    EXPECT_NE(again.at({0, 0}), before.at({0, 0})) << "the creep is drawn";

    // Another world, though drawn from the same record, builds its own.
    auto* other = platform::Node::Create("Other")->AddComponent<gamedata::ScenarioResources>();
    other->worldMapData = resources->worldMapData;
    // The data is equal but the holder is a different object, and its meshes differ too. Reuse
    // goes by the holder, so two worlds with the same content do not share meshes.
    show(other);
    EXPECT_NE(meshes().at({1, 1}), again.at({1, 1}));
}

TEST_F(CreepOnTilesTest, BatchedRegionsUnderFogToABeyondTheirEdgesAreNeitherMadeNorDrawnButTheirTreesStay)
{
    // Three regions of 4 x 4 across, two down; fog everywhere but on the cell (3, 3), a corner of four regions' rings.
    std::vector<std::string> rows(6, ".gggFgggFgg.");
    rows.front() = rows.back() = "............";
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows(rows);
    std::fill(resources->worldMapData.fogsMap.begin(), resources->worldMapData.fogsMap.end(), uint8_t{1});
    // Index 3 + 3 * 12 = 39 is the cell (3, 3). It is the last cell of region (0, 0) and touches
    // the other three regions around that corner. The eastern regions start at column 8 and their
    // ring at column 7, so it does not reach them.
    resources->worldMapData.fogsMap[3 + 3 * 12] = 0;
    platform::Node* lens = platform::Node::Create("Main Camera");
    // The camera looks at the middle of the map with a half height of 6, more than the six rows
    // need. Missing regions are thus due to the fog and not to the edge of the view.
    lens->SetPosition(platform::Vector3(5.5f, -2.5f, -10.0f));
    auto* camera = lens->AddComponent<platform::Camera>();
    camera->isMain = true;
    camera->orthographicSize = 6.0f;
    ShowBatched(resources, 4, false);
    platform::Engine::Step();

    EXPECT_FALSE(renderer->RegionNodes(0, 0).empty()) << "the clear cell's region";
    EXPECT_FALSE(renderer->RegionNodes(1, 0).empty()) << "its ring reaches the clear cell";
    EXPECT_FALSE(renderer->RegionNodes(0, 1).empty());
    EXPECT_FALSE(renderer->RegionNodes(1, 1).empty());
    EXPECT_TRUE(renderer->RegionNodes(2, 0).empty()) << "all fog: nothing made";
    EXPECT_TRUE(renderer->RegionNodes(2, 1).empty());
    for (worldmap::Environment* tree : renderer->treeObjects())
        EXPECT_TRUE(tree->node()->activeInHierarchy()) << "trees follow the view alone";
    EXPECT_EQ(renderer->dirtyRegions(), 2u) << "kept for when the fog lifts";

    // The fog lifts over the east: that region is made at the end of the frame and drawn.
    map->SetFog(map->MapToWorldPoint(9, 2, true), 0.5f, 0);
    platform::Engine::Step();
    const std::vector<platform::Node*> east = renderer->RegionNodes(2, 0);
    ASSERT_FALSE(east.empty());
    for (platform::Node* merged : east)
        EXPECT_TRUE(merged->activeInHierarchy());
    EXPECT_TRUE(renderer->RegionNodes(2, 1).empty()) << "the lifted cell is beyond its ring";

    // A film of the south-east, all fog: its region is made and drawn for it, and the next frame's culling puts it
    // back under the fog.
    renderer->DrawCellsForFilm(8, 4, 2, 2);
    // Read with no engine step after the film call: the region has to be made and switched on
    // within the call itself, unlike the region above, which waited for the end of the frame.
    const std::vector<platform::Node*> filmed = renderer->RegionNodes(2, 1);
    ASSERT_FALSE(filmed.empty()) << "made for the film";
    for (platform::Node* merged : filmed)
        EXPECT_TRUE(merged->activeInHierarchy()) << "drawn for the film";
    platform::Engine::Step();
    for (platform::Node* merged : renderer->RegionNodes(2, 1))
        EXPECT_FALSE(merged->activeInHierarchy()) << "under the fog again";
}

TEST_F(CreepOnTilesTest, BatchedRegionsDrawLookAlikeMaterialsOnceWithTheAtlasFrameInTheUvs)
{
    // The two ground variants are two frames of one atlas; the coast looks different.
    auto atlas = std::make_shared<platform::Texture2D>(4, 4, platform::Texture2D::Format::RGBA32);
    const platform::Vector2 offsets[2] = {{0.0f, 0.0f}, {0.5f, 0.25f}};
    for (int v = 0; v < 2; ++v) {
        // Both variants get the same colour, texture and scale, so only the offset sets them
        // apart. That difference can be moved into the vertices, which lets one material draw
        // both.
        inlandMaterials[v]->SetColor(platform::Color::White());
        inlandMaterials[v]->SetMainTexture(atlas);
        inlandMaterials[v]->SetMainTextureScale(platform::Vector2(0.5f, 0.25f));
        inlandMaterials[v]->SetMainTextureOffset(offsets[v]);
    }
    setting.tiles = {inland, coast};
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows(island);
    // A region size of 8 takes in the whole 7 x 7 map, so the merged nodes of region (0, 0) are
    // all there is to look at.
    ShowBatched(resources, 8, false);
    platform::Engine::Step();

    std::vector<platform::Node*> merged = renderer->RegionNodes(0, 0);
    const platform::Mesh* ground = nullptr;
    const platform::Material* groundLook = nullptr;
    int coastParts = 0;
    for (platform::Node* n : merged) {
        const platform::Material* look = n->GetComponent<platform::MeshRenderer>()->sharedMaterial().get();
        if (look->mainTexture() == atlas) {
            EXPECT_EQ(ground, nullptr) << "one merged mesh for both frames";
            ground = n->GetComponent<platform::MeshFilter>()->sharedMesh().get();
            groundLook = look;
        } else if (look->name == "Coast") {
            ++coastParts;
        }
    }
    EXPECT_EQ(coastParts, 1);
    ASSERT_NE(ground, nullptr);
    // The frame is already part of the merged UVs, so the shared material must not scale or shift
    // them again. With variant 1, the corner (1, 1) becomes 1 * 0.5 + 0.5 = 1 and 1 * 0.25 + 0.25
    // = 0.5.
    EXPECT_EQ(groundLook->mainTextureScale(), platform::Vector2(1.0f));
    EXPECT_EQ(groundLook->mainTextureOffset(), platform::Vector2(0.0f));
    // The 3 x 3 inland cells, 4 corners each; each cell's corners sit at its own frame's corners.
    ASSERT_EQ(ground->uvData().size(), 36u);
    int cells[2] = {0, 0};
    for (size_t cell = 0; cell < 9; ++cell) {
        // The first of a cell's four corners sits at the origin of its frame, so it equals the
        // frame's offset and tells which variant the cell uses. The exact comparison works because
        // 0.25 and 0.5 have exact float values.
        const platform::Vector2 first = ground->uvData()[cell * 4];
        const int frame = first == offsets[1] ? 1 : 0;
        ++cells[frame];
        EXPECT_EQ(first, offsets[frame]) << cell;
        for (size_t k = 0; k < 4; ++k) {
            const platform::Vector2 uv = ground->uvData()[cell * 4 + k];
            // A corner may lie only on the near or the far side of its own frame. Any other value
            // would show part of the neighbouring frame in the atlas.
            EXPECT_TRUE(uv.x == offsets[frame].x || uv.x == offsets[frame].x + 0.5f) << cell;
            EXPECT_TRUE(uv.y == offsets[frame].y || uv.y == offsets[frame].y + 0.25f) << cell;
        }
    }
    EXPECT_EQ(cells[0] + cells[1], 9);
}

} // namespace

} // namespace worldmap_testing
