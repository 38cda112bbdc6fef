#pragma once
// The battle's hex field: cell geometry, obstacle bits and the reach queries squads and commanders ask.
//
// The reach queries answer with cells; GetCell gives a cell's object, which the battlefield generator owns.
#include <cstdint>
#include <memory>
#include <vector>

#include "gamedata/BattleData.h"
#include "grid/HexPathfinder.h"
#include "grid/Map.h"

namespace battle {

class BattleCastle;
class BattlefieldCell;
class BattlefieldGenerator;
class MapObstacle;

class BattleMap : public grid::Map
{
    PLATFORM_COMPONENT(BattleMap)
public:
    using Point = grid::Pathfinder::Point;

    static constexpr int32_t GROUND_LAYER = 0;
    static constexpr int32_t OBSTACLE_LAYER = 1;
    static constexpr uint8_t GROUND_MASK = 1;
    static constexpr uint8_t AIR_MASK = 15;
    static constexpr float X_OFFSET = 1.4f;
    static constexpr float Y_OFFSET = 1.2124362f;
    static constexpr float HEX_RADIUS = 0.8082908f;

    static constexpr float HEX_ANGLE = 60.0f;
    static constexpr int32_t HEX_POINTS_COUNT = 6;

    platform::Event<BattleMap*, Point, bool> onStaticObstacleUpdated;
    // Owns the cell objects.
    platform::Ref<BattlefieldGenerator> generator;

    BattleMap() = default;
    BattleMap(const BattleMap& other) : Map(other), generator(other.generator) {}

    // Sets the size and initiates the map (raising onInitiated).
    void Build(int32_t width, int32_t height);
    // Takes the generator's size, initiates the map, then has the generator build the field for the setting.
    void Generate(gamedata::BattleData::Setting setting);
    float hexRadius() const { return HEX_RADIUS; }

    // None unless the setting builds a castle.
    BattleCastle* castle() const;
    void SetCastle(BattleCastle* value);
    // What can block a line of fire, while it stands.
    std::vector<platform::Ref<MapObstacle>>& obstacles() { return obstacleList; }

    // The generator's object of the cell under the point (clamped to the field); nullptr without a generator.
    BattlefieldCell* GetCell(platform::Vector3 point);
    BattlefieldCell* GetCell(Point cell);
    void ClearCells();
    // Three points on the rim of the cell at range from its centre: below, upper right, upper left.
    std::vector<platform::Vector3> GetEdgePoints(int32_t x, int32_t y, float range);

    static platform::Vector3 MapToLocalPoint(int32_t x, int32_t y, bool depth);
    using Map::MapToWorldPoint;
    using Map::SetObstacle;
    platform::Vector3 MapToWorldPoint(int32_t x, int32_t y, bool depth) override;
    Point WorldToMapPoint(platform::Vector3 point) override;

    // Occupancy by squads; the cell stays blocked while a static obstacle stands on it.
    void SetObstacle(int32_t x, int32_t y, bool obstacle) override;
    // Walls and decks; the cell stays blocked while a squad stands on it.
    void SetStaticObstacle(int32_t x, int32_t y, bool obstacle);
    void SetStaticObstacle(platform::Vector3 point, bool obstacle);
    bool IsBlocked(int32_t x, int32_t y) const;

    std::vector<platform::Vector3> GetPath(platform::Vector3 point, gamedata::InteractiveElement* element,
                                           grid::Movement::Type type) override;
    std::vector<platform::Vector3> GetPath(platform::Vector3 pointA, platform::Vector3 pointB,
                                           grid::Movement::Type type) override;
    bool IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB) override;
    bool IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB, grid::Movement::Type type,
                           int32_t maxRange) override;
    std::vector<Point> GetMovePoints(platform::Vector3 point, int32_t range, grid::Movement::Type type);
    std::vector<Point> GetAttackPoints(platform::Vector3 point, platform::Vector3 target, int32_t range,
                                       grid::Movement::Type type);
    std::vector<platform::Vector3> GetSpawnPoints(int32_t column);

protected:
    void Init() override;

private:
    static uint8_t Mask(grid::Movement::Type type);
    void WriteObstacleBit(int32_t x, int32_t y);
    // The best path from start to a cell next to target, destination first; empty when there is none.
    std::vector<Point> PathNextTo(Point start, Point target, uint8_t mask);
    std::vector<platform::Vector3> ToWalk(const std::vector<Point>& path);

    std::unique_ptr<grid::HexPathfinder> pathfinder;
    platform::Ref<BattleCastle> castleReference;
    std::vector<platform::Ref<MapObstacle>> obstacleList;
    std::vector<uint8_t> occupied;
    std::vector<uint8_t> staticObstacle;
};

} // namespace battle
