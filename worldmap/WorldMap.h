#pragma once

// The world scene's run-time map: the saved world record turned into a four-neighbour pathfinder with five layer
// bits per cell, a zone grid numbering the water and every connected piece of land, and registries of the buildings
// and signposts on the map. It also keeps fog, creep and the dug cells of the record in step with the pathfinder,
// and answers every route question the world's movers ask.
//
// Layer bits: ground 0, water 1, static obstacle 2, dynamic obstacle 3 (an actor stands there), fog 4. A cell passes
// a mask when every bit it carries is in the mask; so a mask lists what a mover may stand on.
//
// Paths are lists of world points, one per cell, from the first cell after the start to the end; the start is never
// in them. Every query reads the layers of the moment and keeps nothing between calls. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioResources.h"
#include "grid/GridPathfinder.h"
#include "grid/Map.h"
#include "platform/EngineContext.h"
#include "platform/Event.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"

namespace worldmap {

class MapRenderer;
class MapTile;
class Pointer;

// The demonstration picture of a freshly generated world; the World scene's view implements it, and Init shows it
// when the map's demoView flag is set.
class WorldPicture
{
public:
    virtual ~WorldPicture() = default;
    virtual void Show(worldgen::WorldGenerator* generator) = 0;
};

class WorldMap : public grid::Map
{
    PLATFORM_COMPONENT(WorldMap)
public:
    using Point = grid::Pathfinder::Point;
    using Path = std::vector<platform::Vector3>;
    using Type = grid::Movement::Type;
    template <class T> using Registry = std::map<int32_t, platform::Ref<T>>;

    // Which registry AddMapElement files an element under. An element class names its own with a constant
    // `static constexpr WorldMap::Kind kMapRegistry`; classes without one are not registered.
    enum class Kind : int32_t
    {
        Capital,
        Castle,
        Town,
        Village,
        Tavern,
        Dungeon,
        Pointer
    };

    static constexpr int32_t EMPTY_ZONE = 0;
    static constexpr int32_t WATER_ZONE = 1;
    static constexpr int32_t GROUND_LAYER = 0;
    static constexpr int32_t WATER_LAYER = 1;
    static constexpr int32_t STATIC_OBSTACLE_LAYER = 2;
    static constexpr int32_t DYNAMIC_OBSTACLE_LAYER = 3;
    static constexpr int32_t FOG_LAYER = 4;
    static constexpr uint8_t GROUND_MASK = 17;
    static constexpr uint8_t GROUND_WITH_FOG_MASK = 1;
    static constexpr uint8_t WATER_MASK = 18;
    static constexpr uint8_t WATER_WITH_FOG_MASK = 2;
    static constexpr uint8_t AIR_MASK = 31;
    static constexpr uint8_t GROUND_AIR_MASK = 29;
    static constexpr uint8_t WATER_AIR_MASK = 30;
    static constexpr float PATH_OPTIMIZATION_RATIO = 0.5f;
    static constexpr float HIDDEN_TREASURE_MIN_DISTANCE = 5.0f;
    static constexpr float HIDDEN_TREASURE_CHANCE = 0.2f;
    static constexpr int32_t MAX_PORT_RANGE = 5;
    static constexpr float MAX_PATH_WEIGHT = 256.0f;
    // The neighbour order of zone marking.
    static constexpr Point zonesMapOffsets[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

    platform::Event<WorldMap*> onWorldRendered;
    // The new fog value and the cells whose byte changed, in the order SetFog visited them.
    platform::Event<WorldMap*, uint8_t, const std::vector<Point>&> onFogUpdated;

    // Set with the scene.
    platform::Ref<worldgen::WorldGenerator> generator;
    // A component implementing WorldPicture.
    platform::Ref<platform::Component> worldView;
    platform::Ref<MapRenderer> mapRenderer;
    bool demoView = false;
    std::vector<platform::Ref<worldgen::MapTemplate>> mapTemplates;

    // Set by Generate or Load.
    platform::Ref<gamedata::ScenarioResources> resources;

    // Each registry is absent until the first element of its kind is registered.
    platform::Ref<gamedata::Structure> capital;
    std::optional<Registry<gamedata::Structure>> castles;
    std::optional<Registry<gamedata::Structure>> towns;
    std::optional<Registry<gamedata::Structure>> villages;
    std::optional<Registry<gamedata::Structure>> taverns;
    std::optional<Registry<gamedata::Structure>> dungeons;
    std::optional<Registry<Pointer>> pointers;

    // Dig points of this scene at which a hidden treasure was found; not saved.
    std::vector<platform::Vector3> hiddenTreasuresPoints;

    WorldMap() = default;
    // A clone keeps the scene settings only: no pathfinder, no registries, no callback.
    WorldMap(const WorldMap& other);
    ~WorldMap() override;

    // The scene's world map, looked up again once the kept one is gone; nullptr when the scene has none.
    static WorldMap* Find();

    // The world record of resources; only after Generate or Load.
    worldgen::WorldMapData& data() const { return resources->worldMapData; }
    // Zone of cell (x, y) at x + y * width; kept by the resources so that it survives scene changes.
    std::vector<int32_t>& zonesMap() const { return resources->zonesMap; }
    grid::GridPathfinder* pathfinder() const { return pathfinderGrid.get(); }

    // --- Building the map ---

    // A new world from a template drawn at random; callback runs once the map is initialised.
    void Generate(gamedata::ScenarioResources* scenarioResources, std::function<void()> callback);
    void Load(gamedata::ScenarioResources* scenarioResources);
    void Init() override;
    void InitPathfinder();
    void MarkZone(int32_t x, int32_t y, int32_t zone);
    void RenderWorld();
    // Files a building or signpost under its id, by its class's kMapRegistry; anything else is ignored.
    template <class T> void AddMapElement(T* element)
    {
        if constexpr (requires { T::kMapRegistry; }) {
            if (element)
                Register(T::kMapRegistry, element);
        }
    }

    // --- Cells, tiles and points (a world point stands for the cell WorldToMapPoint gives) ---

    bool Contains(int32_t x, int32_t y) const;
    // The cell must lie on the map.
    int32_t GetZone(Point cell) const;
    int32_t GetZone(platform::Vector3 point);
    bool CheckZone(platform::Vector3 pointA, platform::Vector3 pointB);
    MapTile* GetMapTile(platform::Vector3 point);
    platform::Vector3 GetMapPosition(platform::Vector3 point);
    bool CheckTileType(int32_t x, int32_t y, uint8_t type) const;
    bool CheckTileType(platform::Vector3 point, uint8_t type);
    bool CheckTilesAround(Point cell, uint8_t type, int32_t range) const;
    bool CheckTilesAround(platform::Vector3 point, uint8_t type, int32_t range);
    bool CheckTileTypes(platform::Vector3 point, const std::vector<uint8_t>& types);
    bool CheckPoint(platform::Vector3 point, Type type);
    // Compares the world points rounded, not their cells.
    static bool CheckLocation(platform::Vector3 pointA, platform::Vector3 pointB);
    // Sets or clears the dynamic obstacle bit; never flips it.
    void SetObstacle(int32_t x, int32_t y, bool obstacle) override;
    using grid::Map::SetObstacle;

    // The fog-passable (17, 18, 31) and fog-blocking (1, 2, 31) masks; any type but Water and Air is Land.
    static uint8_t GetMask(Type type);
    static uint8_t GetMaskWithFog(Type type);

    // --- Fog, creep and digging ---

    // Sets the fog byte of every cell within range of the point's cell; returns the cells whose byte changed and
    // announces them (when there are any) on onFogUpdated.
    std::vector<Point> SetFog(platform::Vector3 point, float range, uint8_t value);
    // 0 (revealed) off the map.
    uint8_t GetFog(int32_t x, int32_t y) const;
    uint8_t GetFog(int32_t x, int32_t y, uint8_t borderValue) const;
    // Revealed; a cell off the map counts as fogged.
    bool CheckFogVisibility(Point cell) const;
    bool CheckFogVisibility(platform::Vector3 point);
    // 0 off the map.
    int32_t GetCreep(int32_t x, int32_t y) const;
    int32_t GetCreep(platform::Vector3 point);
    bool CheckCreep(platform::Vector3 point);
    void SetCreep(int32_t x, int32_t y, int32_t value);
    void SetCreep(const std::vector<Point>& points, int32_t value);
    void Digging(platform::Vector3 point);
    bool CheckDiggingPoint(platform::Vector3 point);
    // Plain ground whose rendered tile is not a coast tile; a cell without a tile cannot be dug.
    bool CheckDiggingPossibility(platform::Vector3 point);
    // The dig roll; a find is remembered for the rest of the scene.
    bool CheckHiddenTreasurePoint(platform::Vector3 point);
    // The cell of the record's treasure spot at index id; none for an index outside the list.
    std::optional<Point> GetTreasurePointById(int32_t id) const;

    // --- Path queries ---

    Path GetPath(platform::Vector3 pointA, platform::Vector3 pointB, Type type) override;
    bool GetPath(platform::Vector3 pointA, platform::Vector3 pointB, Type type, Path& result);
    bool GetPath(platform::Vector3 pointA, platform::Vector3 pointB, Type type, Path& result, float limit);
    // To the best side neighbour of the unit's cell (its destination while it moves), unbounded.
    Path GetPath(platform::Vector3 point, gamedata::Unit* unit, Type type);
    Path GetPath(platform::Vector3 point, gamedata::InteractiveElement* element, Type type) override;
    Path GetAvailablePath(platform::Vector3 pointA, platform::Vector3 pointB, Type type);
    // The cell route (end first, start last) to the best side neighbour of destination, bounded by 256.
    std::optional<std::vector<Point>> GetPathTo(Point position, Point destination, uint8_t mask);
    bool GetDockPath(platform::Vector3 position, platform::Vector3 destination, Path& result);
    Path GetDockPoint(platform::Vector3 position, platform::Vector3 destination, platform::Vector3& dockPoint);
    bool GetPortPoint(platform::Vector3 center, platform::Vector3& point);
    std::vector<platform::Vector3> GetInteractivePoints(platform::Vector3 target, Type type);
    std::vector<Point> GetPointsAround(Point cell, uint8_t type, int32_t range) const;
    std::vector<platform::Vector3> GetPointsAround(platform::Vector3 point, uint8_t type, int32_t range);
    std::vector<platform::Vector3> GetPointsAround(platform::Vector3 point, Type type, int32_t range);
    std::vector<Point> GetPointsAround(int32_t x, int32_t y, const std::vector<uint8_t>& types) const;
    bool IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB) override;
    // Beyond a side neighbour: whether the route to its best side neighbour takes at least maxRange steps.
    bool IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB, Type type, int32_t maxRange) override;
    static bool GetOptimizedPath(platform::Vector3 point, const Path& points, Path& result);

protected:
    void OnGenerationCompleted(worldgen::WorldGenerator* finished);

private:
    // Which searches find the best side neighbour's route.
    enum class Search
    {
        Bounded,
        Unbounded
    };

    void Register(Kind kind, gamedata::InteractiveElement* element);
    Point CellOf(platform::Vector3 point) { return WorldToMapPoint(point); }
    // A cell route (end first, start last) as a path; an empty path for none.
    Path ToPath(const std::vector<Point>& route);
    Path ToPath(const std::vector<Point>* route) { return route ? ToPath(*route) : Path{}; }
    std::optional<std::vector<Point>> BestSideNeighbourRoute(Point start, Point goal, uint8_t mask, Search search);
    // Whether a route over mask-passing cells can join start and cell: false only when it provably cannot.
    bool MayReach(Point start, Point cell, uint8_t mask) const;

    // The cells one breadth-first exploration reached, kept between queries so that none has to clear a whole map.
    class Exploration
    {
    public:
        // Every cell a route from start over mask-passing cells reaches (the start itself is not tested) within
        // limit steps; no limit when it is below 0.
        void Run(const grid::GridPathfinder& grid, Point start, uint8_t mask, int32_t limit);
        bool Reached(Point cell) const;
        bool done = false;

    private:
        int32_t width = 0;
        int32_t height = 0;
        uint32_t generation = 0;
        // A cell was reached in the current exploration when its stamp is the generation.
        std::vector<uint32_t> stamps;
        std::vector<int32_t> steps;
        std::vector<int32_t> queue;
    };

    std::unique_ptr<grid::GridPathfinder> pathfinderGrid;
    Exploration exploration;
    std::function<void()> callback;
    static inline platform::ContextSlot<platform::Ref<WorldMap>> worldMapReference;
};

} // namespace worldmap
