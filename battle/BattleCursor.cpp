/*
 * Places a direction marker on the rim of a map cell and picks its picture. The Show that takes a
 * target works out the direction and hands it to the other Show, which moves, turns and mirrors
 * the view before it switches the renderer on; Hide only switches it off. Without a battle map
 * Show does nothing.
 */
#include "battle/BattleCursor.h"

#include "platform/Node.h"

namespace battle {

void BattleCursor::Start()
{
    field();
}

BattleMap* BattleCursor::field()
{
    if (!map)
        map = dynamic_cast<BattleMap*>(grid::Map::Find());
    return map.get();
}

void BattleCursor::Show(BattleMap::Point point, BattleMap::Point target, Type type)
{
    BattleMap* m = field();
    if (!m)
        return;
    platform::Vector3 to = m->MapToWorldPoint(target.x, target.y, false);
    platform::Vector3 from = m->MapToWorldPoint(point.x, point.y, false);
    const platform::Vector3 d = to - from;
    // With point and target in one cell there is no direction to normalise, so the marker points
    // right.
    Show(point, glm::length(d) > 0.0f ? glm::normalize(d) : platform::Vector3(1.0f, 0.0f, 0.0f), type);
}

void BattleCursor::Show(BattleMap::Point point, platform::Vector3 direction, Type type)
{
    BattleMap* m = field();
    if (!m)
        return;
    SetPosition(m->MapToWorldPoint(point.x, point.y, false));
    if (platform::Node* view = viewTransform.get()) {
        view->SetLocalPosition(direction * (RADIUS_RATE * BattleMap::HEX_RADIUS));
        // Mirrored rather than turned past the vertical, so the picture is never upside down.
        if (direction.x > 0.0f) {
            view->SetRight(direction);
            view->SetLocalScale(platform::Vector3(1.0f, 1.0f, 1.0f));
        } else {
            // For direction (-1, 0, 0) the right axis becomes (1, 0, 0), and the negative x scale
            // flips the picture back to the left.
            view->SetRight(-direction);
            view->SetLocalScale(platform::Vector3(-1.0f, 1.0f, 1.0f));
        }
    }
    SetType(type);
    if (platform::MeshRenderer* r = cursorRenderer.get())
        r->SetEnabled(true);
}

void BattleCursor::SetType(Type type)
{
    current = type;
    const auto index = static_cast<size_t>(type);
    // Without a mesh for the type the old picture stays, though type() already reports the new
    // one.
    if (platform::MeshFilter* filter = meshFilter.get(); filter && index < meshes.size())
        filter->SetSharedMesh(meshes[index]);
}

void BattleCursor::Hide()
{
    if (platform::MeshRenderer* r = cursorRenderer.get())
        r->SetEnabled(false);
}

bool BattleCursor::shown() const
{
    const platform::MeshRenderer* r = cursorRenderer.get();
    return r && r->enabled();
}

} // namespace battle
