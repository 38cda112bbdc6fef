#pragma once

// Cell-by-cell movers and the per-scene occupancy of the map: at most one mover per cell, mirrored into the map as
// dynamic obstacles.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "grid/Pathfinder.h"
#include "platform/EngineContext.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Object.h"

namespace grid {

class Map;
class MovementManager;

// Moves its actor along a queue of scene positions, one per cell, at a steady speed. Every cell reached ends a turn.
class Movement : public foundation::AObject
{
    PLATFORM_COMPONENT(Movement)
public:
    enum class Type : int32_t
    {
        Land = 0,
        Water = 1,
        Air = 2
    };
    enum class State : int32_t
    {
        Staying = 0,
        Moving = 1
    };
    using Path = std::vector<platform::Vector3>;

    platform::Event<Movement*, State> onStateChanged;
    platform::Event<Movement*> onPathCompleted;
    platform::Event<Movement*> onPathAborted;
    platform::Event<Movement*> onTurnStart;
    platform::Event<Movement*> onTurnEnded;
    platform::Event<Movement*, platform::Vector3> onPositionUpdated;

    // Scene units per second.
    float speed = 1.0f;
    float multiplier = 1.0f;
    Type type = Type::Land;

    // Called by the actor when it is placed: a fresh queue, Staying (not announced), registered with the manager.
    void Init();
    void Release();

    bool Move();
    bool Move(std::shared_ptr<Path> newPath);
    bool Move(platform::Vector3 point);
    // The step under way is finished, then the mover stops with onPathCompleted.
    void Interrupt();
    // Stops where it stands; the cell it was stepping into stays claimed.
    void Stop();
    void UpdateDestination(platform::Vector3 point);
    void UpdatePath(std::shared_ptr<Path> newPath);
    // Empties the queue and returns it for the caller to fill.
    std::shared_ptr<Path> GetCleanedPath();
    // Moves the claim to the cell of point and places the mover there; false when the cell is taken.
    bool SetLocation(platform::Vector3 point);

    // Shared with whoever handed it in.
    const std::shared_ptr<Path>& path() const { return queue; }
    platform::Vector3 destination() const { return destinationPoint; }
    platform::Vector3 direction();
    bool isMoving() const { return state == State::Moving; }
    bool isPathCompleted() const { return !queue || queue->empty(); }

protected:
    void Update() override;

private:
    static constexpr size_t NEXT_POINT_INDEX = 0;

    void SetState(State value);
    void Place(platform::Vector3 point);

    State state = State::Staying;
    platform::Ref<MovementManager> manager;
    // Consumed as the mover walks: a clone walks a copy.
    platform::ClonedDeep<Path> queue = std::make_shared<Path>();
    platform::Vector3 destinationPoint{0.0f};
};

// The scene's occupancy grid. When two movers are registered on one cell, the cell stays claimed until both left.
class MovementManager : public platform::Component
{
    PLATFORM_COMPONENT(MovementManager)
public:
    platform::Ref<Map> map;

    static MovementManager* Find();

    // Claims the mover's cell, whatever was there; false (changing nothing) for a mover already registered.
    bool AddMovement(Movement* movement);
    void RemoveMovement(Movement* movement);
    // Moves the mover's claim to the cell of point; false when any mover (itself included) holds that cell.
    bool MoveTo(Movement* movement, platform::Vector3 point);
    std::shared_ptr<Movement::Path> GetPath(Movement* movement, platform::Vector3 point);

    // The mover claiming a cell, or nullptr (also outside the grid).
    Movement* GetAgent(Pathfinder::Point cell) const;
    // The cell a mover has claimed; false for a mover that is not registered.
    bool GetLocation(const Movement* movement, Pathfinder::Point& cell) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Location
    {
        const Movement* key;
        platform::Ref<Movement> movement;
        Pathfinder::Point cell;
    };

    void OnMapInitiated(Map* initiated);
    bool InAgents(Pathfinder::Point cell) const;
    platform::Ref<Movement>& Agent(Pathfinder::Point cell);
    // Gives up a mover's old cell without freeing it under another mover that still stands there.
    void ReleaseCell(const Movement* leaving, Pathfinder::Point cell);

    int32_t agentsWidth = 0;
    int32_t agentsHeight = 0;
    std::vector<platform::Ref<Movement>> agentsMap;
    Location* FindLocation(const Movement* movement);
    // In registration order, so that a shared cell passes to the mover that came first.
    std::vector<Location> agentsLocations;
    platform::Ref<Map> subscribed;
    static inline platform::ContextSlot<platform::Ref<MovementManager>> managerReference;
};

} // namespace grid
