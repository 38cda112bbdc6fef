#pragma once

// The saved world: size, tile bytes, the buildings grouped by island, the treasure spots, the capital, and the
// per-cell layers that change during play (element choices, fog, creep) with the dug cells.
//
// Built once from a finished generation; from then on it is the only description of the world. Its JSON form lists
// the public fields below in declaration order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/Pathfinder.h"
#include "platform/Json.h"
#include "worldgen/Array2D.h"
#include "worldgen/WorldGenerator.h"

namespace worldgen {

class WorldMapData
{
public:
    using Tile = WorldGenerator::Tile;
    using Point = grid::Pathfinder::Point;

    struct Coordinate
    {
        int32_t x = 0;
        int32_t y = 0;

        // Spelled so: the name callers use.
        bool Equil(const Coordinate& other) const { return x == other.x && y == other.y; }
        static float SqrDistance(const Coordinate& a, const Coordinate& b);
        friend bool operator==(const Coordinate&, const Coordinate&) = default;

        template <class V> void fields(V& v)
        {
            v("x", x);
            v("y", y);
        }
    };

    struct MapElement
    {
        // Set by the scenario to the id of the building's record; 0 when built.
        int32_t id = 0;
        int32_t x = 0;
        int32_t y = 0;
        uint8_t type = 0;

        MapElement() = default;
        MapElement(int32_t x, int32_t y) : x(x), y(y) {}
        MapElement(int32_t x, int32_t y, uint8_t type) : x(x), y(y), type(type) {}

        Point mapPoint() const { return {x, y}; }
        friend bool operator==(const MapElement&, const MapElement&) = default;

        template <class V> void fields(V& v)
        {
            v("id", id);
            v("x", x);
            v("y", y);
            v("type", type);
        }
    };

    struct Island
    {
        std::vector<MapElement> towns;
        std::vector<MapElement> villages;
        std::vector<MapElement> castles;
        std::vector<MapElement> taverns;
        std::vector<MapElement> dungeons;
        // Signposts.
        std::vector<MapElement> pointers;
        // True only for the island the capital was taken from.
        bool startLocation = false;
        // Not saved: the cell, in its generator block's coordinates, of the building that created the island.
        Point location;

        // The mean cell of the towns, rounded half to even; an island without towns holds a single building, and
        // that building's cell stands for it.
        Point mapLocation() const;

        // Equal in every saved field; location is not saved.
        friend bool operator==(const Island& a, const Island& b)
        {
            return a.towns == b.towns && a.villages == b.villages && a.castles == b.castles && a.taverns == b.taverns &&
                   a.dungeons == b.dungeons && a.pointers == b.pointers && a.startLocation == b.startLocation;
        }

        template <class V> void fields(V& v)
        {
            v("towns", towns);
            v("villages", villages);
            v("castles", castles);
            v("taverns", taverns);
            v("dungeons", dungeons);
            v("pointers", pointers);
            v("startLocation", startLocation);
        }
    };

    // A road cell with its four neighbours; not saved.
    struct Crossroad
    {
        Tile origin;
        Tile top;
        Tile right;
        Tile down;
        Tile left;

        // How many of the four arms are road.
        int32_t routes() const;
    };

    static constexpr uint8_t DEFAULT_FOG = 1;
    static constexpr int32_t DUNGEON_CREEP = 2147483647;
    // The largest side a saved world may have (the largest map template makes 256), and the largest creep tumour
    // id a creep cell may carry, far below DUNGEON_CREEP so that the ids issued after it never reach that.
    static constexpr int32_t MAX_SIDE = 1024;
    static constexpr int32_t MAX_TUMOR_ID = 1'000'000'000;

    int32_t width = 0;
    int32_t height = 0;
    // The position in this list is an island's identity for other records.
    std::vector<Island> islands;
    // Candidate treasure spots, with the tile byte of the cell.
    std::vector<MapElement> treasures;
    std::vector<Coordinate> digging;
    // A castle, or a village in a world without castles; in no island's lists. Absent only in a world without
    // castles and villages.
    std::optional<MapElement> capital;
    // Per-cell arrays, cell (x, y) at x + y * width.
    std::vector<uint8_t> tilesData;
    // A value of 128 or more is the renderer's stored art choice plus 128.
    std::vector<uint8_t> elementsData;
    std::vector<uint8_t> fogsMap;
    std::vector<int32_t> creepsMap;
    // The save this record was written with, the same number the scenario record of that save carries; 0 in a text
    // written before saves carried one (such a record matches any scenario).
    int32_t generation = 0;

    WorldMapData() = default;
    // From a finished generation.
    explicit WorldMapData(const WorldGenerator& generator);
    // From a world tile map and the finished blocks it was merged from.
    WorldMapData(int32_t worldSize, const Array2D<uint8_t>& tiles, const std::vector<WorldGenerator::Block>& blocks);

    bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    // The cell accessors expect cells inside the map.
    uint8_t GetTile(int32_t x, int32_t y) const { return tilesData[Index(x, y)]; }
    uint8_t GetElement(int32_t x, int32_t y) const { return elementsData[Index(x, y)]; }
    void SetElement(int32_t x, int32_t y, uint8_t value) { elementsData[Index(x, y)] = value; }
    uint8_t GetFog(int32_t x, int32_t y) const { return fogsMap[Index(x, y)]; }
    // False when the cell holds the value already.
    bool SetFog(int32_t x, int32_t y, uint8_t value);
    int32_t GetCreep(int32_t x, int32_t y) const { return creepsMap[Index(x, y)]; }
    void SetCreep(int32_t x, int32_t y, int32_t value) { creepsMap[Index(x, y)] = value; }

    // That kind's lists of all islands joined, islands in order.
    std::vector<MapElement> GetTowns() const;
    std::vector<MapElement> GetVillages() const;
    std::vector<MapElement> GetCastles() const;
    std::vector<MapElement> GetTaverns() const;
    std::vector<MapElement> GetDungeons() const;
    // The cell below the capital; (0, 1) without a capital.
    Point GetCapitalSpawnPoint() const;

    // In-map cells within a disc, dx outer and dy inner, the centre excluded.
    std::vector<Tile> GetTilesAround(int32_t x, int32_t y, int32_t range) const;
    // In-map cells of a square, rows outer, whose tile is in types (every cell when types is empty).
    std::vector<Tile> GetTilesBlock(int32_t left, int32_t top, int32_t size, const std::vector<uint8_t>& types) const;
    // A road cell next to (x, y) with three or four road arms.
    bool FindCrossroad(int32_t x, int32_t y, Crossroad& crossroad) const;
    // Cells outside the map read as water.
    Crossroad GetCrossroad(int32_t x, int32_t y) const;
    // Follows the road from a crossroad along one arm and returns the last building of the island met on the way,
    // or nullptr. Forks are taken at random (engine's global source). The pointer is into this record.
    const MapElement* FindRoadRouteElement(const Tile& origin, const Tile& direction, const Island& island) const;

    // The saved text; Load checks what it reads: a square world of at most MAX_SIDE cells a side, sizes of the
    // per-cell arrays and cells inside the map, or it fails naming source (the settings key) and the field, and
    // leaves out unchanged. It mends a building whose type byte is not its list's, and clears creep cells whose
    // tumour id is above MAX_TUMOR_ID, telling each repair (and each member the text leaves out) in the result.
    std::string Save() const;
    static platform::LoadResult Load(std::string_view text, WorldMapData& out,
                                     std::string_view source = "WorldMapData");

    // Equal in every saved field.
    friend bool operator==(const WorldMapData&, const WorldMapData&) = default;

    template <class V> void fields(V& v)
    {
        v("width", width);
        v("height", height);
        v("islands", islands);
        v("treasures", treasures);
        v("digging", digging);
        v("capital", capital);
        v("tilesData", tilesData);
        v("elementsData", elementsData);
        v("fogsMap", fogsMap);
        v("creepsMap", creepsMap);
        v("generation", generation);
    }

private:
    static constexpr int32_t GROUND_LAYER = 0;
    static constexpr int32_t WATER_LAYER = 1;
    static constexpr int32_t OBSTACLE_LAYER = 2;
    static constexpr uint8_t GROUND_MASK = 1;
    static constexpr uint8_t WATER_MASK = 2;
    static constexpr uint8_t ISLAND_MASK = 5;
    // Up, down, left, right, as the road queries try them.
    static constexpr int32_t roadsOffsets[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

    size_t Index(int32_t x, int32_t y) const;
    void Build(int32_t worldSize, const Array2D<uint8_t>& tiles, const std::vector<WorldGenerator::Block>& blocks);
    void AssignIslands(const std::vector<WorldGenerator::Block>& blocks);
    void CollectTreasures(const std::vector<WorldGenerator::Block>& blocks);
    void ChooseCapital();
    void GenerateCreep();
    std::optional<Tile> NextRoadTile(const Tile& from, const Tile& previous) const;
    const MapElement* GetConnectedElement(const Tile& road, const Island& island) const;
    static const MapElement* FindElement(const std::vector<MapElement>& list, int32_t x, int32_t y);
    bool Check(std::string& field, std::string& message) const;
    void Mend(std::string_view source, platform::LoadResult& result);
};

} // namespace worldgen

// The capital is written as its element object, or as null in a world without castles and villages.
template <> struct platform::json::Codec<std::optional<worldgen::WorldMapData::MapElement>>
{
    using Element = worldgen::WorldMapData::MapElement;
    static void Write(Writer& w, const std::optional<Element>& value)
    {
        if (value)
            w.Value(*value);
        else
            w.Null();
    }
    static bool Read(Reader& r, const Value& j, std::optional<Element>& value)
    {
        value.reset();
        if (j.IsNull())
            return true;
        Element element;
        if (!r.Read(j, element))
            return false;
        value = element;
        return true;
    }
};
