/*
 * Picks gang cells by scoring square areas of the world. GenerateGangsSpots has GetGangsArea fill
 * a small grid per area from the world tiles and then the treasures, sorts the areas by rating,
 * and takes them one at a time. GetGangsSpotInArea chooses water or land and searches outward from
 * the centre, and CheckGangsSpot keeps the results apart. Tile access uses world cells, while the
 * centre-out walk and the neighbour test use cells local to the area, so left and top are added
 * between them.
 */
#include "adventure/GangsGenerator.h"

#include <algorithm>

#include "gamedata/ScenarioResources.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "worldmap/WorldMap.h"

namespace adventure {

namespace {

using worldgen::WorldGenerator;

// Relies on the building types having consecutive values: any type numbered between TOWN and
// DUNGEON counts as a building.
bool IsStructure(uint8_t type)
{
    return type >= WorldGenerator::TOWN && type <= WorldGenerator::DUNGEON;
}

bool IsAllowed(uint8_t type, const std::vector<uint8_t>& types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

// Each side is widened before multiplying, so the product is formed in size_t. Cells that are
// never set keep type 0.
GangsGenerator::GangsArea::GangsArea(int32_t left, int32_t top, int32_t size)
    : left(left), top(top), size(size), tilesmap(static_cast<size_t>(size) * static_cast<size_t>(size), 0)
{}

// The size must not be zero; GenerateGangsSpots turns away such sizes before it builds an area.
float GangsGenerator::GangsArea::waterRate() const
{
    return static_cast<float>(waters) / static_cast<float>(size * size);
}

// Exactly half water still counts as ground: in an area of size 4, 8 water cells give 0.5 and the
// ground rating, 9 give the water rating.
float GangsGenerator::GangsArea::TREASURE_RATE() const
{
    return waterRate() > 0.5f ? WATER_TREASURE_RATING : GROUND_TREASURE_RATING;
}

// Three building cells and two treasures rate 0.3 + 0.4 = 0.7 on land, and 0.3 + 0.6 = 0.9 in a
// mostly wet area.
float GangsGenerator::GangsArea::rating() const
{
    return static_cast<float>(elements) * ELEMENT_RATING + static_cast<float>(treasures) * TREASURE_RATE();
}

void GangsGenerator::GangsArea::SetTile(int32_t x, int32_t y, uint8_t type)
{
    if (Contains(x, y))
        tilesmap[static_cast<size_t>((x - left) + (y - top) * size)] = type;
}

uint8_t GangsGenerator::GangsArea::GetTileType(int32_t x, int32_t y) const
{
    return Contains(x, y) ? tilesmap[static_cast<size_t>((x - left) + (y - top) * size)] : WorldGenerator::WATER;
}

bool GangsGenerator::GangsArea::Contains(int32_t x, int32_t y) const
{
    return x >= left && x < left + size && y >= top && y < top + size;
}

// Ring m is the border of a square 2m cells wide, and the (2m - 2) squared cells inside it come
// first. For size 4 and index 7: m is 2, edge 3, t = 7 - 4 = 3, so side 1 and u 0, which is local
// cell (3, 0).
GangsGenerator::Tile GangsGenerator::GangsArea::GetTileByIndex(int32_t index) const
{
    const int32_t half = size / 2;
    int32_t m = 1;
    while (index >= (2 * m) * (2 * m))
        ++m;
    const int32_t edge = 2 * m - 1;
    const int32_t t = index - (2 * m - 2) * (2 * m - 2);
    const int32_t side = t / edge;
    const int32_t u = t - side * edge;
    int32_t x = 0;
    int32_t y = 0;
    // The sides run along the top, right, bottom and left. Each stops one cell short of the next
    // corner, which opens the following side, so no corner is visited twice.
    switch (side) {
    case 0:
        x = half - m + u;
        y = half - m;
        break;
    case 1:
        x = half + m - 1;
        y = half - m + u;
        break;
    case 2:
        x = half + m - 1 - u;
        y = half + m - 1;
        break;
    default:
        x = half - m;
        y = half + m - 1 - u;
        break;
    }
    return Tile(x, y, GetTileType(x + left, y + top));
}

bool GangsGenerator::GangsArea::CheckTypesInRange(int32_t x, int32_t y, int32_t range,
                                                  const std::vector<uint8_t>& types) const
{
    for (int32_t dx = -range; dx <= range; ++dx)
        for (int32_t dy = -range; dy <= range; ++dy) {
            if ((dx == 0 && dy == 0) || !ContainsLocal(x + dx, y + dy))
                continue;
            // A treasure cell is marked TREASURE, which is in neither list used for gangs, so no
            // spot lies directly beside a treasure of the same area, diagonals included.
            if (!IsAllowed(GetTileType(x + dx + left, y + dy + top), types))
                return false;
        }
    return true;
}

bool GangsGenerator::GangsArea::GetOptimalSpot(Point& spot, const std::vector<uint8_t>& types) const
{
    for (int32_t index = 0; index < size * size; ++index) {
        const Tile tile = GetTileByIndex(index);
        // An odd size walks past the area's edge.
        if (!ContainsLocal(tile.x, tile.y))
            continue;
        if (IsAllowed(tile.type, types) && CheckTypesInRange(tile.x, tile.y, MIN_ELEMENT_RANGE, types)) {
            spot = Point(tile.x + left, tile.y + top);
            return true;
        }
    }
    // The caller's spot is left untouched when nothing fits.
    return false;
}

std::string GangsGenerator::GangsArea::ToString() const
{
    return "[GangsArea: x=" + platform::FormatInt(left) + ", y=" + platform::FormatInt(top) +
           ", size=" + platform::FormatInt(size) + "]";
}

GangsGenerator::GangsGenerator(const worldmap::WorldMap& map, const gamedata::ScenarioResources& resources)
    : map(map), resources(resources)
{}

std::vector<GangsGenerator::Point> GangsGenerator::GenerateGangsSpots(int32_t areaSize, float gangsSpotsRate)
{
    std::vector<Point> spots;
    if (areaSize <= 0)
        return spots;
    const worldgen::WorldMapData& world = resources.worldMapData;
    // Whole areas only: a width of 50 with areas of 8 gives 6 columns, and the last 2 cells belong
    // to no area.
    const int32_t columns = map.width() / areaSize;
    const int32_t rows = map.height() / areaSize;
    std::vector<GangsArea> areas;
    for (int32_t i = 0; i < columns; ++i)
        for (int32_t j = 0; j < rows; ++j) {
            const int32_t left = i * areaSize;
            const int32_t top = j * areaSize;
            areas.push_back(GetGangsArea(left, top, areaSize, world.GetTilesBlock(left, top, areaSize, {})));
        }
    // Stable, so that one seed gives one world.
    std::stable_sort(areas.begin(), areas.end(), GangsAreaRatingComparer());

    // The fraction is dropped: 36 areas at a rate of 0.4 make 14.4, so 14 spots are wanted. It is
    // computed before the loop, which shrinks the list.
    const auto target = static_cast<size_t>(static_cast<float>(areas.size()) * gangsSpotsRate);
    while (spots.size() < target && !areas.empty()) {
        size_t index = 0;
        // Sorted: once the first rates 0, all the rest do.
        if (areas.front().rating() == 0.0f)
            index = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(areas.size())));
        // A copy is needed because the element is erased next. Erasing before the spot is tested
        // makes each pass use up one area, so the loop ends even if no spot is accepted.
        const GangsArea area = areas[index];
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(index));
        Point spot;
        if (GetGangsSpotInArea(area, spot) && CheckGangsSpot(spot, spots))
            spots.push_back(spot);
    }
    return spots;
}

GangsGenerator::GangsArea GangsGenerator::GetGangsArea(int32_t left, int32_t top, int32_t size,
                                                       const std::vector<Tile>& tiles) const
{
    GangsArea area(left, top, size);
    for (const Tile& tile : tiles) {
        if (IsStructure(tile.type))
            ++area.elements;
        else if (tile.type == WorldGenerator::WATER)
            ++area.waters;
        // SetTile expects world cells and ignores those outside the area.
        area.SetTile(tile.x, tile.y, tile.type);
    }
    for (const gamedata::ScenarioData::Treasure& treasure : resources.scenarioData.treasures) {
        if (!area.Contains(treasure.x, treasure.y))
            continue;
        // Treasures are laid over the tiles after the water was counted, so a treasure on water
        // still leaves its cell in the water rate. Two records on one cell count twice.
        ++area.treasures;
        area.SetTile(treasure.x, treasure.y, WorldGenerator::TREASURE);
    }
    return area;
}

bool GangsGenerator::GetGangsSpotInArea(const GangsArea& area, Point& spot)
{
    static const std::vector<uint8_t> water = {WorldGenerator::WATER};
    static const std::vector<uint8_t> land = {WorldGenerator::GROUND, WorldGenerator::ROAD};
    // The same one-half limit as in TREASURE_RATE, so an area rated as water is also searched for
    // water.
    return area.GetOptimalSpot(spot, area.waterRate() > 0.5f ? water : land);
}

// Squares are compared to avoid a root. Spots 2 cells apart both ways give 8, below 9, and are
// refused; 3 cells apart in a straight line give 9 and pass.
bool GangsGenerator::CheckGangsSpot(Point spot, const std::vector<Point>& spots)
{
    for (const Point& other : spots)
        if (Point::SqrDistance(spot, other) < MIN_DISTANCE * MIN_DISTANCE)
            return false;
    return true;
}

} // namespace adventure
