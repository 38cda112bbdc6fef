/*
 * Walks movers along queued positions and keeps track of which mover holds which cell. Init
 * registers a mover with the manager, Move starts it, and Update then takes one queued point after
 * another, claiming its cell through MoveTo before walking there. The manager keeps two views that
 * must agree: agentsMap answers who holds a cell, agentsLocations which cell a mover claimed.
 * Changes to claims are passed to the map as obstacles, which its pathfinding may consult. Release
 * must undo Init so that the cell is given up.
 */
#include "grid/Movement.h"

#include <algorithm>
#include <cmath>

#include "grid/Map.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace grid {

namespace {

// Leaves z out, so the depth offset between rows does not change the travel time.
float DistanceXY(platform::Vector3 a, platform::Vector3 b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// ---- Movement ----------------------------------------------------------------------------------------------------

void Movement::Init()
{
    queue = std::make_shared<Path>();
    state = State::Staying;
    if (!manager)
        manager = MovementManager::Find();
    if (MovementManager* m = manager.get())
        m->AddMovement(this);
}

void Movement::Release()
{
    if (MovementManager* m = manager.get())
        m->RemoveMovement(this);
}

bool Movement::Move()
{
    if (isPathCompleted())
        return false;
    // A mover already under way finishes its current step first; Update takes points from the new
    // queue afterwards.
    if (state == State::Moving)
        return true;
    // A destination equal to the position makes the first step zero long, so the next Update
    // normally ends it at once and fetches the first queued point. onTurnEnded therefore fires
    // before the first onTurnStart.
    destinationPoint = position();
    SetState(State::Moving);
    return true;
}

bool Movement::Move(std::shared_ptr<Path> newPath)
{
    // The list is shared, not copied: walking erases points from the caller's list as well.
    queue = newPath ? std::move(newPath) : std::make_shared<Path>();
    return Move();
}

bool Movement::Move(platform::Vector3 point)
{
    MovementManager* m = manager.get();
    queue = m ? m->GetPath(this, point) : std::make_shared<Path>();
    return Move();
}

void Movement::Interrupt()
{
    if (state == State::Moving && queue)
        queue->clear();
}

void Movement::Stop()
{
    SetState(State::Staying);
}

void Movement::UpdateDestination(platform::Vector3 point)
{
    if (state == State::Moving)
        destinationPoint = point;
}

void Movement::UpdatePath(std::shared_ptr<Path> newPath)
{
    queue = newPath ? std::move(newPath) : std::make_shared<Path>();
}

std::shared_ptr<Movement::Path> Movement::GetCleanedPath()
{
    if (!queue)
        queue = std::make_shared<Path>();
    queue->clear();
    return queue;
}

bool Movement::SetLocation(platform::Vector3 point)
{
    // Without a manager there is nothing to claim, and the mover is simply placed.
    if (MovementManager* m = manager.get(); m && !m->MoveTo(this, point))
        return false;
    Place(point);
    return true;
}

platform::Vector3 Movement::direction()
{
    return platform::maths::Normalize(destinationPoint - position());
}

void Movement::SetState(State value)
{
    // Stored before the event, so handlers that ask isMoving see the new state.
    state = value;
    onStateChanged(this, value);
}

void Movement::Place(platform::Vector3 point)
{
    SetPosition(point);
    onPositionUpdated(this, point);
}

void Movement::Update()
{
    if (state != State::Moving)
        return;
    const float pace = speed * multiplier;
    float dt = platform::Time::deltaTime();
    float t = DistanceXY(position(), destinationPoint) / pace;
    // Example: at pace 2 with 0.5 left and a frame of 0.4, t is 0.25. The mover lands on its
    // destination, 0.15 remains, and on a next step of length 1 it covers 0.15 / 0.5 = 0.3 of the
    // way. One frame ends at most one turn; time beyond the next step is dropped by the clamp.
    if (dt > t) {
        Place(destinationPoint);
        onTurnEnded(this);
        // Tested after onTurnEnded, so a handler can still supply a new queue and keep the mover
        // going.
        if (isPathCompleted()) {
            SetState(State::Staying);
            onPathCompleted(this);
            return;
        }
        const platform::Vector3 next = (*queue)[NEXT_POINT_INDEX];
        queue->erase(queue->begin() + NEXT_POINT_INDEX);
        MovementManager* m = manager.get();
        // The claim comes before the walk, so a refused mover stops on the cell it has just
        // reached. The refused point has already left the queue; later points stay in it.
        if (m && !m->MoveTo(this, next)) {
            SetState(State::Staying);
            onPathAborted(this);
            return;
        }
        destinationPoint = next;
        dt -= t;
        t = DistanceXY(position(), destinationPoint) / pace;
        onTurnStart(this);
    }
    // No distance left: the step is complete, and 0 / 0 must not reach the position.
    const float fraction = t > 0.0f ? std::clamp(dt / t, 0.0f, 1.0f) : 1.0f;
    // The fraction applies to the distance still left, because t was measured from the current
    // position.
    Place(platform::maths::Lerp(position(), destinationPoint, fraction));
}

// ---- MovementManager ---------------------------------------------------------------------------------------------

MovementManager* MovementManager::Find()
{
    platform::Ref<MovementManager>& cached = *managerReference;
    if (!cached)
        cached = platform::FindFirst<MovementManager>();
    return cached.get();
}

void MovementManager::Awake()
{
    if (Map* m = map.get()) {
        m->onInitiated.Add(this, &MovementManager::OnMapInitiated);
        subscribed = m;
    }
}

void MovementManager::OnDestroy()
{
    // Uses the map remembered in Awake, since the public map field may point elsewhere by now.
    if (Map* m = subscribed.get())
        m->onInitiated.Remove(this, &MovementManager::OnMapInitiated);
}

void MovementManager::OnMapInitiated(Map* initiated)
{
    // Movers keep their recorded cells; only the grid starts over.
    agentsWidth = std::max(initiated->width(), 0);
    agentsHeight = std::max(initiated->height(), 0);
    agentsMap.assign(static_cast<size_t>(agentsWidth) * static_cast<size_t>(agentsHeight), nullptr);
}

bool MovementManager::InAgents(Pathfinder::Point cell) const
{
    return cell.x >= 0 && cell.x < agentsWidth && cell.y >= 0 && cell.y < agentsHeight;
}

platform::Ref<Movement>& MovementManager::Agent(Pathfinder::Point cell)
{
    // Row by row: at width 10, cell (3, 2) is entry 23. Callers must check InAgents first.
    return agentsMap[static_cast<size_t>(cell.x) + static_cast<size_t>(cell.y) * static_cast<size_t>(agentsWidth)];
}

Movement* MovementManager::GetAgent(Pathfinder::Point cell) const
{
    if (!InAgents(cell))
        return nullptr;
    return agentsMap[static_cast<size_t>(cell.x) + static_cast<size_t>(cell.y) * static_cast<size_t>(agentsWidth)]
        .get();
}

// The pointer leads into agentsLocations and is valid only until an entry is added or erased.
MovementManager::Location* MovementManager::FindLocation(const Movement* movement)
{
    for (Location& location : agentsLocations)
        if (location.key == movement)
            return &location;
    return nullptr;
}

bool MovementManager::GetLocation(const Movement* movement, Pathfinder::Point& cell) const
{
    for (const Location& location : agentsLocations)
        if (location.key == movement) {
            cell = location.cell;
            return true;
        }
    return false;
}

bool MovementManager::AddMovement(Movement* movement)
{
    Map* m = map.get();
    if (!movement || !m)
        return false;
    if (FindLocation(movement)) {
        platform::Log("MovementManager: " + movement->name() + " is registered already");
        return false;
    }
    const Pathfinder::Point cell = m->WorldToMapPoint(movement->position());
    // Overwrites an earlier holder, whose own Location stays; ReleaseCell relies on that to hand
    // the cell back.
    if (InAgents(cell))
        Agent(cell) = movement;
    m->SetObstacle(cell.x, cell.y, true);
    agentsLocations.push_back(Location{movement, movement, cell});
    return true;
}

void MovementManager::ReleaseCell(const Movement* leaving, Pathfinder::Point cell)
{
    Map* m = map.get();
    if (InAgents(cell)) {
        platform::Ref<Movement>& entry = Agent(cell);
        Movement* holder = entry.get();
        // Another mover holds the cell, so both the entry and the obstacle stay.
        if (holder && holder != leaving)
            return;
        if (holder) {
            // If A and then B register on one cell, B is the holder. When B leaves, this scan
            // finds A, makes it the holder again and returns with the obstacle still set. Movers
            // that no longer exist are passed over.
            for (const Location& location : agentsLocations) {
                Movement* other = location.movement.get();
                if (location.key != leaving && other && location.cell == cell) {
                    entry = other;
                    return;
                }
            }
        }
        entry = nullptr;
    }
    if (m)
        m->SetObstacle(cell.x, cell.y, false);
}

void MovementManager::RemoveMovement(Movement* movement)
{
    Location* location = FindLocation(movement);
    if (!location) {
        platform::Log("MovementManager: RemoveMovement of a mover that is not registered");
        return;
    }
    // Copied out first, because the erase below invalidates the location pointer.
    const Pathfinder::Point cell = location->cell;
    agentsLocations.erase(agentsLocations.begin() + (location - agentsLocations.data()));
    ReleaseCell(movement, cell);
}

bool MovementManager::MoveTo(Movement* movement, platform::Vector3 point)
{
    Map* m = map.get();
    Location* location = FindLocation(movement);
    if (!m || !location) {
        platform::Log("MovementManager: MoveTo of a mover that is not registered");
        return false;
    }
    const Pathfinder::Point cell = m->WorldToMapPoint(point);
    // Tested before anything changes, so a refused move keeps the old claim intact.
    if (GetAgent(cell))
        return false;
    const Pathfinder::Point old = location->cell;
    location->cell = cell;
    // Release must precede the new claim. After OnMapInitiated empties the grid, the old and new
    // cell can be the same, and releasing last would wipe out the claim just made.
    ReleaseCell(movement, old);
    if (InAgents(cell))
        Agent(cell) = movement;
    m->SetObstacle(cell.x, cell.y, true);
    return true;
}

std::shared_ptr<Movement::Path> MovementManager::GetPath(Movement* movement, platform::Vector3 point)
{
    Map* m = map.get();
    if (!m || !movement)
        return std::make_shared<Movement::Path>();
    // An empty answer from the map gives an empty queue, on which Move returns false.
    return std::make_shared<Movement::Path>(m->GetPath(movement->position(), point, movement->type));
}

} // namespace grid
