/*
 * Keeps one hex's highlight mesh and visibility in step with the battle map. Init subscribes the
 * cell to the map's obstacle event, and OnDestroy unsubscribes through the kept map reference.
 * Each update reaches every subscribed cell, which reacts only when the point is its own.
 */
#include "battle/BattlefieldCell.h"

#include "battle/BattleMap.h"
#include "platform/Engine.h"
#include "platform/Node.h"

namespace battle {

BattlefieldCell* BattlefieldCell::Instantiate(platform::Vector3 position, platform::Quaternion rotation,
                                              platform::Vector3 scale, platform::Node* parent)
{
    platform::Node* copy = platform::Instantiate(node(), position, rotation, parent, scale);
    return copy ? copy->GetComponent<BattlefieldCell>() : nullptr;
}

void BattlefieldCell::Init(BattleMap* battleMap, Highlight highlight)
{
    map = battleMap;
    if (battleMap)
        battleMap->onStaticObstacleUpdated.Add(this, &BattlefieldCell::OnStaticObstacleUpdated);
    SetHighlight(highlight);
}

void BattlefieldCell::OnDestroy()
{
    if (BattleMap* m = map.get())
        m->onStaticObstacleUpdated.Remove(this, &BattlefieldCell::OnStaticObstacleUpdated);
}

void BattlefieldCell::SetHighlight(Highlight highlight)
{
    current = highlight;
    const auto index = static_cast<size_t>(highlight);
    if (meshFilter && index < schemes.size())
        meshFilter->SetSharedMesh(schemes[index]);
}

// Tests the circle in the x-y plane and ignores z. The comparison is strict: with an x scale of 2
// the radius is 1, and a point exactly 1 away is outside.
bool BattlefieldCell::Contains(platform::Vector3 point)
{
    const platform::Vector3 p = position();
    const float dx = point.x - p.x;
    const float dy = point.y - p.y;
    const float r = radius();
    return dx * dx + dy * dy < r * r;
}

bool BattlefieldCell::disabled() const
{
    // A cell without a renderer counts as disabled, so GenerateProps puts nothing on it.
    return !cellRenderer || !cellRenderer->enabled();
}

void BattlefieldCell::SetDisabled(bool value)
{
    if (cellRenderer)
        cellRenderer->SetEnabled(!value);
}

void BattlefieldCell::OnStaticObstacleUpdated(BattleMap* battleMap, grid::Pathfinder::Point cell, bool obstacle)
{
    if (battleMap->WorldToMapPoint(position()) == cell)
        SetDisabled(obstacle);
}

} // namespace battle
