#include "worldmap/MapRenderer.h"

#include "foundation/Game.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/Environment.h"
#include "worldmap/MapTile.h"
#include "worldmap/MapTileBorderData.h"
#include "worldmap/MapTileData.h"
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
    return Contains(x, y) ? tilesMap[Index(x, y)].get() : nullptr;
}

bool MapRenderer::IsMapTileCreepable(int32_t x, int32_t y) const
{
    const MapTile* tile = GetTile(x, y);
    return tile && !tile->border;
}

void MapRenderer::SetTile(int32_t x, int32_t y, MapTile* tile)
{
    if (Contains(x, y))
        tilesMap[Index(x, y)] = tile;
}

uint8_t MapRenderer::TileAt(int32_t x, int32_t y) const
{
    WorldMap* world = map.get();
    return world && Contains(x, y) ? world->data().GetTile(x, y) : WorldGenerator::WATER;
}

template <class Mark> static int32_t NeighbourMask(int32_t x, int32_t y, Mark mark)
{
    int32_t mask = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (mark(x + dx, y + dy))
                mask |= 1 << ((dy + 1) * 3 + (dx + 1));
    return mask;
}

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

int32_t MapRenderer::GetCreepMask(int32_t x, int32_t y) const
{
    const WorldMap* world = map.get();
    if (!world || world->GetCreep(x, y) <= 0)
        return 0;
    return NeighbourMask(x, y, [world](int32_t cx, int32_t cy) { return world->GetCreep(cx, cy) > 0; });
}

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
        for (int32_t x = left; x < left + width; ++x)
            for (int32_t y = top; y < top + height; ++y)
                if (Contains(x, y) && !IsRendered(x, y))
                    RenderCell(x, y);
        for (const worldgen::WorldMapData::Coordinate& dug : map->data().digging)
            RenderHeap(dug.x, dug.y);
        OnRectRendered(left, top, width, height);
    }
    foundation::LogTimer::Log(this, "Render Map", false);
}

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
        if (platform::Node* reef = setting.InstantiateReef(index, world.MapToWorldPoint(x, y, true), node()))
            reefList.emplace_back(reef);
        return;
    }
    const int32_t landMask = GetTileMask(x, y);
    if (const MapTileData* art = setting.GetTileByMask(landMask)) {
        MapTile* tile = art->Instantiate(tilePosition, rotation(), node());
        if (tile) {
            SetTile(x, y, tile);
            const float rowDepth = world.MapToWorldPoint(x, y, true).z;
            if (t == WorldGenerator::GROUND) {
                if (tile->customizable()) {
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
            const int32_t y = top - j;
            if (!Contains(x, y))
                continue;
            MapTile* tile = GetTile(x, y);
            if (!tile || tile->border)
                continue;
            tile->SetCreep(creep ? creep->GetCreepMaterial(GetCreepMask(x, y), tile->customization) : nullptr);
        }
    }
}

} // namespace worldmap
