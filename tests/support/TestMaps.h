#pragma once

// Stand-ins for the world map and the battle map: the overrides of the map base that movers and path queries rely
// on, over the real pathfinders. Obstacles are set and cleared (never flipped), as both real maps do.

#include <memory>
#include <vector>

#include "grid/GridPathfinder.h"
#include "grid/HexPathfinder.h"
#include "grid/Map.h"
#include "grid/Movement.h"

namespace testing_support {

// A square world: every cell ground (bit 0); dynamic obstacles on bit 3.
class TestWorldMap : public grid::Map
{
    PLATFORM_COMPONENT(TestWorldMap)
public:
    static constexpr int32_t DYNAMIC_OBSTACLE_LAYER = 3;

    TestWorldMap() = default;
    TestWorldMap(const TestWorldMap& other) : Map(other) {}

    // Sets the size, builds the pathfinder and initiates the map (raising onInitiated).
    void Build(int32_t width, int32_t height);
    grid::GridPathfinder& pathfinder() { return *finder; }
    bool IsObstacle(int32_t x, int32_t y) const;

    using Map::GetPath;
    using Map::MapToWorldPoint;
    using Map::SetObstacle;
    void SetObstacle(int32_t x, int32_t y, bool obstacle) override;
    // Masks: Air 31, Water 18, Land 17. Scene positions from the first cell after the start to the target.
    std::vector<platform::Vector3> GetPath(platform::Vector3 pointA, platform::Vector3 pointB,
                                           grid::Movement::Type type) override;

private:
    std::unique_ptr<grid::GridPathfinder> finder;
};

// A hex battlefield in offset rows: every cell on bit 0; squads and static obstacles on bit 1.
class TestBattleMap : public grid::Map
{
    PLATFORM_COMPONENT(TestBattleMap)
public:
    TestBattleMap() = default;
    TestBattleMap(const TestBattleMap& other) : Map(other) {}

    void Build(int32_t width, int32_t height);
    grid::HexPathfinder& pathfinder() { return *finder; }
    bool IsObstacle(int32_t x, int32_t y) const;

    using Map::GetPath;
    using Map::MapToWorldPoint;
    using Map::SetObstacle;
    void SetObstacle(int32_t x, int32_t y, bool obstacle) override;
    // Masks: Air 15, otherwise 1.
    std::vector<platform::Vector3> GetPath(platform::Vector3 pointA, platform::Vector3 pointB,
                                           grid::Movement::Type type) override;
    grid::Pathfinder::Point WorldToMapPoint(platform::Vector3 point) override;
    platform::Vector3 MapToWorldPoint(int32_t x, int32_t y, bool depth) override;

private:
    std::unique_ptr<grid::HexPathfinder> finder;
};

} // namespace testing_support
