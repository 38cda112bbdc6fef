/*
 * Renders the world's tile grid either as one node per tile or, when batching is on, as cell
 * records that are merged region by region. Init must come first: it sizes the per-cell arrays and
 * settles the mode, which the rest reads from whether cellsMap is empty. RenderRect picks art for
 * a cell by the mask of its neighbours and keeps random choices in the world's record. Batched
 * cells and later creep changes mark their region dirty, and LateUpdate then culls, makes trees
 * and merges the dirty regions that are drawn. Tile nodes are made on request in that mode.
 */
#include "worldmap/MapRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "foundation/Game.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/Maths.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Renderers.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/Environment.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/KeptWorld.h"
#include "worldmap/MapTile.h"
#include "worldmap/MapTileBorderData.h"
#include "worldmap/MapTileData.h"
#include "worldmap/Road.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

using worldgen::WorldGenerator;

namespace {

Environment* CloneOf(const platform::Ref<Environment>& model)
{
    const Environment* original = model.get();
    return original ? original->Instantiate() : nullptr;
}

template <class T> Environment* CloneAt(const std::vector<platform::Ref<T>>& list, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return nullptr;
    return CloneOf(list[static_cast<size_t>(index)]);
}

} // namespace

// --- Setting ---

void MapRenderer::Setting::Init()
{
    // emplace keeps the first entry for a mask, so where two tiles claim the same mask the earlier
    // in the list wins. The pointers are borrowed from tiles, so the dictionary has to be rebuilt
    // when that list changes.
    tilesDictionary.clear();
    for (const std::shared_ptr<MapTileData>& tile : tiles)
        if (tile)
            for (int32_t mask : tile->masks)
                tilesDictionary.emplace(mask, tile.get());
}

std::vector<std::string> MapRenderer::Setting::Problems() const
{
    std::vector<std::string> problems;
    if (trees.empty())
        problems.emplace_back("trees: empty");
    if (rocks.empty())
        problems.emplace_back("rocks: empty");
    if (reefs.empty())
        problems.emplace_back("reefs: empty");
    if (!props)
        problems.emplace_back("props: missing");
    if (!heap)
        problems.emplace_back("heap: missing");
    for (const std::shared_ptr<MapTileData>& tile : tiles)
        if (tile && !tile->mapTile)
            problems.push_back("tiles[" + tile->name + "]: no template");
    return problems;
}

MapTileData* MapRenderer::Setting::GetTileByMask(int32_t mask) const
{
    const auto found = tilesDictionary.find(mask);
    return found == tilesDictionary.end() ? nullptr : found->second;
}

Environment* MapRenderer::Setting::GetTree(int32_t index) const
{
    return CloneAt(trees, index);
}

Environment* MapRenderer::Setting::GetRock(int32_t index) const
{
    return CloneAt(rocks, index);
}

Environment* MapRenderer::Setting::GetProps() const
{
    return CloneOf(props);
}

Environment* MapRenderer::Setting::GetHeap() const
{
    return CloneOf(heap);
}

platform::Node* MapRenderer::Setting::InstantiateReef(int32_t index, platform::Vector3 position,
                                                      platform::Node* parent) const
{
    if (index < 0 || static_cast<size_t>(index) >= reefs.size())
        return nullptr;
    const platform::Node* original = reefs[static_cast<size_t>(index)].get();
    return original ? platform::Instantiate(original, position, platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), parent)
                    : nullptr;
}

int32_t MapRenderer::Setting::Pick(int32_t& last, size_t count)
{
    // An empty list would divide by zero below.
    if (count == 0)
        return -1;
    // Steps on from the last pick by a random amount and wraps round: with last 3, a step of 2 and
    // 4 entries the result is 5 % 4 = 1. last belongs to the caller and carries over to the next
    // pick.
    const int32_t n = static_cast<int32_t>(count);
    const int32_t r = platform::Random::Range(0, n - 1);
    last = (last + r) % n;
    return last;
}

// --- MapRenderer ---

void MapRenderer::Init(WorldMap* worldMap)
{
    map = worldMap;
    mapWidth = worldMap ? worldMap->width() : 0;
    mapHeight = worldMap ? worldMap->height() : 0;
    const size_t cells = static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight);
    tilesMap.assign(cells, {});
    renderMap.assign(cells, 0);
    // What the last rendering made is destroyed before regions and cellsMap are cleared: the
    // region lists are the record of those nodes, and cellsMap still tells whether that rendering
    // was batched.
    for (Region& region : regions) {
        for (const platform::Ref<platform::Node>& merged : region.merged)
            if (platform::Node* n = merged.get())
                platform::Destroy(n);
        for (const platform::Ref<Environment>& tree : region.trees)
            if (Environment* t = tree.get())
                platform::Destroy(t->node());
        // Without batches the tiles belong to whoever renders; with them, to the renderer.
        for (const platform::Ref<MapTile>& tile : region.tiles)
            if (MapTile* t = tile.get(); t && !cellsMap.empty())
                platform::Destroy(t->node());
    }
    regions.clear();
    dirty.clear();
    treesMap.clear();
    cellsMap.clear();
    if (batchRegions && regionSize > 0) {
        // Rounded up so that a part region at the lower edge counts: 100 rows in regions of 16
        // give (100 + 15) / 16 = 7, the last holding 4 rows.
        regions.resize(static_cast<size_t>(RegionColumns()) *
                       static_cast<size_t>((mapHeight + regionSize - 1) / regionSize));
        cellsMap.assign(cells, Cell());
        KeptWorld& kept = Kept();
        // The kept meshes and jitters are indexed by region and cell, so they fit only the same
        // resources, map size and region size; any difference starts the store afresh.
        if (!worldMap || !(kept.owner == worldMap->resources) || kept.width != mapWidth || kept.height != mapHeight ||
            kept.regionSize != regionSize) {
            kept = KeptWorld();
            kept.owner = worldMap ? worldMap->resources : platform::Ref<gamedata::ScenarioResources>();
            kept.width = mapWidth;
            kept.height = mapHeight;
            kept.regionSize = regionSize;
            kept.regions.resize(regions.size());
            // NaN marks a cell whose tree or rock has not been given a place yet; BatchCell tests
            // for it.
            kept.jitters.assign(cells, platform::Vector2(std::numeric_limits<float>::quiet_NaN()));
        }
    }
    for (Setting& setting : settings) {
        setting.Init();
        for (const std::string& problem : setting.Problems())
            platform::Log("MapRenderer: settings: " + problem);
    }
    roadsDictionary.clear();
    for (const Road& road : roads)
        roadsDictionary.emplace(road.mask, road.element);
}

MapTile* MapRenderer::GetTile(int32_t x, int32_t y) const
{
    if (!Contains(x, y))
        return nullptr;
    // In batched mode the node is made on the first request and found in tilesMap afterwards, so
    // asking for a tile has a cost. Null means outside the map or no tile there.
    if (MapTile* tile = tilesMap[Index(x, y)].get())
        return tile;
    return cellsMap.empty() ? nullptr : MakeTile(x, y);
}

// Answers from the cell record where there is no node, so the question does not cause one to be
// made.
bool MapRenderer::IsMapTileCreepable(int32_t x, int32_t y) const
{
    if (!Contains(x, y))
        return false;
    if (const MapTile* tile = tilesMap[Index(x, y)].get())
        return !tile->border;
    if (cellsMap.empty())
        return false;
    const Cell& cell = cellsMap[Index(x, y)];
    return cell.data && !cell.border;
}

bool MapRenderer::GetMiniMap(int32_t x, int32_t y, int32_t pixels, const platform::Color& waterColor,
                             std::vector<platform::Color>& block) const
{
    if (!Contains(x, y))
        return false;
    // A tile node draws its own block; otherwise the block comes from the art alone, without a
    // node being made. When false is returned, block is left as it was.
    if (const MapTile* tile = tilesMap[Index(x, y)].get()) {
        block = tile->GetMiniMap(pixels, waterColor);
        return true;
    }
    int32_t environmentMask = 0;
    const MapTileData* art = MiniMapArt(x, y, environmentMask);
    if (!art)
        return false;
    block = environmentMask != 0 ? art->GenerateEnvironmentMiniMap(pixels, environmentMask)
                                 : art->GenerateTileMiniMap(pixels, waterColor);
    return true;
}

const MapTileData* MapRenderer::MiniMapArt(int32_t x, int32_t y, int32_t& environmentMask) const
{
    environmentMask = 0;
    if (!Contains(x, y) || tilesMap[Index(x, y)].get() || cellsMap.empty() || !cellsMap[Index(x, y)].data)
        return nullptr;
    // A forest or rock cell's mask has at least its own bit, 16, so a mask of 0 tells GetMiniMap
    // that this is plain tile art.
    const uint8_t t = TileAt(x, y);
    // As SetEnvironment leaves it on a forest or rock tile, model or none.
    if (t == WorldGenerator::FOREST || t == WorldGenerator::ROCK)
        environmentMask = GetEnvironmentMask(x, y);
    return cellsMap[Index(x, y)].data;
}

void MapRenderer::SetTile(int32_t x, int32_t y, MapTile* tile)
{
    if (Contains(x, y))
        tilesMap[Index(x, y)] = tile;
}

// Outside the map, or without a world, the answer is water, so callers can look at neighbours over
// the edge without a check.
uint8_t MapRenderer::TileAt(int32_t x, int32_t y) const
{
    WorldMap* world = map.get();
    return world && Contains(x, y) ? world->data().GetTile(x, y) : WorldGenerator::WATER;
}

// Packs the 3 by 3 block round a cell into nine bits, row by row from the upper left: bit 0 is (x
// - 1, y - 1), bit 4 the cell itself, bit 8 (x + 1, y + 1). The cell and its right neighbour alone
// give 16 + 32 = 48, a full block 511.
template <class Mark> static int32_t NeighbourMask(int32_t x, int32_t y, Mark mark)
{
    int32_t mask = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (mark(x + dx, y + dy))
                mask |= 1 << ((dy + 1) * 3 + (dx + 1));
    return mask;
}

// Cells beyond the edge count as no land. On a map that is all land, cell (0, 0) lacks bits 0, 1,
// 2, 3 and 6, which gives 511 - 79 = 432, the same as an upper left corner of an island.
int32_t MapRenderer::GetTileMask(int32_t x, int32_t y) const
{
    return NeighbourMask(x, y, [this](int32_t cx, int32_t cy) {
        const uint8_t t = TileAt(cx, cy);
        return Contains(cx, cy) && t != WorldGenerator::WATER && t != WorldGenerator::REEF;
    });
}

int32_t MapRenderer::GetEnvironmentMask(int32_t x, int32_t y) const
{
    return NeighbourMask(x, y, [this](int32_t cx, int32_t cy) {
        const uint8_t t = TileAt(cx, cy);
        return Contains(cx, cy) && (t == WorldGenerator::FOREST || t == WorldGenerator::ROCK);
    });
}

// A cell without creep gives 0 whatever its neighbours have. One with creep has its own bit set
// and so gives at least 16, which is why other methods test for a mask below 1.
int32_t MapRenderer::GetCreepMask(int32_t x, int32_t y) const
{
    const WorldMap* world = map.get();
    if (!world || world->GetCreep(x, y) <= 0)
        return 0;
    return NeighbourMask(x, y, [world](int32_t cx, int32_t cy) { return world->GetCreep(cx, cy) > 0; });
}

// Only the four sides count, up 1, right 2, down 4, left 8, so the mask runs from 0 to 15; a road
// going left and right gives 2 + 8 = 10. The limit of 16 passed to StoredChoice comes from this.
int32_t MapRenderer::GetRoadMask(int32_t x, int32_t y) const
{
    auto road = [this](int32_t cx, int32_t cy) { return Contains(cx, cy) && TileAt(cx, cy) == WorldGenerator::ROAD; };
    return (road(x, y - 1) ? 1 : 0) | (road(x + 1, y) ? 2 : 0) | (road(x, y + 1) ? 4 : 0) | (road(x - 1, y) ? 8 : 0);
}

Environment* MapRenderer::GetRoadByMask(int32_t mask) const
{
    const auto found = roadsDictionary.find(mask);
    return found == roadsDictionary.end() ? nullptr : found->second.get();
}

// Gives a cell the same look each time it is rendered: choose runs only if the record holds no
// usable value. limit is exclusive; for an empty list it is 0, so no stored value passes, and a
// negative result from choose is returned without being written. map must be set.
template <class Choose> int32_t MapRenderer::StoredChoice(int32_t x, int32_t y, int32_t limit, Choose choose)
{
    worldgen::WorldMapData& record = map->data();
    const uint8_t element = record.GetElement(x, y);
    // A stored value beyond the current art (a damaged or older save) is chosen again and rewritten.
    if (IsElementInided(element) && GetElementValue(element) < limit)
        return GetElementValue(element);
    const int32_t value = choose();
    if (value >= 0)
        record.SetElement(x, y, SetInitedFlag(static_cast<uint8_t>(value & 0x7f)));
    return value;
}

void MapRenderer::RenderRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    foundation::LogTimer::Init(this);
    if (map && !settings.empty()) {
        // Column by column, downwards in each. MakeTrees sorts by the same order, so changing the
        // loops here would part the trees' order from that of the cells.
        for (int32_t x = left; x < left + width; ++x)
            for (int32_t y = top; y < top + height; ++y)
                if (Contains(x, y) && !IsRendered(x, y))
                    RenderCell(x, y);
        for (const worldgen::WorldMapData::Coordinate& dug : map->data().digging)
            RenderHeap(dug.x, dug.y);
        // The coast's look is taken now, as for the regions merged now, though most are merged later: its texture
        // offset, which the sea's animation moves, goes into the merged uvs as it stands when the look is first taken.
        if (!cellsMap.empty() && borderData)
            if (const platform::MeshFilter* border = borderData->borderTemplate.get())
                if (const auto* drawn = border->node()->GetComponent<platform::MeshRenderer>())
                    if (const std::shared_ptr<platform::Material> coast = drawn->sharedMaterial())
                        LookOf(coast);
        // Merged now, so that the first frame shows what it sees.
        rendering = true;
        // The flag tells MakeTrees to order the trees of all newly shown regions together instead
        // of region by region.
        LateUpdate();
        rendering = false;
    }
    foundation::LogTimer::Log(this, "Render Map", false);
}

// Water draws nothing here. A reef or a land cell becomes a record in cellsMap when batching is on
// and a node otherwise.
void MapRenderer::RenderCell(int32_t x, int32_t y)
{
    Setting& setting = settings[DEFAULT_SETTING];
    WorldMap& world = *map;
    const platform::Vector3 tilePosition = position() + platform::Vector3(x, -y, 0);
    const uint8_t t = TileAt(x, y);
    if (t == WorldGenerator::WATER)
        return;
    if (t == WorldGenerator::REEF) {
        const int32_t index = StoredChoice(x, y, static_cast<int32_t>(setting.reefs.size()),
                                           [&] { return setting.GetRandomReefIndex(); });
        if (!cellsMap.empty()) {
            if (index >= 0 && static_cast<size_t>(index) < setting.reefs.size() &&
                setting.reefs[static_cast<size_t>(index)]) {
                Cell& cell = cellsMap[Index(x, y)];
                cell = Cell();
                cell.element = Cell::Element::Reef;
                cell.index = static_cast<uint8_t>(index);
                regions[RegionOf(x, y)].cells.push_back(static_cast<uint32_t>(Index(x, y)));
                MarkDirty(x, y);
            }
            return;
        }
        if (platform::Node* reef = setting.InstantiateReef(index, world.MapToWorldPoint(x, y, true), node()))
            reefList.emplace_back(reef);
        return;
    }
    const int32_t landMask = GetTileMask(x, y);
    // In batched mode a mask without art falls through to the else branch, where the same lookup
    // finds nothing either, so no tile node is made.
    if (const MapTileData* batched = cellsMap.empty() ? nullptr : setting.GetTileByMask(landMask)) {
        if (batched->mapTile)
            BatchCell(x, y, landMask, *batched, t);
    } else if (const MapTileData* art = setting.GetTileByMask(landMask)) {
        MapTile* tile = art->Instantiate(tilePosition, rotation(), node());
        if (tile) {
            SetTile(x, y, tile);
            const float rowDepth = world.MapToWorldPoint(x, y, true).z;
            if (t == WorldGenerator::GROUND) {
                if (tile->customizable()) {
                    // A variant is drawn at random only where the cell one row up is ground,
                    // forest or road; elsewhere the choice is 0. Either way it is stored, so a
                    // later change above does not alter it.
                    const int32_t variant =
                        StoredChoice(x, y, static_cast<int32_t>(art->materials.size()), [&]() -> int32_t {
                            const platform::Vector3 above = tilePosition + platform::Vector3(0.0f, 1.0f, 0.0f);
                            return world.CheckTileTypes(
                                       above, {WorldGenerator::GROUND, WorldGenerator::FOREST, WorldGenerator::ROAD})
                                       ? art->GetRandomMaterialIndex()
                                       : 0;
                        });
                    tile->Customize(variant);
                }
            } else if (t == WorldGenerator::ROAD) {
                const int32_t mask = StoredChoice(x, y, 16, [&] { return GetRoadMask(x, y); });
                if (Environment* model = GetRoadByMask(mask))
                    tile->SetElement(model->Instantiate(), ROAD_DEPTH);
            } else if (t == WorldGenerator::PROPS) {
                tile->SetElement(setting.GetProps(), rowDepth);
            } else if (t == WorldGenerator::FOREST || t == WorldGenerator::ROCK) {
                const int32_t environmentMask = GetEnvironmentMask(x, y);
                const bool forest = t == WorldGenerator::FOREST;
                const int32_t count = static_cast<int32_t>(forest ? setting.trees.size() : setting.rocks.size());
                const int32_t index = StoredChoice(
                    x, y, count, [&] { return forest ? setting.GetRandomTreeIndex() : setting.GetRandomRockIndex(); });
                Environment* element = forest ? setting.GetTree(index) : setting.GetRock(index);
                tile->SetEnvironment(element, rowDepth, environmentMask);
            }
            // Coast tiles get their border piece and no creep. For the rest the creep material
            // depends on tile->customization, so this comes after the variant has been chosen.
            if (tile->border) {
                if (MapTileBorderData* borders = borderData.get())
                    borders->Instantiate(tile, landMask);
                tile->SetCreep(nullptr);
            } else {
                const int32_t creepMask = GetCreepMask(x, y);
                CreepRenderer* creep = creepRenderer.get();
                tile->SetCreep(creepMask < 1 || !creep ? nullptr
                                                       : creep->GetCreepMaterial(creepMask, tile->customization));
            }
            OnTileMade(x, y, tile);
        }
    }
    // Reached also when no art was found, so that RenderRect does not try the cell again.
    SetRendered(x, y);
}

void MapRenderer::RenderHeap(int32_t x, int32_t y)
{
    if (settings.empty())
        return;
    Environment* heap = settings[DEFAULT_SETTING].GetHeap();
    if (!heap || !map)
        return;
    const platform::Vector3 at = map->MapToWorldPoint(x, y, false);
    heap->SetParent(node());
    heap->SetPosition(platform::Vector3(at.x, at.y, position().z + HEAP_DEPTH));
    heapList.emplace_back(heap);
}

void MapRenderer::UpdateCreep(int32_t left, int32_t top, int32_t width, int32_t height)
{
    CreepRenderer* creep = creepRenderer.get();
    for (int32_t i = 0; i < width; ++i) {
        for (int32_t j = 0; j < height; ++j) {
            const int32_t x = left + i;
            // The rectangle runs up from top, unlike the one in RenderRect: top 10 and height 3
            // cover rows 10, 9 and 8.
            const int32_t y = top - j;
            if (!Contains(x, y))
                continue;
            if (!cellsMap.empty()) {
                const Cell& cell = cellsMap[Index(x, y)];
                if (!cell.data || cell.border)
                    continue;
                if (ApplyCreep(x, y, GetCreepMask(x, y)))
                    MarkDirty(x, y);
                const bool creeped = CellCreeped(cell);
                // Looked up directly rather than through GetTile, which would make a node for each
                // cell the creep touches.
                MapTile* tile = tilesMap[Index(x, y)].get();
                if (tile)
                    tile->SetCreep(creeped ? CellMaterial(cell) : nullptr);
                // The tree is told directly when no tile node has it as its environment; where one
                // has, the call on the tile is the only one made.
                if (Environment* tree = TreeAt(x, y); tree && (!tile || tile->environment.get() != tree))
                    tree->SetCreep(creeped);
                continue;
            }
            MapTile* tile = GetTile(x, y);
            if (!tile || tile->border)
                continue;
            tile->SetCreep(creep ? creep->GetCreepMaterial(GetCreepMask(x, y), tile->customization) : nullptr);
        }
    }
}

void MapRenderer::OnTileMade(int32_t x, int32_t y, MapTile* tile)
{
    if (regions.empty())
        return;
    regions[RegionOf(x, y)].tiles.emplace_back(tile);
}

void MapRenderer::MarkDirty(int32_t x, int32_t y)
{
    const size_t index = RegionOf(x, y);
    // A region sits in dirty at most once: the queued flag is set here and cleared by MergeDrawn
    // after the merge. Rendering a whole region of cells thus leads to one merge.
    if (regions[index].queued)
        return;
    regions[index].queued = true;
    dirty.push_back(index);
}

// The batched counterpart of the tile branch in RenderCell: the same choices go into a Cell
// instead of onto a node. art.mapTile must not be null, which the caller checks.
void MapRenderer::BatchCell(int32_t x, int32_t y, int32_t landMask, const MapTileData& art, uint8_t t)
{
    Setting& setting = settings[DEFAULT_SETTING];
    WorldMap& world = *map;
    Cell& cell = cellsMap[Index(x, y)];
    cell = Cell();
    cell.data = &art;
    cell.border = art.mapTile->border;
    const platform::Vector3 tilePosition = position() + platform::Vector3(x, -y, 0);
    // The same choices and draws, in the same order, as a tile of its own makes.
    if (t == WorldGenerator::GROUND) {
        if (art.customizable())
            cell.customization =
                static_cast<uint8_t>(StoredChoice(x, y, static_cast<int32_t>(art.materials.size()), [&]() -> int32_t {
                    const platform::Vector3 above = tilePosition + platform::Vector3(0.0f, 1.0f, 0.0f);
                    return world.CheckTileTypes(above,
                                                {WorldGenerator::GROUND, WorldGenerator::FOREST, WorldGenerator::ROAD})
                               ? art.GetRandomMaterialIndex()
                               : 0;
                }));
    } else if (t == WorldGenerator::ROAD) {
        const int32_t mask = StoredChoice(x, y, 16, [&] { return GetRoadMask(x, y); });
        if (GetRoadByMask(mask)) {
            cell.element = Cell::Element::Road;
            // For a road, index holds the mask itself, not a place in a list; CellModel looks it
            // up that way.
            cell.index = static_cast<uint8_t>(mask);
        }
    } else if (t == WorldGenerator::PROPS) {
        if (setting.props)
            cell.element = Cell::Element::Props;
    } else if (t == WorldGenerator::FOREST || t == WorldGenerator::ROCK) {
        const bool forest = t == WorldGenerator::FOREST;
        const auto& models = forest ? setting.trees : setting.rocks;
        const int32_t index = StoredChoice(x, y, static_cast<int32_t>(models.size()), [&] {
            return forest ? setting.GetRandomTreeIndex() : setting.GetRandomRockIndex();
        });
        if (index >= 0 && static_cast<size_t>(index) < models.size() && models[static_cast<size_t>(index)]) {
            float jx = platform::Random::Range(-MapTile::DELTA_POSITION, MapTile::DELTA_POSITION);
            float jy = platform::Random::Range(-MapTile::DELTA_POSITION, MapTile::DELTA_POSITION);
            // Drawn all the same, so that what follows draws as it would; a world shown again keeps its places.
            platform::Vector2& kept = Kept().jitters[Index(x, y)];
            // The first rendering finds NaN and stores its draw; a later one finds numbers and
            // puts them in place of the fresh draw, so the tree or rock stands where it did.
            if (std::isnan(kept.x))
                kept = platform::Vector2(jx, jy);
            jx = kept.x;
            jy = kept.y;
            cell.jitter = platform::Vector2(jx, jy);
            cell.element = forest ? Cell::Element::Tree : Cell::Element::Rock;
            cell.index = static_cast<uint8_t>(index);
        }
    }
    // Comes after the element is set, because ApplyCreep picks a road's frame from it. The result
    // is ignored since the region is marked dirty in any case.
    ApplyCreep(x, y, cell.border ? 0 : GetCreepMask(x, y));
    regions[RegionOf(x, y)].cells.push_back(static_cast<uint32_t>(Index(x, y)));
    MarkDirty(x, y);
}

bool MapRenderer::CellCreeped(const Cell& cell) const
{
    // A mask alone is not enough: where the creep renderer has no material for it, the cell counts
    // as free of creep.
    if (cell.border || cell.creepMask < 1 || !cell.data)
        return false;
    CreepRenderer* creep = creepRenderer.get();
    return creep && creep->GetCreepMaterial(cell.creepMask, cell.customization);
}

std::shared_ptr<platform::Material> MapRenderer::CellMaterial(const Cell& cell) const
{
    if (!cell.data)
        return nullptr;
    // The creep's material goes before the chosen variant, and the variant before the model's own;
    // a missing variant falls through to the model's. creepRenderer needs no check here because
    // CellCreeped has just found a material in it.
    if (CellCreeped(cell))
        return creepRenderer->GetCreepMaterial(cell.creepMask, cell.customization);
    if (cell.data->customizable())
        if (std::shared_ptr<platform::Material> variant = cell.data->GetMaterial(cell.customization))
            return variant;
    const MapTile* model = cell.data->mapTile.get();
    const platform::Renderer* drawn = model ? model->tileRendere.get() : nullptr;
    return drawn ? drawn->sharedMaterial() : nullptr;
}

bool MapRenderer::ApplyCreep(int32_t x, int32_t y, int32_t creepMask)
{
    Cell& cell = cellsMap[Index(x, y)];
    const std::shared_ptr<platform::Material> before = CellMaterial(cell);
    const bool wasCreeped = CellCreeped(cell);
    const uint8_t frameBefore = cell.roadFrame;
    cell.creepMask = static_cast<int16_t>(creepMask);
    const bool creeped = CellCreeped(cell);
    cell.roadFrame = 0;
    if (cell.element == Cell::Element::Road && creeped)
        if (const auto* road = dynamic_cast<const worldmap::Road*>(CellModel(cell)))
            if (RoadManager* manager = RoadManager::Find())
                cell.roadFrame = static_cast<uint8_t>(manager->GetFrame(road->type, manager->GetMask(*road, {x, y})));
    // Trees draw their creep themselves.
    const bool viewsChanged =
        creeped != wasCreeped && cell.element != Cell::Element::Tree && cell.element != Cell::Element::None;
    // Tells the caller whether the merged mesh is out of date. The mask can change without that:
    // if the new one gives the same material, view and frame, the answer is false and no merge is
    // made.
    return CellMaterial(cell) != before || viewsChanged || cell.roadFrame != frameBefore;
}

Environment* MapRenderer::CellModel(const Cell& cell) const
{
    if (settings.empty())
        return nullptr;
    const Setting& setting = settings[DEFAULT_SETTING];
    auto at = [&](const std::vector<platform::Ref<Environment>>& list) -> Environment* {
        return cell.index < list.size() ? list[cell.index].get() : nullptr;
    };
    // Gives the shared model, not a clone. Reefs and empty cells fall to the default, since a reef
    // is held as a plain node and not as an Environment.
    switch (cell.element) {
    case Cell::Element::Road:
        return GetRoadByMask(cell.index);
    case Cell::Element::Props:
        return setting.props.get();
    case Cell::Element::Tree:
        return at(setting.trees);
    case Cell::Element::Rock:
        return at(setting.rocks);
    default:
        return nullptr;
    }
}

Environment* MapRenderer::TreeAt(int32_t x, int32_t y) const
{
    const auto found = treesMap.find(static_cast<uint32_t>(Index(x, y)));
    return found == treesMap.end() ? nullptr : found->second.get();
}

MapTile* MapRenderer::MakeTile(int32_t x, int32_t y) const
{
    const Cell& cell = cellsMap[Index(x, y)];
    if (!cell.data)
        return nullptr;
    // A cache of what the record already says: the renderer is not otherwise changed.
    auto* self = const_cast<MapRenderer*>(this);
    const platform::Vector3 tilePosition = self->position() + platform::Vector3(x, -y, 0);
    MapTile* tile = cell.data->Instantiate(tilePosition, self->rotation(), self->node());
    if (!tile)
        return nullptr;
    // The region draws it.
    if (platform::Renderer* drawn = tile->tileRendere.get())
        drawn->SetEnabled(false);
    tile->Customize(cell.customization);
    const uint8_t t = TileAt(x, y);
    if (t == WorldGenerator::FOREST || t == WorldGenerator::ROCK)
        tile->environmentMask = GetEnvironmentMask(x, y);
    // The tree may not exist yet; MakeTree then hands it over when it is made. Roads, props and
    // rocks are not put on the tile, as they are in the region's mesh.
    tile->environment = TreeAt(x, y);
    tile->SetCreep(CellCreeped(cell) ? CellMaterial(cell) : nullptr);
    tilesMap[Index(x, y)] = tile;
    self->regions[RegionOf(x, y)].tiles.emplace_back(tile);
    return tile;
}

std::vector<Environment*> MapRenderer::treeObjects() const
{
    std::vector<Environment*> trees;
    for (const Region& region : regions)
        for (const platform::Ref<Environment>& tree : region.trees)
            if (Environment* t = tree.get())
                trees.push_back(t);
    return trees;
}

void MapRenderer::MakeTree(uint32_t cellIndex)
{
    const Cell& cell = cellsMap[cellIndex];
    const int32_t x = static_cast<int32_t>(cellIndex % static_cast<uint32_t>(mapWidth));
    const int32_t y = static_cast<int32_t>(cellIndex / static_cast<uint32_t>(mapWidth));
    Environment* tree = settings[DEFAULT_SETTING].GetTree(cell.index);
    if (!tree)
        return;
    // Where it would stand on its tile.
    const platform::Vector3 tilePosition = position() + platform::Vector3(x, -y, 0);
    // The world position is brought into the renderer's space because the tree hangs under the
    // renderer, not under a tile. Jitter and row depth are then added as local offsets.
    const platform::Vector3 tileLocal(glm::inverse(node()->localToWorldMatrix()) *
                                      platform::Vector4(tilePosition, 1.0f));
    tree->SetParent(node());
    tree->SetLocalPosition(tileLocal + platform::Vector3(cell.jitter, map->MapToWorldPoint(x, y, true).z));
    tree->SetCreep(CellCreeped(cell));
    treesMap[cellIndex] = tree;
    regions[RegionOf(x, y)].trees.emplace_back(tree);
    if (MapTile* tile = tilesMap[cellIndex].get())
        tile->environment = tree;
}

void MapRenderer::MakeTrees(bool rendering)
{
    // The trees of a region are made the first time it is shown and kept: each draws its sway as it starts, and
    // trees that start in the order a tree of every cell would have started draw what those would have drawn. Those
    // shown as the map is rendered go in the order they were rendered, those shown later region by region.
    std::vector<uint32_t> cells;
    for (Region& region : regions) {
        if (!region.shown || region.treesMade)
            continue;
        region.treesMade = true;
        const size_t first = cells.size();
        for (uint32_t cellIndex : region.cells)
            if (cellsMap[cellIndex].element == Cell::Element::Tree)
                cells.push_back(cellIndex);
        // Outside of rendering the region's trees are made at once and the list is cut back to
        // where the region began, so the sort and the last loop find nothing to do.
        if (!rendering) {
            for (size_t k = first; k < cells.size(); ++k)
                MakeTree(cells[k]);
            cells.resize(first);
        }
    }
    const auto width = static_cast<uint32_t>(mapWidth);
    // By column, then by row: on a map 10 wide, cell 21 (x 1, y 2) comes before cell 12 (x 2, y
    // 1).
    std::sort(cells.begin(), cells.end(), [width](uint32_t a, uint32_t b) {
        return a % width != b % width ? a % width < b % width : a / width < b / width;
    });
    for (uint32_t cellIndex : cells)
        MakeTree(cellIndex);
}

void MapRenderer::LateUpdate()
{
    // The order matters: culling settles which regions are shown and fogged, MakeTrees reads the
    // first of these and MergeDrawn works on what is drawn.
    if (cullRegions && !regions.empty())
        CullRegions();
    if (!cellsMap.empty())
        MakeTrees(rendering);
    MergeDrawn();
}

void MapRenderer::MergeDrawn()
{
    // What cannot be seen waits until it can.
    std::vector<size_t> waiting;
    for (size_t region : dirty) {
        if (regions[region].drawn()) {
            Merge(region);
            regions[region].queued = false;
        } else {
            // Stays queued, so MarkDirty does not add it a second time while it waits.
            waiting.push_back(region);
        }
    }
    dirty = std::move(waiting);
}

// Brings the given cells to a drawn state at once, wherever the camera looks and whatever the fog
// hides, by showing their regions and doing the tree and merge steps without waiting for
// LateUpdate.
void MapRenderer::DrawCellsForFilm(int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (regions.empty() || width <= 0 || height <= 0)
        return;
    const int32_t columns = RegionColumns();
    const int32_t rows = static_cast<int32_t>(regions.size()) / columns;
    // First and last region, both inclusive. With regions of 16, 30 cells from 10 give 10 / 16 = 0
    // and 39 / 16 = 2, so regions 0 to 2. Through the clamping a range past the edge yields the
    // edge region.
    const auto span = [&](int32_t from, int32_t count, int32_t limit) {
        return std::pair{std::clamp(from / regionSize, 0, limit - 1),
                         std::clamp((from + count - 1) / regionSize, 0, limit - 1)};
    };
    const auto [x0, x1] = span(std::max(left, 0), width, columns);
    const auto [y0, y1] = span(std::max(top, 0), height, rows);
    for (int32_t ry = y0; ry <= y1; ++ry)
        for (int32_t rx = x0; rx <= x1; ++rx) {
            Region& region = regions[static_cast<size_t>(rx + ry * columns)];
            // The culling finds both changed at its next pass and puts them back.
            region.fogged = false;
            ShowRegion(region, true);
        }
    MakeTrees(false);
    MergeDrawn();
}

void MapRenderer::CullRegions()
{
    const platform::Camera* camera = platform::Camera::main();
    if (!camera || !camera->orthographic)
        return;
    // The view in map cells, a cell wider on each side for what stands over a region's edge.
    const platform::Vector3 at = camera->node()->position() - position();
    const float halfHeight = camera->orthographicSize + 1.0f;
    const float halfWidth = camera->orthographicSize * camera->aspect() + 1.0f;
    const float left = at.x - halfWidth;
    const float right = at.x + halfWidth;
    // Map rows grow downwards, so the sign turns: a camera 20 below the renderer with a halfHeight
    // of 6 sees rows 14 to 26.
    const float top = -at.y - halfHeight;
    const float bottom = -at.y + halfHeight;
    const int32_t columns = RegionColumns();
    for (size_t i = 0; i < regions.size(); ++i) {
        // Cells are centred on whole coordinates, so region 0 of 16 cells spans -0.5 to 15.5.
        const float x0 = static_cast<float>((static_cast<int32_t>(i) % columns) * regionSize) - 0.5f;
        const float y0 = static_cast<float>((static_cast<int32_t>(i) / columns) * regionSize) - 0.5f;
        const float size = static_cast<float>(regionSize);
        const bool shown = x0 < right && x0 + size > left && y0 < bottom && y0 + size > top;
        if (shown != regions[i].shown)
            ShowRegion(regions[i], shown);
        if (!shown)
            continue;
        // Fog switches the merged nodes but not the trees, which follow shown alone.
        if (const bool fogged = UnderFog(i); fogged != regions[i].fogged) {
            regions[i].fogged = fogged;
            for (const platform::Ref<platform::Node>& merged : regions[i].merged)
                if (platform::Node* n = merged.get())
                    n->SetActive(regions[i].drawn());
        }
    }
}

bool MapRenderer::UnderFog(size_t index) const
{
    const WorldMap* world = map.get();
    if (!world)
        return false;
    // A cell's art reaches into its neighbours (crowns, coves), so the ring round the region counts too.
    const int32_t columns = RegionColumns();
    const int32_t x0 = (static_cast<int32_t>(index) % columns) * regionSize;
    const int32_t y0 = (static_cast<int32_t>(index) / columns) * regionSize;
    // For region 0 of 16 cells both loops run from -1 to 16, 18 by 18 cells. VISIBLE is the state
    // of the fog, not of the cell: the first cell that reports anything else ends the search with
    // false.
    for (int32_t y = y0 - 1; y <= y0 + regionSize; ++y)
        for (int32_t x = x0 - 1; x <= x0 + regionSize; ++x)
            if (world->GetFog(x, y, FogOfWar::VISIBLE) != FogOfWar::VISIBLE)
                return false;
    return true;
}

void MapRenderer::ShowRegion(Region& region, bool shown)
{
    region.shown = shown;
    for (const platform::Ref<platform::Node>& merged : region.merged)
        if (platform::Node* n = merged.get())
            n->SetActive(region.drawn());
    for (const platform::Ref<Environment>& tree : region.trees)
        if (Environment* t = tree.get())
            t->node()->SetActive(shown);
}

std::vector<platform::Node*> MapRenderer::RegionNodes(int32_t regionX, int32_t regionY) const
{
    std::vector<platform::Node*> nodes;
    // Coordinates count regions, not cells. An index outside the list gives an empty result, as
    // does a region not yet merged.
    const size_t index = static_cast<size_t>(regionX + regionY * RegionColumns());
    if (index < regions.size())
        for (const platform::Ref<platform::Node>& merged : regions[index].merged)
            if (platform::Node* n = merged.get())
                nodes.push_back(n);
    return nodes;
}

} // namespace worldmap
