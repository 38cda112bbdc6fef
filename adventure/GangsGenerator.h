#pragma once

// Chooses the cells where the gangs of a new scenario stand. The world is cut into square areas; each is rated by
// the buildings and the treasures in it, and the best areas give one spot each (near their centre, on water for a
// mostly wet area, else on ground or road) until enough spots are found. Unrated areas are taken in random order,
// and a spot too close to an earlier one uses its area up. Made for one generation and then dropped.

#include <cstdint>
#include <string>
#include <vector>

#include "grid/Pathfinder.h"
#include "worldgen/WorldGenerator.h"

namespace gamedata {
class ScenarioResources;
}
namespace worldmap {
class WorldMap;
}

namespace adventure {

class GangsGenerator
{
public:
    using Point = grid::Pathfinder::Point;
    using Tile = worldgen::WorldGenerator::Tile;

    static constexpr float MIN_DISTANCE = 3.0f;

    class GangsArea
    {
    public:
        static constexpr float ELEMENT_RATING = 0.1f;
        static constexpr float GROUND_TREASURE_RATING = 0.2f;
        static constexpr float WATER_TREASURE_RATING = 0.3f;
        static constexpr int32_t MIN_ELEMENT_RANGE = 1;

        int32_t left = 0;
        int32_t top = 0;
        int32_t size = 0;
        int32_t waters = 0;
        // Cells of towns, villages, taverns, castles and dungeons.
        int32_t elements = 0;
        int32_t treasures = 0;

        GangsArea(int32_t left, int32_t top, int32_t size);

        float waterRate() const;
        float TREASURE_RATE() const;
        float rating() const;

        // World cells; the grid keeps the tile byte of each, or TREASURE where a treasure record lies.
        void SetTile(int32_t x, int32_t y, uint8_t type);
        uint8_t GetTileType(int32_t x, int32_t y) const;
        bool Contains(int32_t x, int32_t y) const;

        // The first cell of the centre-out walk whose type is allowed and whose in-area neighbours are too, in world
        // cells.
        bool GetOptimalSpot(Point& spot, const std::vector<uint8_t>& types) const;
        // Area-local cell; neighbours outside the area are not examined.
        bool CheckTypesInRange(int32_t x, int32_t y, int32_t range, const std::vector<uint8_t>& types) const;
        // The index-th area-local cell of a walk in square rings out from the centre, with its type; an even size
        // visits every cell once.
        Tile GetTileByIndex(int32_t index) const;

        std::string ToString() const;

    private:
        bool ContainsLocal(int32_t x, int32_t y) const { return x >= 0 && x < size && y >= 0 && y < size; }
        std::vector<uint8_t> tilesmap;
    };

    // Higher rating first.
    class GangsAreaRatingComparer
    {
    public:
        bool operator()(const GangsArea& a, const GangsArea& b) const { return a.rating() > b.rating(); }
    };

    // Reads the world record and the treasures of the holder's scenario record.
    GangsGenerator(const worldmap::WorldMap& map, const gamedata::ScenarioResources& resources);

    // Spots in the order found; fewer than areas x gangsSpotsRate when areas give no acceptable spot.
    std::vector<Point> GenerateGangsSpots(int32_t areaSize, float gangsSpotsRate);

    GangsArea GetGangsArea(int32_t left, int32_t top, int32_t size, const std::vector<Tile>& tiles) const;
    static bool GetGangsSpotInArea(const GangsArea& area, Point& spot);
    static bool CheckGangsSpot(Point spot, const std::vector<Point>& spots);

private:
    const worldmap::WorldMap& map;
    const gamedata::ScenarioResources& resources;
};

} // namespace adventure
