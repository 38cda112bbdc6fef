#pragma once

// The world generator: turns a map template into a world tile map, one island block at a time. Each block's
// heightmap is made on the main thread; its twelve layout phases run on a worker thread; the per-frame update polls
// for the end of the block, reports progress, starts the next block and merges the blocks at the end.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "worldgen/Array2D.h"
#include "worldgen/MapTemplate.h"

namespace worldgen {

class LandscapeGenerator;
class ProjectVarnek;

class WorldGenerator : public platform::Component
{
    PLATFORM_COMPONENT(WorldGenerator)
public:
    // Tile-type bytes of the world tile map, of every block grid and of every tile record.
    static constexpr uint8_t WATER = 0;
    static constexpr uint8_t GROUND = 1;
    static constexpr uint8_t FOREST = 2;
    static constexpr uint8_t ROCK = 3;
    static constexpr uint8_t REEF = 4;
    static constexpr uint8_t PROPS = 5;
    static constexpr uint8_t POINTER = 6;
    static constexpr uint8_t ROAD = 10;
    static constexpr uint8_t TOWN = 11;
    static constexpr uint8_t VILLAGE = 12;
    static constexpr uint8_t TAVERN = 13;
    static constexpr uint8_t CASTLE = 14;
    static constexpr uint8_t DUNGEON = 15;
    // Given to treasure spots in a block's list; never written into a grid.
    static constexpr uint8_t TREASURE = 20;

    // A cell with its type. Equal by x and y only: list searches ignore the type.
    struct Tile
    {
        int32_t x = 0;
        int32_t y = 0;
        uint8_t type = WATER;

        Tile() = default;
        Tile(int32_t x, int32_t y) : x(x), y(y) {}
        Tile(int32_t x, int32_t y, uint8_t type) : x(x), y(y), type(type) {}

        int32_t GetHashCode() const { return x ^ y; }
        friend bool operator==(const Tile& a, const Tile& b) { return a.x == b.x && a.y == b.y; }

        // Single precision, as every spacing rule compares them.
        static float SqrDistance(int32_t x, int32_t y, const Tile& tile);
        static float SqrDistance(const Tile& a, const Tile& b);
        static float Distance(const Tile& a, const Tile& b);
    };

    // One island block in work, in block-local cells; listed tiles carry their cell's type at the time of the query.
    class Block
    {
    public:
        Block(int32_t x, int32_t y, int32_t size);

        int32_t size;
        Array2D<uint8_t> tilesmap;
        // The block's top-left corner in world cells.
        int32_t x;
        int32_t y;
        // Land cells counted by the landscape phase.
        int32_t square = 0;
        std::vector<Tile> coast;
        // Interior land on a 4-cell lattice: sites of taverns, villages and dungeons.
        std::vector<Tile> resources;
        // Spot candidates after the landscape phase, the spots themselves after the spots phase.
        std::vector<Tile> treasures;
        std::vector<Tile> towns;
        std::vector<Tile> villages;
        std::vector<Tile> castles;
        std::vector<Tile> taverns;
        std::vector<Tile> dungeons;
        std::vector<Tile> roads;
        std::vector<Tile> pointers;

        uint8_t GetType(int32_t tx, int32_t ty) const { return tilesmap(tx, ty); }
        void SetTile(int32_t tx, int32_t ty, uint8_t type) { tilesmap(tx, ty) = type; }
        void SetTile(const Tile& tile) { tilesmap(tile.x, tile.y) = tile.type; }
        void SetTiles(const std::vector<Tile>& tiles);
        bool LocalContains(int32_t tx, int32_t ty) const { return tx >= 0 && tx < size && ty >= 0 && ty < size; }
        platform::Rect rect() const;
        // A world point; left and top edges included.
        bool Contains(int32_t wx, int32_t wy) const;
        bool Overlaps(const Block& other) const;
        platform::Vector2 GetWorldPoint(const Tile& tile) const;
        // The land centre: the middle cell, else the first land cell around it, else the middle cell as water.
        Tile center() const;

        // Cells within a disc: dx outer, dy inner, centre excluded.
        std::vector<Tile> GetTilesAround(int32_t tx, int32_t ty, int32_t range) const;
        // The same cells in the same order, without making a list; visit returns false to stop.
        template <class F> void VisitTilesAround(int32_t tx, int32_t ty, int32_t range, F&& visit) const
        {
            // dx * dx + dy * dy < (range + 0.5)^2 for integers
            const int32_t limit = range * range + range;
            for (int32_t dx = -range; dx <= range; ++dx)
                for (int32_t dy = -range; dy <= range; ++dy) {
                    const int32_t cx = tx + dx;
                    const int32_t cy = ty + dy;
                    if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= limit && LocalContains(cx, cy) &&
                        !visit(Tile(cx, cy, GetType(cx, cy))))
                        return;
                }
        }
        // The square ring at distance range.
        std::vector<Tile> GetTilesInRange(int32_t tx, int32_t ty, int32_t range) const;
        std::vector<Tile> GetTopTilesInRange(int32_t tx, int32_t ty, int32_t range) const;
        std::vector<Tile> GetTopTiles(int32_t tx, int32_t ty, int32_t left, int32_t top) const;
        std::vector<Tile> GetBottomTiles(int32_t tx, int32_t ty, int32_t range) const;
        // Left, right, above, below.
        std::vector<Tile> GetConnectedTiles(int32_t tx, int32_t ty) const;
        std::vector<Tile> GetConnectedTiles(int32_t tx, int32_t ty, uint8_t type) const;
        std::vector<Tile> GetArea(int32_t left, int32_t top, int32_t range, uint8_t type) const;
        // Every in-block cell of the square around (tx, ty), centre excluded, has one of the types.
        bool CheckTilesAround(int32_t tx, int32_t ty, int32_t range, std::initializer_list<uint8_t> types) const;

        void SetTowns(std::vector<Tile> list) { towns = std::move(list); }
        void SetTaverns(std::vector<Tile> list) { taverns = std::move(list); }
        void SetVillages(std::vector<Tile> list) { villages = std::move(list); }
        // Villages that become castles leave the villages.
        void SetCastles(std::vector<Tile> list);
        void SetRoads(std::vector<Tile> list) { roads = std::move(list); }
        void SetDungeons(std::vector<Tile> list) { dungeons = std::move(list); }
        void SetPointers(std::vector<Tile> list) { pointers = std::move(list); }
        void SetTreasure(std::vector<Tile> list) { treasures = std::move(list); }
    };

    using Callback = std::function<void(WorldGenerator*)>;

    WorldGenerator();
    // A copy keeps the settings only: a clone starts idle.
    WorldGenerator(const WorldGenerator& other);
    ~WorldGenerator() override;

    // Raised from the per-frame update whenever the progress value changes.
    platform::Event<WorldGenerator*, float> onProgressUpdated;
    // Raised once when a block's layout failed; the generation stops and the callback is never called.
    platform::Event<WorldGenerator*> onGenerationFailed;

    platform::Ref<LandscapeGenerator> landscapeGenerator;
    // Seeds the generation's own streams, the heightmaps' and the layout's; without one, each generation takes the
    // next of the run's generator seeds (platform::Random::NextSeed), so the run's seed replays the world while
    // gameplay draws cannot change it.
    std::optional<uint64_t> seed;

    // Starts a generation; refused, with one log line, while one is in progress.
    void Generate(const MapTemplate& mapTemplate, Callback callback);

    int32_t worldSize() const { return size; }
    const Array2D<uint8_t>& tilesmap() const { return worldTiles; }
    const std::vector<Block>& blocks() const { return finished; }
    // WATER outside the world.
    uint8_t GetTile(int32_t x, int32_t y) const;
    // True while the worker lays out a block that the per-frame update has not collected yet. A harness that must
    // replay a run frame for frame waits for it, since how many frames a block takes depends on the machine.
    bool blockInWork() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool GenerateNextBlock();
    void PostProcessing();

    int32_t size = 0;
    Array2D<uint8_t> worldTiles;
    std::vector<Block> finished;
    bool isProcessing = false;
    float progress = 0.0f;
    std::vector<MapTemplate::Block> templateBlocks;
    std::unique_ptr<ProjectVarnek> projectVarnek;
    platform::Pcg32 heightmapRandom;
    Callback callback;
};

} // namespace worldgen
