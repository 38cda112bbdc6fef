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

// The batched regions' meshes and the jitter of what stands on the cells, kept for the run while the same world
// is shown again, so that coming back to it builds nothing that still looks as it did.
struct KeptWorld
{
    // The holder of the record and the record's size: the same world as long as these agree.
    platform::Ref<gamedata::ScenarioResources> owner;
    int32_t width = 0;
    int32_t height = 0;
    int32_t regionSize = 0;
    struct Part
    {
        std::string look;
        std::shared_ptr<platform::Mesh> mesh;
    };
    struct Region
    {
        uint64_t content = 0;
        std::vector<Part> parts;
    };
    std::vector<Region> regions;
    // NaN where nothing stood yet.
    std::vector<platform::Vector2> jitters;
};

KeptWorld& Kept()
{
    static platform::ContextSlot<KeptWorld> kept;
    return *kept;
}

void Mix(uint64_t& hash, uint64_t value)
{
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

uint64_t Bits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::string Signature(const platform::Material& m)
{
    std::string s = m.shader().name + "|" + std::to_string(m.renderQueue) + (m.cullBackFaces ? "c" : "");
    for (const auto& p : m.textures()) {
        s += "|t" + platform::Material::PropertyName(p.id) + "=" + (p.value.texture ? p.value.texture->name : "");
        for (float f : {p.value.offset.x, p.value.offset.y, p.value.scale.x, p.value.scale.y})
            s += "," + std::to_string(Bits(f));
    }
    for (const auto& p : m.colors())
        for (float f : {p.value.r, p.value.g, p.value.b, p.value.a})
            s += "|c" + std::to_string(p.id) + "=" + std::to_string(Bits(f));
    for (const auto& p : m.floats())
        s += "|f" + std::to_string(p.id) + "=" + std::to_string(Bits(p.value));
    return s;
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
        regions.resize(static_cast<size_t>(RegionColumns()) *
                       static_cast<size_t>((mapHeight + regionSize - 1) / regionSize));
        cellsMap.assign(cells, Cell());
        KeptWorld& kept = Kept();
        if (!worldMap || !(kept.owner == worldMap->resources) || kept.width != mapWidth || kept.height != mapHeight ||
            kept.regionSize != regionSize) {
            kept = KeptWorld();
            kept.owner = worldMap ? worldMap->resources : platform::Ref<gamedata::ScenarioResources>();
            kept.width = mapWidth;
            kept.height = mapHeight;
            kept.regionSize = regionSize;
            kept.regions.resize(regions.size());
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
    if (MapTile* tile = tilesMap[Index(x, y)].get())
        return tile;
    return cellsMap.empty() ? nullptr : MakeTile(x, y);
}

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
        // The coast's look is taken now, as for the regions merged now, though most are merged later: its texture
        // offset, which the sea's animation moves, goes into the merged uvs as it stands when the look is first taken.
        if (!cellsMap.empty() && borderData)
            if (const platform::MeshFilter* border = borderData->borderTemplate.get())
                if (const auto* drawn = border->node()->GetComponent<platform::MeshRenderer>())
                    if (const std::shared_ptr<platform::Material> coast = drawn->sharedMaterial())
                        LookOf(coast);
        // Merged now, so that the first frame shows what it sees.
        rendering = true;
        LateUpdate();
        rendering = false;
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
            if (!cellsMap.empty()) {
                const Cell& cell = cellsMap[Index(x, y)];
                if (!cell.data || cell.border)
                    continue;
                if (ApplyCreep(x, y, GetCreepMask(x, y)))
                    MarkDirty(x, y);
                const bool creeped = CellCreeped(cell);
                MapTile* tile = tilesMap[Index(x, y)].get();
                if (tile)
                    tile->SetCreep(creeped ? CellMaterial(cell) : nullptr);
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

} // namespace worldmap

namespace worldmap {

namespace {

// A node's own matrix, as the node itself composes it.
platform::Matrix4 LocalMatrix(platform::Vector3 position, platform::Quaternion rotation, platform::Vector3 scale)
{
    return glm::translate(platform::Matrix4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(platform::Matrix4(1.0f), scale);
}

platform::Matrix4 LocalMatrix(const platform::Node& n)
{
    return LocalMatrix(n.localPosition(), n.localRotation(), n.localScale());
}

// Where a node of a dormant model stands once the model's root stands at rootWorld: the same products the clone's
// nodes would make, so that the merged vertices are the ones its renderers would draw.
platform::Matrix4 Below(const platform::Matrix4& rootWorld, const platform::Node* root, const platform::Node* n)
{
    std::vector<const platform::Node*> chain;
    for (const platform::Node* at = n; at && at != root; at = at->parent())
        chain.push_back(at);
    platform::Matrix4 world = rootWorld;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        world = world * LocalMatrix(**it);
    return world;
}

} // namespace

void MapRenderer::OnTileMade(int32_t x, int32_t y, MapTile* tile)
{
    if (regions.empty())
        return;
    regions[RegionOf(x, y)].tiles.emplace_back(tile);
}

void MapRenderer::MarkDirty(int32_t x, int32_t y)
{
    const size_t index = RegionOf(x, y);
    if (regions[index].queued)
        return;
    regions[index].queued = true;
    dirty.push_back(index);
}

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
            if (std::isnan(kept.x))
                kept = platform::Vector2(jx, jy);
            jx = kept.x;
            jy = kept.y;
            cell.jitter = platform::Vector2(jx, jy);
            cell.element = forest ? Cell::Element::Tree : Cell::Element::Rock;
            cell.index = static_cast<uint8_t>(index);
        }
    }
    ApplyCreep(x, y, cell.border ? 0 : GetCreepMask(x, y));
    regions[RegionOf(x, y)].cells.push_back(static_cast<uint32_t>(Index(x, y)));
    MarkDirty(x, y);
}

bool MapRenderer::CellCreeped(const Cell& cell) const
{
    if (cell.border || cell.creepMask < 1 || !cell.data)
        return false;
    CreepRenderer* creep = creepRenderer.get();
    return creep && creep->GetCreepMaterial(cell.creepMask, cell.customization);
}

std::shared_ptr<platform::Material> MapRenderer::CellMaterial(const Cell& cell) const
{
    if (!cell.data)
        return nullptr;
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
        if (!rendering) {
            for (size_t k = first; k < cells.size(); ++k)
                MakeTree(cells[k]);
            cells.resize(first);
        }
    }
    const auto width = static_cast<uint32_t>(mapWidth);
    std::sort(cells.begin(), cells.end(), [width](uint32_t a, uint32_t b) {
        return a % width != b % width ? a % width < b % width : a / width < b / width;
    });
    for (uint32_t cellIndex : cells)
        MakeTree(cellIndex);
}

void MapRenderer::LateUpdate()
{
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
            waiting.push_back(region);
        }
    }
    dirty = std::move(waiting);
}

void MapRenderer::DrawCellsForFilm(int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (regions.empty() || width <= 0 || height <= 0)
        return;
    const int32_t columns = RegionColumns();
    const int32_t rows = static_cast<int32_t>(regions.size()) / columns;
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
    const float top = -at.y - halfHeight;
    const float bottom = -at.y + halfHeight;
    const int32_t columns = RegionColumns();
    for (size_t i = 0; i < regions.size(); ++i) {
        const float x0 = static_cast<float>((static_cast<int32_t>(i) % columns) * regionSize) - 0.5f;
        const float y0 = static_cast<float>((static_cast<int32_t>(i) / columns) * regionSize) - 0.5f;
        const float size = static_cast<float>(regionSize);
        const bool shown = x0 < right && x0 + size > left && y0 < bottom && y0 + size > top;
        if (shown != regions[i].shown)
            ShowRegion(regions[i], shown);
        if (!shown)
            continue;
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
    const size_t index = static_cast<size_t>(regionX + regionY * RegionColumns());
    if (index < regions.size())
        for (const platform::Ref<platform::Node>& merged : regions[index].merged)
            if (platform::Node* n = merged.get())
                nodes.push_back(n);
    return nodes;
}

namespace {

bool SameTextures(const platform::Material& a, const platform::Material& b, bool ignoreMainTransform)
{
    const auto& x = a.textures();
    const auto& y = b.textures();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [&](const auto& p, const auto& q) {
               if (p.id != q.id || p.value.texture != q.value.texture)
                   return false;
               if (ignoreMainTransform && p.id == platform::Material::kMainTex)
                   return true;
               return p.value.offset == q.value.offset && p.value.scale == q.value.scale;
           });
}

// The engine's unlit shaders read the main texture at the first uv set through its scale and offset, so with those
// written into the uvs one material serves every frame of an atlas.
bool MovesMainTransformToUv(const platform::Material& m)
{
    const std::string& shader = m.shader().name;
    return shader == "Unlit/Texture" || shader == "Unlit/Transparent";
}

bool SameLook(const platform::Material& a, const platform::Material& b, bool ignoreMainTransform)
{
    if (&a.shader() != &b.shader() || a.cullBackFaces != b.cullBackFaces || a.renderQueue != b.renderQueue)
        return false;
    if (!SameTextures(a, b, ignoreMainTransform))
        return false;
    const auto& fa = a.floats();
    const auto& fb = b.floats();
    if (fa.size() != fb.size() || !std::equal(fa.begin(), fa.end(), fb.begin(), [](const auto& p, const auto& q) {
            return p.id == q.id && p.value == q.value;
        }))
        return false;
    const auto& ca = a.colors();
    const auto& cb = b.colors();
    return ca.size() == cb.size() && std::equal(ca.begin(), ca.end(), cb.begin(), [](const auto& p, const auto& q) {
               return p.id == q.id && p.value == q.value;
           });
}

} // namespace

const MapRenderer::Look& MapRenderer::LookOf(const std::shared_ptr<platform::Material>& material)
{
    if (auto known = lookMemo.find(material.get()); known != lookMemo.end() && known->second.first.lock() == material)
        return looks[known->second.second];
    const bool movable = MovesMainTransformToUv(*material);
    const platform::Vector4 transform =
        movable ? platform::Vector4(material->mainTextureScale(), material->mainTextureOffset()) : PlainUv();
    size_t index = looks.size();
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i].uvTransform == transform && SameLook(*looks[i].material, *material, movable)) {
            index = i;
            break;
        }
    if (index == looks.size()) {
        // Materials that look the same share one, so a region draws each look once.
        std::shared_ptr<platform::Material> shared = material;
        for (const Look& look : looks)
            if (SameLook(*look.material, *material, movable)) {
                shared = look.material;
                break;
            }
        if (shared == material && movable && transform != PlainUv()) {
            shared = material->Copy();
            shared->SetMainTextureScale(platform::Vector2(1.0f));
            shared->SetMainTextureOffset(platform::Vector2(0.0f));
        }
        looks.push_back({shared, transform, Signature(*shared)});
    }
    lookMemo[material.get()] = {material, index};
    return looks[index];
}

void MapRenderer::Merge(size_t index)
{
    Region& region = regions[index];
    for (const platform::Ref<platform::Node>& merged : region.merged)
        if (platform::Node* n = merged.get())
            platform::Destroy(n);
    region.merged.clear();
    // The meshes of the region in world space, by material, in the order the cells were rendered.
    struct Part
    {
        std::shared_ptr<platform::Material> material;
        std::string signature;
        struct Piece
        {
            const platform::Mesh* mesh;
            platform::Matrix4 toWorld;
            // The main texture's scale and offset of the piece's own material, written into the merged uvs.
            platform::Vector4 uvTransform;
            // A road's creep frame over its second uv set, -1 for the mesh's own.
            int32_t frame;
        };
        std::vector<Piece> pieces;
        size_t vertices = 0;
        size_t indices = 0;
        bool uv = false;
        bool uv2 = false;
        bool colors = false;
    };
    std::vector<Part> parts;
    auto add = [&](const platform::MeshRenderer* drawn, const std::shared_ptr<platform::Material>& material,
                   const platform::Mesh* mesh, const platform::Matrix4& toWorld, int32_t frame = -1) {
        if (!drawn || !mesh || !material)
            return;
        const Look& look = LookOf(material);
        auto same =
            std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.material == look.material; });
        if (same == parts.end()) {
            parts.push_back({look.material, look.signature, {}});
            same = parts.end() - 1;
        }
        same->pieces.push_back({mesh, toWorld, look.uvTransform, frame});
        same->vertices += mesh->vertexData().size();
        same->indices += mesh->triangleData().size();
        same->uv = same->uv || !mesh->uvData().empty() || look.uvTransform != PlainUv();
        same->uv2 = same->uv2 || !mesh->uv2Data().empty();
        same->colors = same->colors || !mesh->colorData().empty();
    };
    auto meshOf = [](const platform::MeshRenderer* drawn) -> const platform::Mesh* {
        const platform::MeshFilter* filter = drawn ? drawn->node()->GetComponent<platform::MeshFilter>() : nullptr;
        return filter ? filter->sharedMesh().get() : nullptr;
    };
    // Every renderer of a model that its clone would draw, its views switched for the creep as SetCreep does.
    auto addModel = [&](const Environment& model, const platform::Matrix4& rootWorld, bool creeped,
                        const platform::Node* skip) {
        const platform::Node* root = model.node();
        const platform::Node* plain = model.defaultView.get();
        const platform::Node* creepy = model.creepedView.get();
        const bool switches = !dynamic_cast<const worldmap::Road*>(&model);
        for (platform::MeshRenderer* r :
             const_cast<platform::Node*>(root)->GetComponentsInChildren<platform::MeshRenderer>(true)) {
            if (r->node() == skip || !r->enabled())
                continue;
            bool active = true;
            for (const platform::Node* n = r->node(); n && n != root; n = n->parent()) {
                bool on = n->activeSelf();
                if (switches && n == plain)
                    on = !creeped;
                else if (switches && n == creepy)
                    on = creeped;
                active = active && on;
            }
            if (active)
                add(r, r->sharedMaterial(), meshOf(r), Below(rootWorld, root, r->node()));
        }
    };
    const platform::Matrix4 rendererWorld = node()->localToWorldMatrix();
    const platform::Matrix4 toRenderer = glm::inverse(rendererWorld);
    const platform::Quaternion rendererRotation = node()->rotation();
    const platform::Vector3 rendererScale = node()->lossyScale();
    const Setting& setting = settings[DEFAULT_SETTING];
    for (uint32_t cellIndex : region.cells) {
        const Cell& cell = cellsMap[cellIndex];
        const int32_t x = static_cast<int32_t>(cellIndex % static_cast<uint32_t>(mapWidth));
        const int32_t y = static_cast<int32_t>(cellIndex / static_cast<uint32_t>(mapWidth));
        if (cell.element == Cell::Element::Reef) {
            const platform::Node* reef = cell.index < setting.reefs.size() ? setting.reefs[cell.index].get() : nullptr;
            if (!reef)
                continue;
            // Cloned at the cell's point without a turn, under the renderer.
            const platform::Vector3 at = map->MapToWorldPoint(x, y, true);
            const platform::Matrix4 reefWorld =
                rendererWorld * LocalMatrix(platform::Vector3(toRenderer * platform::Vector4(at, 1.0f)),
                                            glm::normalize(glm::inverse(rendererRotation) * platform::kIdentity),
                                            reef->localScale());
            for (platform::MeshRenderer* r :
                 const_cast<platform::Node*>(reef)->GetComponentsInChildren<platform::MeshRenderer>(true)) {
                bool active = r->enabled();
                for (const platform::Node* n = r->node(); n && n != reef; n = n->parent())
                    active = active && n->activeSelf();
                if (active)
                    add(r, r->sharedMaterial(), meshOf(r), Below(reefWorld, reef, r->node()));
            }
            continue;
        }
        if (!cell.data || !cell.data->mapTile)
            continue;
        const MapTile& model = *cell.data->mapTile;
        const platform::Node* tileRoot = model.node();
        const platform::Vector3 tilePosition = position() + platform::Vector3(x, -y, 0);
        const platform::Quaternion tileRotation = glm::normalize(glm::inverse(rendererRotation) * rendererRotation);
        const platform::Matrix4 tileWorld =
            rendererWorld * LocalMatrix(platform::Vector3(toRenderer * platform::Vector4(tilePosition, 1.0f)),
                                        tileRotation, tileRoot->localScale());
        const platform::Quaternion tileWorldRotation = rendererRotation * tileRotation;
        if (const auto* drawn = dynamic_cast<const platform::MeshRenderer*>(model.tileRendere.get()))
            add(drawn, CellMaterial(cell), meshOf(drawn), Below(tileWorld, tileRoot, drawn->node()));
        // The art's own children, then the coast pieces, as they hang under a tile.
        for (int i = 0; i < tileRoot->childCount(); ++i) {
            const platform::Node* child = tileRoot->child(i);
            const auto* drawn = child->GetComponent<platform::MeshRenderer>();
            if (drawn && drawn->enabled() && child->activeSelf() && !child->GetComponent<Environment>())
                add(drawn, drawn->sharedMaterial(), meshOf(drawn), tileWorld * LocalMatrix(*child));
        }
        const platform::MeshFilter* borderModel = borderData ? borderData->borderTemplate.get() : nullptr;
        if (cell.border && borderModel) {
            const platform::Node* borderRoot = borderModel->node();
            // Cloned at the tile's own pose, under the tile.
            const platform::Vector3 tileAt(tileWorld[3]);
            const platform::Matrix4 borderWorld =
                tileWorld * LocalMatrix(platform::Vector3(glm::inverse(tileWorld) * platform::Vector4(tileAt, 1.0f)),
                                        glm::normalize(glm::inverse(tileWorldRotation) * tileWorldRotation),
                                        borderRoot->localScale());
            const auto* drawn = borderRoot->GetComponent<platform::MeshRenderer>();
            if (drawn && drawn->enabled())
                add(drawn, drawn->sharedMaterial(), borderData->GetMesh(GetTileMask(x, y)).get(), borderWorld);
        }
        const Environment* element = cell.element == Cell::Element::Tree ? nullptr : CellModel(cell);
        if (!element)
            continue;
        // Cloned, then put under the tile keeping its pose, then moved to its place on the tile.
        const platform::Node* elementRoot = element->node();
        const platform::Vector3 tileScale = rendererScale * tileRoot->localScale();
        platform::Vector3 scale = elementRoot->localScale();
        for (int k = 0; k < 3; ++k)
            scale[k] = tileScale[k] != 0.0f ? scale[k] / tileScale[k] : scale[k];
        const platform::Vector3 place = cell.element == Cell::Element::Road ? platform::Vector3(0.0f, 0.0f, ROAD_DEPTH)
                                        : cell.element == Cell::Element::Props
                                            ? platform::Vector3(0.0f, 0.0f, map->MapToWorldPoint(x, y, true).z)
                                            : platform::Vector3(cell.jitter, map->MapToWorldPoint(x, y, true).z);
        const platform::Matrix4 elementWorld =
            tileWorld *
            LocalMatrix(place, glm::normalize(glm::inverse(tileWorldRotation) * elementRoot->localRotation()), scale);
        const auto* road = dynamic_cast<const worldmap::Road*>(element);
        const platform::Node* overlay = road && road->meshFilter ? road->meshFilter->node() : nullptr;
        addModel(*element, elementWorld, CellCreeped(cell), overlay);
        // The creep frame over a road; its clear frame is not drawn when the piece says so.
        if (overlay && (cell.roadFrame != 0 || !road->clearFrameUndrawn))
            if (const auto* drawn = overlay->GetComponent<platform::MeshRenderer>())
                add(drawn, drawn->sharedMaterial(), road->meshFilter->sharedMesh().get(),
                    Below(elementWorld, elementRoot, overlay), cell.roadFrame);
    }
    // The meshes of a region that looks as it did when they were built are taken again.
    KeptWorld& kept = Kept();
    KeptWorld::Region* keptRegion = index < kept.regions.size() ? &kept.regions[index] : nullptr;
    const uint64_t content = keptRegion ? RegionContent(region) : 0;
    std::vector<std::string> signatures;
    for (const Part& part : parts)
        signatures.push_back(part.signature);
    bool same = keptRegion && keptRegion->content == content && keptRegion->parts.size() == parts.size();
    for (size_t k = 0; same && k < parts.size(); ++k)
        same = keptRegion->parts[k].look == signatures[k] && keptRegion->parts[k].mesh;
    if (keptRegion && !same) {
        keptRegion->content = content;
        keptRegion->parts.clear();
    }
    for (size_t k = 0; k < parts.size(); ++k) {
        const Part& part = parts[k];
        if (same) {
            AddRegionNode(region, index, keptRegion->parts[k].mesh, part.material);
            continue;
        }
        std::vector<platform::Vector3> vertices;
        std::vector<platform::Vector2> uv;
        std::vector<platform::Vector2> uv2;
        std::vector<platform::Color> colors;
        std::vector<int32_t> triangles;
        vertices.reserve(part.vertices);
        triangles.reserve(part.indices);
        for (const Part::Piece& piece : part.pieces) {
            const platform::Mesh* mesh = piece.mesh;
            const int32_t base = static_cast<int32_t>(vertices.size());
            for (const platform::Vector3& v : mesh->vertexData())
                vertices.emplace_back(piece.toWorld * platform::Vector4(v, 1.0f));
            const size_t n = mesh->vertexData().size();
            if (part.uv) {
                const platform::Vector2 scale(piece.uvTransform.x, piece.uvTransform.y);
                const platform::Vector2 offset(piece.uvTransform.z, piece.uvTransform.w);
                if (mesh->uvData().size() == n)
                    for (const platform::Vector2& t : mesh->uvData())
                        uv.push_back(t * scale + offset);
                else
                    uv.resize(uv.size() + n, offset);
            }
            if (part.uv2) {
                const size_t first = uv2.size();
                if (mesh->uv2Data().size() == n)
                    uv2.insert(uv2.end(), mesh->uv2Data().begin(), mesh->uv2Data().end());
                else
                    uv2.resize(first + n, platform::Vector2(0.0f));
                // As Road::SetMaskIndex writes the frame over the piece's four corners.
                if (piece.frame >= 0 && n >= 4) {
                    constexpr float kStep = 1.0f / static_cast<float>(worldmap::Road::COLS);
                    const float a = static_cast<float>(piece.frame % worldmap::Road::COLS) * kStep;
                    const float b = static_cast<float>(piece.frame / worldmap::Road::COLS) * kStep;
                    uv2[first] = {a, b};
                    uv2[first + 1] = {a, b + kStep};
                    uv2[first + 2] = {a + kStep, b + kStep};
                    uv2[first + 3] = {a + kStep, b};
                }
            }
            if (part.colors) {
                if (mesh->colorData().size() == n)
                    colors.insert(colors.end(), mesh->colorData().begin(), mesh->colorData().end());
                else
                    colors.resize(colors.size() + n, platform::Color::White());
            }
            for (int32_t t : mesh->triangleData())
                triangles.push_back(base + t);
        }
        auto mesh = std::make_shared<platform::Mesh>();
        mesh->name = "Region " + std::to_string(index);
        mesh->SetVertices(std::move(vertices));
        if (part.uv)
            mesh->SetUVs(std::move(uv));
        if (part.uv2)
            mesh->SetUV2s(std::move(uv2));
        if (part.colors)
            mesh->SetColors(std::move(colors));
        mesh->SetTriangles(std::move(triangles));
        // Made again from the record whenever the region changes: nothing reads it back.
        mesh->SetReleasedAfterUpload(true);
        if (keptRegion)
            keptRegion->parts.push_back({signatures[k], mesh});
        AddRegionNode(region, index, std::move(mesh), part.material);
    }
}

void MapRenderer::AddRegionNode(Region& region, size_t index, std::shared_ptr<platform::Mesh> mesh,
                                std::shared_ptr<platform::Material> material)
{
    platform::Node* n = platform::Node::Create("Region " + std::to_string(index), node());
    n->SetPosition(platform::Vector3(0.0f));
    n->SetRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    n->AddComponent<platform::MeshFilter>()->SetSharedMesh(std::move(mesh));
    n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::move(material));
    n->SetActive(region.drawn());
    region.merged.emplace_back(n);
}

uint64_t MapRenderer::RegionContent(const Region& region) const
{
    uint64_t hash = static_cast<uint64_t>(regionSize);
    for (uint32_t cellIndex : region.cells) {
        const Cell& cell = cellsMap[cellIndex];
        Mix(hash, cellIndex);
        Mix(hash, cell.data ? std::hash<std::string>()(cell.data->name) : 0);
        Mix(hash, static_cast<uint64_t>(cell.creepMask) | static_cast<uint64_t>(cell.customization) << 16 |
                      static_cast<uint64_t>(cell.roadFrame) << 24 | static_cast<uint64_t>(cell.element) << 32 |
                      static_cast<uint64_t>(cell.index) << 40 | static_cast<uint64_t>(cell.border) << 48);
        Mix(hash, Bits(cell.jitter.x) | Bits(cell.jitter.y) << 32);
        if (cell.border) {
            const int32_t x = static_cast<int32_t>(cellIndex % static_cast<uint32_t>(mapWidth));
            const int32_t y = static_cast<int32_t>(cellIndex / static_cast<uint32_t>(mapWidth));
            Mix(hash, static_cast<uint64_t>(GetTileMask(x, y)));
        }
    }
    return hash;
}

} // namespace worldmap
