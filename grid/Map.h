#pragma once

// The base of the world map and the battle map: grid size, cell and scene conversions, and the virtual queries each
// concrete map answers with its own pathfinder.

#include <cstdint>
#include <vector>

#include "foundation/AObject.h"
#include "grid/Movement.h"
#include "grid/Pathfinder.h"
#include "platform/EngineContext.h"
#include "platform/Event.h"
#include "platform/Maths.h"

namespace gamedata {
class InteractiveElement;
}

namespace grid {

class Map : public foundation::AObject
{
public:
    enum class Direction : int32_t
    {
        Left = 0,
        Up = 1,
        Right = 2,
        Down = 3
    };

    platform::Event<Map*> onInitiated;

    // Depth step per row: each row lies this much further along -z than the row above.
    static constexpr float DEPTH_LAYER = 0.1f;

    // The scene's map, looked up again once the kept one is gone; nullptr when the scene has none.
    static Map* Find();

    int32_t width() const { return mapWidth; }
    int32_t height() const { return mapHeight; }

    virtual void SetObstacle(int32_t x, int32_t y, bool obstacle);
    void SetObstacle(platform::Vector3 point, bool obstacle);
    virtual std::vector<platform::Vector3> GetPath(platform::Vector3 point, gamedata::InteractiveElement* element,
                                                   Movement::Type type);
    virtual std::vector<platform::Vector3> GetPath(platform::Vector3 pointA, platform::Vector3 pointB,
                                                   Movement::Type type);
    virtual bool IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB);
    virtual bool IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB, Movement::Type type,
                                   int32_t maxRange);
    // Never fails: rounds half to even and clamps to the grid.
    virtual Pathfinder::Point WorldToMapPoint(platform::Vector3 point);
    virtual platform::Vector3 MapToWorldPoint(int32_t x, int32_t y, bool depth);
    virtual platform::Vector3 MapToWorldPoint(Pathfinder::Point point, bool depth);

    static Direction ReverseDirection(Direction direction);
    static Direction GetHorizontalDirection(platform::Vector2 vector);
    static Direction GetVerticalDirection(platform::Vector2 vector);

protected:
    // Concrete maps set the size and build their pathfinder first, then call this last.
    virtual void Init();
    void SetMapSize(int32_t size);
    void SetMapSize(int32_t width, int32_t height);

private:
    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    static inline platform::ContextSlot<platform::Ref<Map>> mapReference;
};

} // namespace grid
