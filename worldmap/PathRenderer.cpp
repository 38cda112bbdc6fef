/*
 * Lays markers along a planned route and takes them back as the pawn walks it. Each SetPath
 * overload starts with Clear, then fetches hidden markers with GetPoint, reveals them with Show
 * and gives them a place and a mesh. The active list is in walking order, which FixedUpdate relies
 * on when it tests just the front marker against the pawn. Hide puts a marker at the back of the
 * pool for a later route.
 */
#include "worldmap/PathRenderer.h"

#include "foundation/Utils.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Engine.h"
#include "platform/Node.h"

namespace worldmap {

void PathPoint::SetType(Type type)
{
    markerType = type;
    if (platform::MeshFilter* filter = meshFilter.get())
        filter->SetSharedMesh(meshs[static_cast<size_t>(type)]);
}

void PathPoint::Place(Vector3 point, Type type)
{
    SetPosition(point);
    SetRotation(platform::kIdentity);
    SetLocalScale(Vector3(1.0f));
    SetType(type);
}

void PathPoint::SetSword(Vector3 point, Vector3 direction)
{
    Place(point, Type::Sword);
    // Place resets the scale to 1, so the mirroring has to come after it.
    SetLocalScale(direction.x > 0.0f ? Vector3(1.0f) : Vector3(-1.0f, 1.0f, 1.0f));
}

PathPoint* PathPoint::Instantiate(Vector3 position, Quaternion rotation) const
{
    return platform::Instantiate(this, position, rotation);
}

void PathRenderer::Clear()
{
    currentPath.reset();
    while (!active.empty()) {
        platform::Ref<PathPoint> point = active.front();
        active.erase(active.begin());
        Hide(point.get());
    }
}

PathPoint* PathRenderer::GetPoint()
{
    // References whose marker no longer exists are dropped here until a live one turns up.
    while (!pool.empty()) {
        platform::Ref<PathPoint> pooled = pool.front();
        pool.pop_front();
        if (PathPoint* point = pooled.get())
            return point;
    }
    const PathPoint* original = pointTemplate.get();
    if (!original)
        return nullptr;
    PathPoint* point = platform::Instantiate(original, position(), rotation(), node());
    point->SetShow(false);
    return point;
}

PathPoint* PathRenderer::Show(PathPoint* point)
{
    if (point) {
        point->SetShow(true);
        active.emplace_back(point);
    }
    return point;
}

void PathRenderer::Hide(PathPoint* point)
{
    if (!point)
        return;
    point->SetShow(false);
    pool.emplace_back(point);
}

void PathRenderer::SetPath(const std::vector<Vector3>* points)
{
    Clear();
    if (!points || points->empty())
        return;
    // FixedUpdate does not shorten this copy, so path() keeps giving the whole route while its
    // markers disappear.
    currentPath = *points;
    // New markers are children of this node, so it moves first; moving it later would carry them
    // off their points. Three points give two dots and a cross, one point just the cross.
    SetPosition(points->back());
    for (size_t i = 0; i + 1 < points->size(); ++i)
        if (PathPoint* point = Show(GetPoint()))
            point->SetPoint((*points)[i]);
    if (PathPoint* end = Show(GetPoint()))
        end->SetCross(position());
}

void PathRenderer::SetPath(const std::vector<Vector3>* points, Vector3 confirmPoint)
{
    Clear();
    SetPosition(confirmPoint);
    if (points) {
        currentPath = *points;
        for (const Vector3& step : *points)
            if (PathPoint* point = Show(GetPoint()))
                point->SetPoint(step);
    }
    if (PathPoint* end = Show(GetPoint()))
        end->SetCross(confirmPoint);
}

void PathRenderer::SetPath(const std::vector<Vector3>* points, gamedata::InteractiveElement* element)
{
    Clear();
    if (!points || points->empty())
        return;
    currentPath = *points;
    const Vector3 endPoint = points->back();
    SetPosition(endPoint);
    const bool attack = element && isAttackTarget && isAttackTarget(element);
    const Vector3 from = pawn ? pawn->position() : endPoint;
    Vector3 direction = element ? element->position() - from : Vector3(0.0f);
    const Vector3* previous = nullptr;
    for (size_t i = 0; i + 1 < points->size(); ++i) {
        const Vector3& step = (*points)[i];
        if (PathPoint* point = Show(GetPoint()))
            point->SetPoint(step);
        // The sword faces the way of the last horizontal step when the element stands straight above or below.
        const Vector3 before = previous ? *previous : from;
        // With the pawn at x 0, steps at x 1, 2 and 2, and the element at x 2, the first two steps
        // leave direction.x at 1. The end shares the element's x, so that value stands and the
        // sword is not mirrored.
        if (step.x != before.x)
            direction = step - before;
        previous = &step;
    }
    PathPoint* end = Show(GetPoint());
    if (!end)
        return;
    if (!element || !element->IsEnableInteract(endPoint)) {
        end->SetCross(endPoint);
    } else if (attack) {
        const Vector3 target = element->position();
        if (target.x != endPoint.x)
            direction = target - endPoint;
        end->SetSword(endPoint, direction);
    } else {
        end->SetArrow(endPoint);
    }
}

void PathRenderer::FixedUpdate()
{
    foundation::AObject* walker = pawn.get();
    if (!walker || active.empty())
        return;
    PathPoint* first = active.front().get();
    // At most one marker goes per tick. A missing front marker is dropped without a range test, so
    // it cannot block those behind it.
    if (first && !foundation::Utils::IsRangeLow(walker->position(), first->position(), pointRadius))
        return;
    active.erase(active.begin());
    Hide(first);
}

} // namespace worldmap
