#pragma once

// The markers of a planned path: a dot per step and, at the end, what the second tap will do there (a cross to
// move, an arrow to use an element, a sword to attack). The pawn walking the path takes the first marker away as it
// reaches it, so the shown path shrinks step by step. Markers are pooled and never destroyed.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/AObject.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Renderers.h"

namespace gamedata {
class InteractiveElement;
}

namespace worldmap {

using platform::Quaternion;
using platform::Vector3;

class PathPoint : public foundation::AObject
{
    PLATFORM_COMPONENT(PathPoint)
public:
    enum class Type : int32_t
    {
        Point = 0,
        Cross = 1,
        Arrow = 2,
        Sword = 3
    };

    platform::Ref<platform::MeshFilter> meshFilter;
    // Indexed by Type; the name's spelling is kept.
    std::array<std::shared_ptr<platform::Mesh>, 4> meshs;

    Type type() const { return markerType; }
    void SetType(Type type);
    // Each moves the marker to the world point with no rotation and a unit local scale.
    void SetPoint(Vector3 point) { Place(point, Type::Point); }
    void SetCross(Vector3 point) { Place(point, Type::Cross); }
    void SetArrow(Vector3 point) { Place(point, Type::Arrow); }
    // Mirrored (local scale x -1) unless direction.x is above 0.
    void SetSword(Vector3 point, Vector3 direction);

    // Called on the template: a clone named like it.
    PathPoint* Instantiate(Vector3 position, Quaternion rotation) const;

private:
    void Place(Vector3 point, Type type);

    Type markerType = Type::Point;
};

class PathRenderer : public foundation::AObject
{
    PLATFORM_COMPONENT(PathRenderer)
public:
    platform::Ref<PathPoint> pointTemplate;
    // The pawn takes the first marker once it is closer than this in x and y.
    float pointRadius = 0.5f;
    // Whether a path to this element ends in a sword (gangs and fallen knights, which adventure play defines) rather
    // than an arrow; with none set, no element does.
    std::function<bool(gamedata::InteractiveElement*)> isAttackTarget;

    void SetPawn(foundation::AObject* value) { pawn = value; }
    // Forgets the path and hides every marker, front first.
    void Clear();
    // A hidden marker: from the pool, or a new clone of the template under the renderer.
    PathPoint* GetPoint();

    // A plain move: dots on every step but the last, a cross on the last. Nothing for no path or an empty one.
    void SetPath(const std::vector<Vector3>* points);
    // A landing: dots on every step of the water route, the last included, and a cross on the confirm point, also
    // when the route is empty.
    void SetPath(const std::vector<Vector3>* points, Vector3 confirmPoint);
    // A move to an element: dots on every step but the last; on the last a sword facing the element (an attack
    // target) or an arrow (anything else) when the element can be reached from there, else a cross.
    void SetPath(const std::vector<Vector3>* points, gamedata::InteractiveElement* element);

    // The path last given; nullptr after Clear or before any.
    const std::vector<Vector3>* path() const { return currentPath ? &*currentPath : nullptr; }
    // The shown markers in path order, the end marker last.
    const std::vector<platform::Ref<PathPoint>>& activePoints() const { return active; }
    size_t pooledPoints() const { return pool.size(); }

protected:
    void FixedUpdate() override;

private:
    PathPoint* Show(PathPoint* point);
    void Hide(PathPoint* point);

    platform::Ref<foundation::AObject> pawn;
    std::optional<std::vector<Vector3>> currentPath;
    std::vector<platform::Ref<PathPoint>> active;
    std::deque<platform::Ref<PathPoint>> pool;
};

} // namespace worldmap
