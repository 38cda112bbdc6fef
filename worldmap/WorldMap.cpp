/*
 * Holds the world as a grid of cells and answers what lies at a cell or point: tile type, zone,
 * fog, creep, dug spots and treasure. A world comes from Generate, which finishes in a callback,
 * or from Load, which finishes before it returns; both set the resources and the size before Init
 * builds the pathfinder grid and zones. The saved record is the source of the cell data, while the
 * pathfinder keeps a bit mask per cell derived from it. Code that changes fog has to update both,
 * as SetFog does. The overloads that take a world point turn it into a cell and then ask the same
 * question.
 */
#include "worldmap/WorldMap.h"

#include <cmath>

#include "foundation/Game.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/MapTile.h"
#include "worldmap/Pointer.h"

namespace worldmap {

using worldgen::WorldGenerator;

// A clone copies the references and templates listed here; the members left out, such as the
// pathfinder grid, the resources and the structure registries, start empty until the clone gets
// its own world.
WorldMap::WorldMap(const WorldMap& other)
    : grid::Map(other), generator(other.generator), worldView(other.worldView), mapRenderer(other.mapRenderer),
      demoView(other.demoView), mapTemplates(other.mapTemplates)
{}

WorldMap::~WorldMap() = default;

WorldMap* WorldMap::Find()
{
    // The found map is kept between calls, and the scene is searched again only when the kept
    // reference is empty.
    if (!*worldMapReference)
        *worldMapReference = platform::FindFirst<WorldMap>();
    return worldMapReference->get();
}

// Draws one template at random and hands it to the generator. If there is no usable template or
// generator it logs the reason and returns without running completed.
void WorldMap::Generate(gamedata::ScenarioResources* scenarioResources, std::function<void()> completed)
{
    resources = scenarioResources;
    callback = std::move(completed);
    if (mapTemplates.empty() || !generator) {
        platform::Log("WorldMap: no map template or no generator to make a world with");
        return;
    }
    const int32_t index = platform::Random::Range(0, static_cast<int32_t>(mapTemplates.size()));
    const worldgen::MapTemplate* mapTemplate = mapTemplates[static_cast<size_t>(index)].get();
    if (!mapTemplate) {
        platform::Log("WorldMap: map template " + std::to_string(index) + " is gone");
        return;
    }
    // The generator may outlive the map: the callback must not reach a destroyed one.
    platform::Ref<WorldMap> self(this);
    generator->Generate(*mapTemplate, [self](WorldGenerator* finished) {
        if (WorldMap* map = self.get())
            map->OnGenerationCompleted(finished);
    });
}

void WorldMap::OnGenerationCompleted(WorldGenerator* finished)
{
    foundation::LogTimer::Init(this);
    // The record must exist first: the size is taken from it, and Init reads its tiles and fog.
    const worldgen::WorldMapData& record = resources->CreateMapData(*finished);
    foundation::LogTimer::Log(this, "Generate World Map Data", true);
    SetMapSize(record.width, record.height);
    Init();
    foundation::LogTimer::Log(this, "Init World Map", true);
    // Runs last, so the callback finds the pathfinder and zones ready.
    if (callback)
        callback();
}

void WorldMap::Load(gamedata::ScenarioResources* scenarioResources)
{
    // Set before anything else, because data() reads the record from these resources.
    resources = scenarioResources;
    SetMapSize(data().width, data().height);
    foundation::LogTimer::Init(this);
    Init();
    foundation::LogTimer::Log(this, "Init World Map", true);
}

void WorldMap::Init()
{
    // Goes first so that the pathfinder grid and zones already exist when the renderer and the
    // base map are initialised.
    InitPathfinder();
    if (MapRenderer* renderer = mapRenderer.get())
        renderer->Init(this);
    if (demoView)
        if (auto* picture = dynamic_cast<WorldPicture*>(worldView.get()))
            picture->Show(generator.get());
    grid::Map::Init();
}

// Derives each cell's layer mask from the record and gives every connected piece of land a zone
// number. It builds a new grid, so obstacles set earlier through SetObstacle are gone afterwards
// and have to be set again.
void WorldMap::InitPathfinder()
{
    const worldgen::WorldMapData& record = data();
    const int32_t w = record.width;
    const int32_t h = record.height;
    pathfinderGrid = std::make_unique<grid::GridPathfinder>(w, h);
    std::vector<int32_t>& zones = zonesMap();
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    // A zone map that already has the right size keeps its numbers; the flood fill below then runs
    // only for land still marked EMPTY_ZONE.
    if (zones.size() != cells)
        zones.assign(cells, EMPTY_ZONE);
    // 32 bits: ordinary worlds have more isolated reefs than a byte can number.
    int32_t counter = 1;
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            // Cells are stored row by row: in a world 10 wide, cell (3, 2) is at index 23.
            const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
            const uint8_t tile = record.tilesData[index];
            uint8_t bits = 0;
            if (tile != WorldGenerator::WATER) {
                bits |= 1u << GROUND_LAYER;
                // MarkZone fills the whole piece of land at once, so its other cells are no longer
                // empty when the loop reaches them. The counter is raised before use, which makes
                // 2 the first number given out here.
                if (zones[index] == EMPTY_ZONE)
                    MarkZone(x, y, ++counter);
                // Land other than plain ground or road keeps its ground bit and also gets the
                // obstacle bit, so it blocks the way but still belongs to a zone.
                if (tile != WorldGenerator::GROUND && tile != WorldGenerator::ROAD)
                    bits |= 1u << STATIC_OBSTACLE_LAYER;
            } else {
                bits |= 1u << WATER_LAYER;
                // All water shares one zone, even lakes that do not touch.
                zones[index] = WATER_ZONE;
            }
            // Fog is a separate bit on top of land or water, so SetFog can later lift it without
            // working out the rest of the mask again.
            if (record.fogsMap[index] != 0)
                bits |= 1u << FOG_LAYER;
            pathfinderGrid->SetLayer(x, y, bits);
        }
    }
}

// Breadth-first flood fill from a land cell that has no zone yet. It passes through any tile that
// is not water, obstacles included, so two cells of one zone are joined by land but not
// necessarily by a free path.
void WorldMap::MarkZone(int32_t x, int32_t y, int32_t zone)
{
    const worldgen::WorldMapData& record = data();
    std::vector<int32_t>& zones = zonesMap();
    const int32_t w = record.width;
    // A cell takes the zone as it enters the queue, which is also its in-queue mark: no cell is queued twice.
    std::vector<Point> queue;
    queue.reserve(64);
    queue.push_back({x, y});
    zones[static_cast<size_t>(x + y * w)] = zone;
    for (size_t head = 0; head < queue.size(); ++head) {
        // Copied, not referenced, because push_back below may move the queue's storage.
        const Point cell = queue[head];
        for (const Point& offset : zonesMapOffsets) {
            const Point next = cell + offset;
            // The bounds test comes before the index is built: a neighbour at x = -1 would
            // otherwise land on the end of the previous row.
            if (!record.Contains(next.x, next.y))
                continue;
            const size_t index = static_cast<size_t>(next.x + next.y * w);
            if (zones[index] != EMPTY_ZONE || record.tilesData[index] == WorldGenerator::WATER)
                continue;
            zones[index] = zone;
            queue.push_back(next);
        }
    }
}

void WorldMap::RenderWorld()
{
    if (MapRenderer* renderer = mapRenderer.get())
        renderer->RenderRect(0, 0, width(), height());
    // Raised even when there is no renderer, so listeners are told in either case.
    onWorldRendered(this);
}

void WorldMap::Register(Kind kind, gamedata::InteractiveElement* element)
{
    // Creates the registry on its first entry, so an empty optional means that nothing of that
    // kind was registered. An element that is not a structure is ignored, and a second one with
    // the same id replaces the first.
    auto file = [&](std::optional<Registry<gamedata::Structure>>& registry) {
        auto* structure = dynamic_cast<gamedata::Structure*>(element);
        if (!structure)
            return;
        if (!registry)
            registry.emplace();
        (*registry)[structure->id()] = structure;
    };
    switch (kind) {
    case Kind::Capital:
        // There is a single capital: a later one replaces it, and an element that is not a
        // structure leaves it null.
        capital = dynamic_cast<gamedata::Structure*>(element);
        break;
    case Kind::Castle:
        file(castles);
        break;
    case Kind::Town:
        file(towns);
        break;
    case Kind::Village:
        file(villages);
        break;
    case Kind::Tavern:
        file(taverns);
        break;
    case Kind::Dungeon:
        file(dungeons);
        break;
    case Kind::Pointer:
        if (auto* pointer = dynamic_cast<Pointer*>(element)) {
            if (!pointers)
                pointers.emplace();
            (*pointers)[pointer->id()] = pointer;
        }
        break;
    }
}

// --- Cells, tiles and points ---

bool WorldMap::Contains(int32_t x, int32_t y) const
{
    // Answers false before the resources are set, which lets the checks built on it be called on a
    // map without a world.
    return resources && data().Contains(x, y);
}

int32_t WorldMap::GetZone(Point cell) const
{
    // The index is not checked here, so the cell has to lie on the map and the zones have to be
    // built.
    return zonesMap()[static_cast<size_t>(cell.x + cell.y * data().width)];
}

int32_t WorldMap::GetZone(platform::Vector3 point)
{
    return GetZone(CellOf(point));
}

bool WorldMap::CheckZone(platform::Vector3 pointA, platform::Vector3 pointB)
{
    // Equal zones mean the same connected land, or water at both points.
    return GetZone(pointA) == GetZone(pointB);
}

MapTile* WorldMap::GetMapTile(platform::Vector3 point)
{
    const Point cell = CellOf(point);
    MapRenderer* renderer = mapRenderer.get();
    return renderer ? renderer->GetTile(cell.x, cell.y) : nullptr;
}

platform::Vector3 WorldMap::GetMapPosition(platform::Vector3 point)
{
    // Going to the cell and back snaps the point to its cell's own world position.
    return MapToWorldPoint(CellOf(point), true);
}

bool WorldMap::CheckTileType(int32_t x, int32_t y, uint8_t type) const
{
    return Contains(x, y) && data().GetTile(x, y) == type;
}

bool WorldMap::CheckTileType(platform::Vector3 point, uint8_t type)
{
    const Point cell = CellOf(point);
    return CheckTileType(cell.x, cell.y, type);
}

// Tests the square of side 2 * range + 1 around the cell, so range 1 covers nine cells and range 0
// only the cell itself. A cell outside the map counts as a mismatch, so the test fails when the
// square crosses the border.
bool WorldMap::CheckTilesAround(Point cell, uint8_t type, int32_t range) const
{
    for (int32_t x = cell.x - range; x <= cell.x + range; ++x)
        for (int32_t y = cell.y - range; y <= cell.y + range; ++y)
            if (!CheckTileType(x, y, type))
                return false;
    return true;
}

bool WorldMap::CheckTilesAround(platform::Vector3 point, uint8_t type, int32_t range)
{
    return CheckTilesAround(CellOf(point), type, range);
}

bool WorldMap::CheckTileTypes(platform::Vector3 point, const std::vector<uint8_t>& types)
{
    const Point cell = CellOf(point);
    // The tile is read once without a Contains test, unlike in CheckTileType, so the point is
    // expected to be on the map. An empty list of types gives false.
    const uint8_t tile = data().GetTile(cell.x, cell.y);
    for (uint8_t type : types)
        if (tile == type)
            return true;
    return false;
}

bool WorldMap::CheckPoint(platform::Vector3 point, Type type)
{
    const Point cell = CellOf(point);
    return pathfinderGrid->CheckLayerMask(cell.x, cell.y, GetMask(type));
}

bool WorldMap::CheckLocation(platform::Vector3 pointA, platform::Vector3 pointB)
{
    // Halves round to the even number, so 1.5 and 2.5 both become 2 and match, while 0.5 becomes 0
    // and does not match 1.5. Height (z) is not compared.
    return platform::RoundToEvenInt(pointA.x) == platform::RoundToEvenInt(pointB.x) &&
           platform::RoundToEvenInt(pointA.y) == platform::RoundToEvenInt(pointB.y);
}

void WorldMap::SetObstacle(int32_t x, int32_t y, bool obstacle)
{
    // Calls before the grid is built, or for a cell outside it, are ignored.
    if (!pathfinderGrid || !pathfinderGrid->Contains(x, y))
        return;
    const uint8_t bit = 1u << DYNAMIC_OBSTACLE_LAYER;
    const uint8_t bits = pathfinderGrid->GetMask(x, y);
    // Only the dynamic obstacle bit changes; the ground, water, static obstacle and fog bits are
    // written back as they were.
    pathfinderGrid->SetLayer(x, y, obstacle ? (bits | bit) : (bits & ~bit));
}

uint8_t WorldMap::GetMask(Type type)
{
    switch (type) {
    case Type::Water:
        return WATER_MASK;
    case Type::Air:
        return AIR_MASK;
    default:
        return GROUND_MASK;
    }
}

uint8_t WorldMap::GetMaskWithFog(Type type)
{
    switch (type) {
    case Type::Water:
        return WATER_WITH_FOG_MASK;
    case Type::Air:
        // Air uses the same mask in both functions, so asking for the fog variant changes nothing
        // for it.
        return AIR_MASK;
    default:
        return GROUND_WITH_FOG_MASK;
    }
}

// --- Fog ---

std::vector<WorldMap::Point> WorldMap::SetFog(platform::Vector3 point, float range, uint8_t value)
{
    std::vector<Point> changed;
    worldgen::WorldMapData& record = data();
    const Point center = CellOf(point);
    const int32_t r = static_cast<int32_t>(range);
    const float limit = range * range;
    const uint8_t bit = 1u << FOG_LAYER;
    for (int32_t x = center.x - r; x <= center.x + r; ++x) {
        for (int32_t y = center.y - r; y <= center.y + r; ++y) {
            if (!record.Contains(x, y))
                continue;
            const float dx = static_cast<float>(x - center.x);
            const float dy = static_cast<float>(y - center.y);
            // The limit itself is outside: range 2 leaves out the cell two steps away (4 is not
            // below 4), while range 2.5 takes in offset (2, 1), as 5 is below 6.25, but not (2,
            // 2), which gives 8. A range of 0 changes nothing, not even the centre.
            if (!(dx * dx + dy * dy < limit))
                continue;
            // A cell for which the record reports no change is left out of the mask update and of
            // the returned list.
            if (!record.SetFog(x, y, value))
                continue;
            const uint8_t bits = pathfinderGrid->GetMask(x, y);
            pathfinderGrid->SetLayer(x, y, value != 0 ? (bits | bit) : (bits & ~bit));
            changed.push_back({x, y});
        }
    }
    // Raised once after the whole circle is done, so listeners see the record and the pathfinder
    // in agreement, and not at all when nothing changed.
    if (!changed.empty())
        onFogUpdated(this, value, changed);
    return changed;
}

uint8_t WorldMap::GetFog(int32_t x, int32_t y) const
{
    // Outside the map this overload reports 0, the value for no fog; callers that need another
    // answer at the border pass their own.
    return GetFog(x, y, 0);
}

uint8_t WorldMap::GetFog(int32_t x, int32_t y, uint8_t borderValue) const
{
    return Contains(x, y) ? data().GetFog(x, y) : borderValue;
}

bool WorldMap::CheckFogVisibility(Point cell) const
{
    // The border value 1 makes cells outside the map count as not visible.
    return GetFog(cell.x, cell.y, 1) == 0;
}

bool WorldMap::CheckFogVisibility(platform::Vector3 point)
{
    return CheckFogVisibility(CellOf(point));
}

// --- Creep ---

int32_t WorldMap::GetCreep(int32_t x, int32_t y) const
{
    // Outside the map there is no creep, so CheckCreep is false there, and SetCreep likewise
    // ignores such cells.
    return Contains(x, y) ? data().GetCreep(x, y) : 0;
}

int32_t WorldMap::GetCreep(platform::Vector3 point)
{
    const Point cell = CellOf(point);
    return GetCreep(cell.x, cell.y);
}

bool WorldMap::CheckCreep(platform::Vector3 point)
{
    return GetCreep(point) > 0;
}

void WorldMap::SetCreep(int32_t x, int32_t y, int32_t value)
{
    if (Contains(x, y))
        data().SetCreep(x, y, value);
}

void WorldMap::SetCreep(const std::vector<Point>& points, int32_t value)
{
    for (const Point& cell : points)
        SetCreep(cell.x, cell.y, value);
}

// --- Digging and treasure ---

void WorldMap::Digging(platform::Vector3 point)
{
    const Point cell = CellOf(point);
    // The dug cell goes into the record, where CheckDiggingPoint looks for it; the heap is only
    // its picture and is skipped without a renderer.
    data().digging.push_back({cell.x, cell.y});
    if (MapRenderer* renderer = mapRenderer.get())
        renderer->RenderHeap(cell.x, cell.y);
}

bool WorldMap::CheckDiggingPoint(platform::Vector3 point)
{
    const Point cell = CellOf(point);
    for (const worldgen::WorldMapData::Coordinate& dug : data().digging)
        if (dug.x == cell.x && dug.y == cell.y)
            return true;
    return false;
}

bool WorldMap::CheckDiggingPossibility(platform::Vector3 point)
{
    // Roads and cells outside the map already fail here, before the renderer is asked.
    if (!CheckTileType(point, WorldGenerator::GROUND))
        return false;
    // The tile's own question, without making a tile for it.
    const MapRenderer* renderer = mapRenderer.get();
    const Point cell = CellOf(point);
    return renderer && renderer->IsMapTileCreepable(cell.x, cell.y);
}

// Rolls for a treasure at the point, and a success is remembered. This is therefore not a plain
// query: asking twice rolls twice, and each find lowers the chance nearby.
bool WorldMap::CheckHiddenTreasurePoint(platform::Vector3 point)
{
    // Starting at the minimum distance caps the result, so with no find that near the roll below
    // uses the full chance.
    float distance = HIDDEN_TREASURE_MIN_DISTANCE;
    for (const platform::Vector3& found : hiddenTreasuresPoints) {
        const float d = glm::distance(found, point);
        if (d < distance)
            distance = d;
    }
    const float roll = platform::Random::value();
    // The chance grows evenly with the distance to the nearest find: none on the same spot, half
    // of HIDDEN_TREASURE_CHANCE at half the minimum distance, all of it from the minimum distance
    // on.
    if (roll < distance / HIDDEN_TREASURE_MIN_DISTANCE * HIDDEN_TREASURE_CHANCE) {
        hiddenTreasuresPoints.push_back(point);
        return true;
    }
    return false;
}

std::optional<WorldMap::Point> WorldMap::GetTreasurePointById(int32_t id) const
{
    const auto& treasures = data().treasures;
    // The id is the position in the treasure list. Negative ids are turned away before the cast,
    // which would make them huge unsigned numbers.
    if (id < 0 || static_cast<size_t>(id) >= treasures.size())
        return std::nullopt;
    return treasures[static_cast<size_t>(id)].mapPoint();
}

} // namespace worldmap
