#pragma once

// The layout of island blocks: twelve phases per block on a worker thread, with the generator's own random source.
//
// Hand-off: the main thread writes the block and its heightmap before it starts the worker; the worker counts
// finished phases in an atomic (no ordering needed, it only feeds progress) and sets the done flag with release
// ordering as its last act; the main thread reads that flag with acquire ordering before it touches the block.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "grid/GridPathfinder.h"
#include "platform/Random.h"
#include "worldgen/Array2D.h"
#include "worldgen/WorldGenerator.h"

namespace worldgen {

class ProjectVarnek
{
public:
    using Tile = WorldGenerator::Tile;
    using Block = WorldGenerator::Block;
    using GridPathfinder = grid::GridPathfinder;

    // Layer bits and masks of the block pathfinder.
    static constexpr int32_t GROUND_LAYER = 0;
    static constexpr int32_t WATER_LAYER = 1;
    static constexpr int32_t OBSTACLE_LAYER = 2;
    static constexpr uint8_t LAND_MASK = 1;
    static constexpr uint8_t LAND_WATER_MASK = 3;

    static constexpr float ROAD_WEIGHT = 1.0f;
    static constexpr float GROUND_WEIGHT = 1.0f;
    static constexpr float MIN_FOREST_WEIGHT = 4.0f;
    static constexpr float MAX_FOREST_WEIGHT = 32.0f;
    static constexpr float COAST_WEIGHT = 6.0f;
    static constexpr float WATER_WEIGHT = 10.0f;
    static constexpr float STRUCTURE_WEIGHT = 1000000.0f;
    // The roads phase's own coast weight.
    static constexpr float ROAD_COAST_WEIGHT = 36.0f;
    static constexpr int32_t X_DIMENSION = 0;
    static constexpr int32_t Y_DIMENSION = 1;
    static constexpr float DEFAULT_HEIGHT = 1.0f;
    static constexpr float DELTA_HEIGHT = 0.1f;
    static constexpr float MIN_GROUND_RATE = 0.35f;
    static constexpr float MAX_GROUND_RATE = 0.45f;
    static constexpr int32_t VILLAGE_PROPS_RANGE = 2;
    static constexpr int32_t PROPS_RANGE = 1;
    static constexpr int32_t MIN_RESOURCES_RANGE = 4;
    static constexpr int32_t RESOURCES_RANGE = 4;
    static constexpr int32_t MAX_RESOURCES_RANGE = 16;
    static constexpr int32_t STRUCTURE_RANGE = 2;
    static constexpr int32_t BIG_STRUCTURE_RANGE = 3;
    static constexpr int32_t SMALL_STRUCTURE_RANGE = 3;
    static constexpr int32_t GROUND_SPOTS_RANGE = 4;
    static constexpr int32_t WATER_SPOTS_RANGE = 12;
    static constexpr int32_t TOWN_RANGE = 16;
    static constexpr int32_t VILLAGE_RANGE = 12;
    static constexpr int32_t TAVERN_RANGE = 10;
    static constexpr int32_t DUNGEON_RANGE = 12;
    static constexpr int32_t SINGLE_VILLAGE_RANGE = 6;
    static constexpr int32_t SINGLE_TAVERN_RANGE = 6;
    static constexpr int32_t ROAD_RANGE = 1;
    static constexpr float SPOT_GENERATION_CHANCE = 0.5f;
    static constexpr int32_t SPOT_GENERATION_RANGE = 2;
    static constexpr float WATER_SPOT_CHANCE = 0.5f;
    static constexpr float ROCK_CHANCE = 0.25f;
    static constexpr float ROCK_CHANCE_STEP = 0.1f;
    static constexpr float REEF_RATE = 0.1f;
    static constexpr int32_t REEF_RANGE = 6;
    static constexpr int32_t CASTLE_PER_VILLAGES = 3;
    static constexpr int32_t POINTER_RANGE = 1;
    static constexpr int32_t POINTER_MIN_DISTANCE = 8;
    static constexpr int32_t PHASES_COUNT = 12;

    // Orders tiles by their least squared distance to any of the points, largest first.
    class MaxDistanceComparer
    {
    public:
        std::vector<Tile> points;

        explicit MaxDistanceComparer(std::vector<Tile> points) : points(std::move(points)) {}
        // 0 for equal values, -1 when a's is larger, else 1.
        int Compare(const Tile& a, const Tile& b) const;
        // Positive infinity without points.
        float GetMinDistance(const Tile& tile) const;
    };

    // Seeded from the clock.
    ProjectVarnek();
    explicit ProjectVarnek(uint64_t seed);
    // Stops the worker between two phases and waits for it.
    ~ProjectVarnek();
    ProjectVarnek(const ProjectVarnek&) = delete;
    ProjectVarnek& operator=(const ProjectVarnek&) = delete;

    // Main thread: keeps the heightmap, makes a fresh block and starts a worker on it. The previous block's worker
    // has set its done flag by then and is joined first.
    void GenerateBlock(int32_t x, int32_t y, int32_t size, Array2D<float> heightmap);

    // The block in work; the main thread reads it only once isGenerationDone() is true.
    Block& block() { return *current; }
    bool isGenerationDone() const { return isDone.load(std::memory_order_acquire); }
    // Set, before the done flag, when a phase threw; the block is then incomplete.
    bool isGenerationFailed() const { return isFailed.load(std::memory_order_relaxed); }
    // Finished phases of the block in work, over twelve.
    float progress() const;
    uint64_t seed() const { return random.seed(); }

    // The next double of the own source narrowed to a float.
    float randomValue();
    // [a, b).
    int32_t RandomRange(int32_t a, int32_t b);
    // a + (b - a) * t, t = randomValue clamped to [0, 1].
    float RandomRange(float a, float b);
    void OnPhaseCompleted(std::string_view text);

    // Phases 1 and 2, and the clearing the later phases share.
    void CalculateLandscape(Block& block, const Array2D<float>& heightmap);
    float GetWaterHeight(const Array2D<float>& heightmap, float rate, float fallback) const;
    GridPathfinder GeneratePathfinder(Block& block, const Array2D<float>& heightmap);
    void ClearLandscape(int32_t x, int32_t y, Block& block, int32_t range);
    void ClearLandscape(const Tile& tile, Block& block, int32_t range);
    static uint8_t GetTileByHeight(float height, float level);

    // Phases 3 to 6.
    std::vector<Tile> GenerateTowns(Block& block, GridPathfinder& pathfinder);
    bool GenetareTown(std::vector<Tile>& candidates, GridPathfinder& pathfinder, std::vector<Tile>& towns);
    bool CheckTownLocation(const Tile& tile, const std::vector<Tile>& towns, GridPathfinder& pathfinder) const;
    std::vector<Tile> GenerateTaverns(Block& block, GridPathfinder& pathfinder);
    bool GenetareTavern(const Tile& tile, Block& block, GridPathfinder& pathfinder, std::vector<Tile>& taverns);
    std::vector<Tile> GenerateVillages(Block& block, GridPathfinder& pathfinder);
    bool GenerateVillage(const Tile& midpoint, Block& block, GridPathfinder& pathfinder, std::vector<Tile>& villages);
    std::vector<Tile> GenerateCastles(Block& block, GridPathfinder& pathfinder);
    bool CheckCastleLocation(const Tile& tile, const Block& block) const;
    void SetBigStructure(const Tile& tile, Block& block, GridPathfinder& pathfinder, bool access);
    void SetSmallStructure(const Tile& tile, Block& block, GridPathfinder& pathfinder, int32_t groundRange);
    static bool GetClosestTile(const Tile& tile, const std::vector<Tile>& list, Tile& result);
    static bool GetFurtherTile(const Tile& tile, const std::vector<Tile>& list, Tile& result);
    static int32_t GetTilesCountByTypeInRange(const Tile& tile, const Block& block, uint8_t type, int32_t range);

    // Phase 7.
    std::vector<Tile> GenerateRoads(Block& block, GridPathfinder& pathfinder);
    std::optional<std::vector<Tile>> CreateRoad(const Tile& from, const Tile& to, Block& block,
                                                GridPathfinder& pathfinder);
    Tile CreateRoadTile(int32_t x, int32_t y, Block& block, GridPathfinder& pathfinder);
    void OptimizeRoad(std::vector<Tile>& road, Block& block);
    static Tile OptimizeRoadSquare(const std::vector<Tile>& square, const Block& block);

    // Phases 8 to 12.
    std::vector<Tile> GenerateDungeons(Block& block, GridPathfinder& pathfinder);
    bool GenerateDungeon(std::vector<Tile>& candidates, std::vector<Tile>& dungeons, const Block& block);
    void GenerateTrack(const Tile& from, const Tile& to, Block& block, GridPathfinder& pathfinder);
    void GenerateProps(Block& block);
    static int32_t GetRoadMask(int32_t x, int32_t y, const Block& block);
    bool AddPointer(int32_t x, int32_t y, Block& block, std::vector<Tile>& pointers);
    void GenerateReefs(Block& block);
    static bool CheckReefLocation(const Block& block, int32_t x, int32_t y, const std::vector<Tile>& reefs);
    std::vector<Tile> GenerateSpots(Block& block, GridPathfinder& pathfinder);
    static bool CheckSpotLocation(const Tile& tile, const Block& block);
    static bool CheckWaterSpotLocation(const Tile& tile, const Block& block);
    bool GenerateSpot(const Tile& tile, Block& block, GridPathfinder& pathfinder);
    void GenerateRocks(Block& block);

    // All twelve phases on one block, on the calling thread; stops early (false) when asked to stop.
    bool RunPhases(Block& block, const Array2D<float>& heightmap);

private:
    void Processing();
    void Join();
    // Two-cell structures need their right cell inside the block.
    static bool FitsSmallStructure(const Tile& tile, const Block& block) { return tile.x + 1 < block.size; }
    void ConvertToGround(int32_t x, int32_t y, Block& block, GridPathfinder& pathfinder);

    Array2D<float> heightmap;
    std::atomic<int32_t> phase{0};
    std::thread thread;
    platform::Prng random;
    std::optional<Block> current;
    std::atomic<bool> isDone{false};
    std::atomic<bool> isFailed{false};
    std::atomic<bool> stopRequested{false};
};

} // namespace worldgen
